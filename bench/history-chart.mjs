// The teacher's charts in the browser: a class of 25, one pupil with a year's record of
// 100,000 lines and the others with a year of 4,000 lines each (made by RecordTool in the
// class folder), served by the real uxa, read by Debian's headless Chromium through
// playwright-core (installed by `npm ci --prefix tests/browser`).
//
//   node bench/history-chart.mjs [BUILD]      BUILD holds uxa and RecordTool (default: build)
//
// Prints, each the median (and the least and most) of 10:
//   - the pupil's history: from the request of GET /api/history to its three charts drawn
//     and laid out on the page, and to the next frame after;
//   - the class page's load: from the start of the navigation to the class table's rows
//     drawn, and to the class's chart drawn.
// The goal for the history is 200 ms; the script exits 1 when its median misses it.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build'));
const uxa = path.join(build, 'uxa');
const recordTool = path.join(build, 'RecordTool');
const PUPILS = 25;
const YEAR_LINES = 100000;
const OTHER_LINES = 4000;
const RUNS = 10;
const GOAL_MS = 200;
const BUSY = 'Ada Year';  // the pupil with the year's record of 100,000 lines

const require = createRequire(path.join(repo, 'tests', 'browser', 'package.json'));
const {chromium} = require('playwright-core');

for (const program of [uxa, recordTool]) {
    if (!fs.existsSync(program)) {
        console.error(`history-chart: ${program}: missing (build it, or give BUILD)`);
        process.exit(2);
    }
}

function startServer(classDir) {
    return new Promise((resolve, reject) => {
        const server = spawn(uxa, [`--serve=${classDir}`, '--listen=127.0.0.1:0'],
                             {stdio: ['ignore', 'pipe', 'inherit']});
        let out = '';
        const timer = setTimeout(() => reject(new Error(`no addresses in 60 s: ${out}`)), 60000);
        server.on('exit', (code) => reject(new Error(`uxa ended (${code}) at the start`)));
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const teacher = /^Teacher: (http:\/\/127\.0\.0\.1:\d+)\/teacher\?token=([A-Za-z0-9_-]+)\n/m
                                .exec(out);
            if (teacher) {
                clearTimeout(timer);
                server.removeAllListeners('exit');
                resolve({server, origin: teacher[1], token: teacher[2]});
            }
        });
    });
}

function stopServer(server) {
    return new Promise((resolve) => {
        if (server.exitCode !== null) return resolve();
        server.on('exit', resolve);
        server.kill('SIGTERM');
    });
}

function summary(times) {
    const sorted = [...times].sort((a, b) => a - b);
    const median = (sorted[4] + sorted[5]) / 2;
    const shown = (ms) => ms.toFixed(1);
    return {median, text: `${shown(median)} ms (${shown(sorted[0])} to ${shown(sorted[9])})`};
}

// The pupils' record files, by class.csv's ids.
function recordFiles(classDir) {
    const [header, ...rows] =
        fs.readFileSync(path.join(classDir, 'class.csv'), 'utf8').split('\n').filter(Boolean);
    const columns = header.split(',');
    return rows.map((row) => {
        const cells = Object.fromEntries(row.split(',').map((cell, i) => [columns[i], cell]));
        return {name: cells.name, file: path.join(classDir, 'records', `pupil-${cells.id}.csv`)};
    });
}

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'uxa-history-'));
    const classDir = path.join(work, 'class');
    let server = null;
    let browser = null;
    try {
        // The class made through the API, then its records written while no server runs.
        ({server} = await startServer(classDir).then(async (started) => {
            for (let i = 0; i < PUPILS; i++) {
                const name = i === 0 ? BUSY : `Pupil ${String(i).padStart(2, '0')}`;
                const added = await fetch(`${started.origin}/api/pupils`, {
                    method: 'POST',
                    headers: {
                        'Content-Type': 'application/json',
                        Authorization: `Bearer ${started.token}`
                    },
                    body: JSON.stringify({name}),
                });
                if (added.status !== 201) throw new Error(`adding ${name}: ${added.status}`);
            }
            return started;
        }));
        await stopServer(server);
        fs.mkdirSync(path.join(classDir, 'records'), {recursive: true});
        recordFiles(classDir).forEach(({name, file}, i) => {
            const lines = name === BUSY ? YEAR_LINES : OTHER_LINES;
            execFileSync(recordTool, ['make', file, String(lines), String(2026 + i)]);
        });
        let origin;
        let token;
        ({server, origin, token} = await startServer(classDir));
        const history = await (await fetch(
            `${origin}/api/history?name=${encodeURIComponent(BUSY)}`,
            {headers: {Authorization: `Bearer ${token}`}})).text();

        const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
        browser = await chromium.launch(
            {executablePath, headless: true, args: ['--no-sandbox', '--disable-gpu']});
        const context = await browser.newContext({viewport: {width: 1280, height: 800}});
        // When the class table's rows and the class's chart are first drawn, as the page
        // writes them, on the page's own clock (from the start of its navigation).
        await context.addInitScript((pupils) => {
            window.drawnAt = {};
            new MutationObserver(() => {
                const rows = document.querySelectorAll('#class-rows tr').length;
                if (!window.drawnAt.table && rows === pupils) window.drawnAt.table = performance.now();
                if (!window.drawnAt.chart && document.getElementById('class-facts-by-week-title')) {
                    window.drawnAt.chart = performance.now();
                }
            }).observe(document, {childList: true, subtree: true});
        }, PUPILS);
        const page = await context.newPage();
        await page.goto(`${origin}/teacher?token=${token}`);
        await page.waitForFunction(() => window.drawnAt.table && window.drawnAt.chart);

        const tableTimes = [];
        const classChartTimes = [];
        for (let run = 0; run < RUNS; run++) {
            await page.reload();
            const drawn = await page.waitForFunction(
                () => window.drawnAt.table && window.drawnAt.chart && window.drawnAt);
            const at = await drawn.jsonValue();
            tableTimes.push(at.table);
            classChartTimes.push(at.chart);
        }

        // The pupil's view opened once as the teacher opens it; then each run asks for the
        // history again and draws it.
        await page.getByRole('button', {name: BUSY, exact: true}).click();
        await page.getByRole('img', {name: 'Minutes practised by day'}).waitFor();
        const drawnTimes = [];
        const frameTimes = [];
        const answerTimes = [];  // from the request to the reply's last byte
        for (let run = 0; run < RUNS; run++) {
            const [drawn, frame, answered] = await page.evaluate(async (name) => {
                performance.clearResourceTimings();
                const start = performance.now();
                await openHistory(name);  // eslint-disable-line no-undef
                const charts = document.querySelectorAll('#pupil-history svg');
                if (charts.length !== 3) throw new Error(`${charts.length} charts drawn`);
                for (const chart of charts) chart.getBoundingClientRect();  // laid out
                const laidOut = performance.now();
                await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
                const asked = performance.getEntriesByType('resource')
                                  .find((e) => e.name.includes('/api/history'));
                return [laidOut - start, performance.now() - start, asked.responseEnd - start];
            }, BUSY);
            drawnTimes.push(drawn);
            frameTimes.push(frame);
            answerTimes.push(answered);
        }
        const data = JSON.parse(history);
        const drawn = summary(drawnTimes);
        console.log(`history-chart: a year's record of ${YEAR_LINES} lines: ${data.weeks.length} ` +
                    `weeks and ${data.days.length} days, ${history.length} bytes of JSON`);
        console.log(`  the pupil's history, request to 3 charts drawn:  ${drawn.text}`);
        console.log(`  the pupil's history, request to the next frame:  ${summary(frameTimes).text}`);
        console.log(`    of which the reply, to its last byte:          ${summary(answerTimes).text}`);
        console.log(`  the class page (${PUPILS} pupils), to the table drawn: ${summary(tableTimes).text}`);
        console.log(`  the class page, to the class's chart drawn:      ${summary(classChartTimes).text}`);
        console.log(`  goal: the history within ${GOAL_MS} ms: ${drawn.median <= GOAL_MS ? 'met' : 'MISSED'}`);
        if (drawn.median > GOAL_MS) process.exitCode = 1;
    } finally {
        if (browser) await browser.close();
        if (server) await stopServer(server);
        fs.rmSync(work, {recursive: true, force: true});
    }
}

main().catch((error) => {
    console.error(`history-chart: ${error.stack}`);
    process.exit(1);
});
