// The pages end to end, as a child and a teacher use them: the real uxa serving a fresh
// class folder, Debian's headless Chromium driven by playwright-core, elements found by
// role and accessible name as a screen reader finds them, and axe-core on both pages.
//
//   node tests/browser/e2e.mjs PATH/TO/uxa [--screenshots]
//
// --screenshots also saves docs/pupil-practice.png and docs/teacher-class.png. Exits 0
// when every check holds, 1 with a message naming the first that does not.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const OVERALL_SECONDS = 120;
const PUPIL = 'Zoë Ann';
const PIN = '4821';
const OPERATIONS = ['addition', 'subtraction', 'multiplication', 'division'];
const CHROMIUM_FLAGS = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'
];

class Failure extends Error {}

function fail(message) {
    throw new Failure(message);
}

function check(condition, message) {
    if (!condition) fail(message);
}

// ---- What the test needs before it starts ----

const binary = process.argv[2];
const screenshots = process.argv.includes('--screenshots');
if (!binary || binary.startsWith('--')) {
    console.error('usage: node e2e.mjs PATH/TO/uxa [--screenshots]');
    process.exit(2);
}

const require = createRequire(path.join(here, 'package.json'));
let chromium;
let axeSource;
try {
    ({chromium} = require('playwright-core'));
    axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
} catch {
    console.error(
        'e2e: playwright-core or axe-core is missing: run `npm ci --prefix tests/browser`');
    process.exit(1);
}

function findChromium() {
    const candidates = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
    for (const dir of (process.env.PATH || '').split(':')) {
        if (dir) candidates.push(path.join(dir, 'chromium'));
    }
    return candidates.find((file) => file && fs.existsSync(file));
}

// ---- Small helpers ----

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls fn until it gives a true value; fails naming what was awaited.
async function waitFor(fn, what, ms = 10000) {
    const until = Date.now() + ms;
    for (;;) {
        const value = await fn();
        if (value) return value;
        if (Date.now() > until) fail(`waited ${ms / 1000} s for ${what}`);
        await sleep(50);
    }
}

const isFocused = (locator) =>
    locator.evaluate((element) => element === document.activeElement).catch(() => false);

// Moves the focus with Tab alone until it reaches the element, as a keyboard user would.
async function tabTo(page, locator, what) {
    for (let presses = 0; presses < 40; presses++) {
        if (await isFocused(locator)) return;
        await page.keyboard.press('Tab');
    }
    fail(`Tab never reached ${what}`);
}

// The answer to a whole-number fact as the page shows it: "a + b", "a - b", "a X b", "a / b".
function solve(problem) {
    const match = /^\s*(\d+)\s*([-+X\/])\s*(\d+)\s*$/.exec(problem);
    check(match, `the problem "${problem}" is not a whole-number fact`);
    const a = Number(match[1]);
    const b = Number(match[3]);
    switch (match[2]) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case 'X':
            return a * b;
        default:
            check(b !== 0 && a % b === 0, `the division "${problem}" does not come out whole`);
            return a / b;
    }
}

// The header and rows of a record, read as the simple CSV the tutor writes.
function readRecord(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
    const header = lines[0].split(',');
    return lines.slice(1).map((line) => {
        const cells = line.split(',');
        return Object.fromEntries(header.map((name, i) => [name, cells[i]]));
    });
}

async function runAxe(page, what) {
    await page.evaluate(axeSource);
    const results =
        await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
    const grave =
        results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    if (grave.length > 0) {
        const lines = grave.map(
            (v) => `  ${v.impact} ${v.id}: ${v.help} (${
                v.nodes.map((n) => n.target.join(' ')).join('; ')})`);
        fail(`axe-core finds on ${what}:\n${lines.join('\n')}`);
    }
}

// ---- The server ----

function startServer(classDir) {
    return new Promise((resolve, reject) => {
        const server = spawn(
            binary, [`--serve=${classDir}`, '--listen=127.0.0.1:0'],
            {stdio: ['ignore', 'pipe', 'pipe']});
        let out = '';
        let err = '';
        const timer = setTimeout(
            () => reject(new Failure(`the server printed no addresses in 10 s: ${out}${err}`)),
            10000);
        server.stderr.on('data', (chunk) => {
            err += chunk;
        });
        server.on(
            'error', (error) => reject(new Failure(`cannot start ${binary}: ${error.message}`)));
        server.on('exit', (code, signal) => {
            clearTimeout(timer);
            reject(new Failure(`the server ended (${signal || code}) at the start: ${err.trim()}`));
        });
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const pupils = /^Pupils: (http:\/\/127\.0\.0\.1:\d+\/)\n/m.exec(out);
            const teacher =
                /^Teacher: (http:\/\/127\.0\.0\.1:\d+\/teacher\?token=([A-Za-z0-9_-]+))\n/m.exec(
                    out);
            if (pupils && teacher) {
                clearTimeout(timer);
                server.removeAllListeners('exit');
                resolve({server, pupilUrl: pupils[1], teacherUrl: teacher[1], token: teacher[2]});
            }
        });
    });
}

function stopServer(server) {
    if (!server || server.exitCode !== null || server.signalCode !== null) {
        return Promise.resolve();
    }
    return new Promise((resolve) => {
        const hard = setTimeout(() => server.kill('SIGKILL'), 5000);
        server.on('exit', () => {
            clearTimeout(hard);
            resolve();
        });
        server.kill('SIGTERM');
    });
}

// ---- The pupil ----

// Signs in with the keyboard alone: a wrong PIN first, whose refusal the page says in words.
async function signIn(page) {
    const nameButton = page.getByRole('button', {name: PUPIL, exact: true});
    await nameButton.waitFor();
    await tabTo(page, nameButton, `the button "${PUPIL}"`);
    await page.keyboard.press('Enter');

    const pin = page.getByLabel('PIN', {exact: true});
    await waitFor(() => isFocused(pin), 'the PIN field to take the focus');
    await page.keyboard.type('0000');
    await page.keyboard.press('Enter');
    const alert = page.getByRole('alert');
    await waitFor(
        async () => /PIN/i.test(await alert.textContent()), 'a wrong PIN to be refused in words');
    await waitFor(() => isFocused(pin), 'the PIN field to take the focus again');
    await page.keyboard.type(PIN);
    await page.keyboard.press('Enter');

    const practise = page.getByRole('button', {name: 'Practise', exact: true});
    await practise.waitFor();
    const review = page.getByRole('button', {name: /^Review/});
    check(await review.isDisabled(), 'Review is offered to a pupil with nothing due');
    return practise;
}

// One answer typed and sent with Enter; resolves once the page has shown the reply.
async function answer(page, text) {
    const field = page.getByLabel('Answer', {exact: true});
    check(await isFocused(field), 'the answer field does not have the focus');
    check((await field.inputValue()) === '', 'the answer field is not empty at a question');
    await page.keyboard.type(text);
    const reply = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await page.keyboard.press('Enter');
    check((await reply).ok(), `the answer "${text}" got ${(await reply).status()}`);
    const session = page.locator('[aria-busy]');
    await waitFor(
        async () => (await session.getAttribute('aria-busy')) === 'false',
        'the page to show the reply');
}

// On a phone 320 pixels wide the round reads without scrolling sideways.
async function checkNarrow(page) {
    const size = page.viewportSize();
    await page.setViewportSize({width: 320, height: 640});
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    await page.setViewportSize(size);
    check(wide <= 320, `at 320 pixels wide the page is ${wide} pixels wide`);
}

// A practice round with the keyboard alone: one miss, its Remember: line, the answer typed
// after it, then the missed fact again later in the round. Gives what was answered.
async function playRound(page, practise) {
    await tabTo(page, practise, 'Practise');
    await page.keyboard.press('Enter');

    const problem = page.getByRole('heading', {level: 2});
    const status = page.getByRole('status');
    const roundLine = page.getByText(/^Practice: .* facts, \d+ of \d+ fluent\.$/);
    await roundLine.waitFor();
    const fluentAtStart = Number(/(\d+) of (\d+) fluent/.exec(await roundLine.textContent())[1]);
    const bar = page.getByRole('progressbar');
    check(await bar.isVisible(), 'a facts round shows no progress bar');
    check(
        Number(await bar.getAttribute('value')) === fluentAtStart,
        'the progress bar does not show the round\'s fluent facts');
    check(
        await page.getByText(`${fluentAtStart} of 100`, {exact: true}).isVisible(),
        `no "${fluentAtStart} of 100" beside the progress bar`);

    const answers = [];  // {problem, given, result} in the order typed
    const asked = [];
    let missed = null;
    for (let turn = 0; turn < 30; turn++) {
        const shown = (await problem.textContent()).trim();
        asked.push(shown);
        const right = solve(shown);
        if (missed === null) {
            missed = shown;
            const wrong = String(right + 1);
            await answer(page, wrong);
            answers.push({problem: shown, given: wrong, result: 'wrong'});
            const remember = `Remember: ${shown} = ${right}`;
            await waitFor(
                async () => (await status.textContent()).includes(remember),
                `"${remember}" in the status region`);
            check(
                (await problem.textContent()).trim() === shown, 'the problem changed after a miss');
            if (screenshots) {
                fs.mkdirSync(path.join(repo, 'docs'), {recursive: true});
                await page.screenshot({path: path.join(repo, 'docs', 'pupil-practice.png')});
            }
            await runAxe(page, 'the pupil\'s page in a practice round');
            await checkNarrow(page);
        }
        await answer(page, String(right));
        answers.push({problem: shown, given: String(right), result: 'right'});
        if ((await status.textContent()).includes('This round:')) break;
    }
    const end = await status.textContent();
    const ended = /This round: (\d+) of (\d+) right at the first attempt\./.exec(end);
    check(ended, `the round never ended in the status region (last: "${end}")`);
    check(
        Number(ended[1]) === Number(ended[2]) - 1,
        `one miss, yet the round's end says "${ended[0]}"`);
    check(
        asked.indexOf(missed, 1) > 0,
        `the missed fact ${missed} did not come back in the round: ${asked.join(', ')}`);
    return answers;
}

async function pupilVisit(context, pupilUrl) {
    const page = await context.newPage();
    await page.goto(pupilUrl);
    await runAxe(page, 'the pupil\'s sign-in page');
    const practise = await signIn(page);
    const answers = await playRound(page, practise);

    // Practice goes straight on to the next round; the child stops it with the Stop button.
    const roundLine = page.getByText(/^Practice: .* facts, \d+ of \d+ fluent\.$/);
    const [, operation, fluent] =
        /^Practice: (\w+) facts, (\d+) of/.exec(await roundLine.textContent());
    const stoppedAt = (await page.getByRole('heading', {level: 2}).textContent()).trim();
    const stop = page.getByRole('button', {name: 'Stop', exact: true});
    await tabTo(page, stop, 'Stop');
    const stopped = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await page.keyboard.press('Enter');
    check((await stopped).ok(), `Stop got ${(await stopped).status()}`);
    await waitFor(
        () => page.getByLabel('Answer', {exact: true}).isHidden(),
        'the answer field to go once stopped');
    await page.close();
    // As at the console, the record keeps where the child stopped.
    answers.push({problem: stoppedAt, given: '', result: 'stop'});
    return {answers, operation, fluentNow: Number(fluent)};
}

// ---- The record ----

function checkRecord(classDir, answers) {
    // class.csv gives each pupil an id, which names the record records/pupil-ID.csv; the
    // file is never named by the pupil.
    const folder = path.join(classDir, 'records');
    const lines = readRecord(path.join(classDir, 'class.csv')).filter((row) => row.name === PUPIL);
    check(lines.length === 1, `class.csv names ${PUPIL} ${lines.length} times, not once`);
    check(/^[1-9][0-9]*$/.test(lines[0].id || ''), `${PUPIL}'s id is "${lines[0].id}"`);
    const file = `pupil-${lines[0].id}.csv`;
    check(
        file && !file.includes(PUPIL) && !file.includes('/'),
        `the record's file name is "${file}"`);
    const rows = readRecord(path.join(folder, file));
    const got = rows.map((r) => `${r.problem} -> ${r.given} ${r.result}`);
    const want = answers.map((a) => `${a.problem} -> ${a.given} ${a.result}`);
    check(
        got.join('\n') === want.join('\n'),
        `the record differs from the answers typed:\nrecord:\n${got.join('\n')}\ntyped:\n${
            want.join('\n')}`);
    const answered = rows.filter((r) => r.result !== 'stop').length;  // a stop is no answer
    // The report's questions: first attempts answered right or wrong.
    const firsts = rows.filter((r) => r.attempt === '1' && /^(right|wrong)$/.test(r.result));
    const rightFirst = firsts.filter((r) => r.result === 'right').length;
    return {answered, questions: firsts.length, rightFirst, recordFile: path.join(folder, file)};
}

// ---- The teacher ----

async function teacherVisit(context, teacherUrl, token, record, operation, fluentNow) {
    const {answered, questions, rightFirst, recordFile} = record;
    const page = await context.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.goto(teacherUrl);
    const row = page.getByRole('row', {name: new RegExp(`^${PUPIL}\\b`)});
    await row.waitFor();
    check(!page.url().includes('token='), `the token stays in the address bar: ${page.url()}`);
    const cells = (await row.getByRole('cell').allTextContents()).map((t) => t.trim());
    // The server counts days in its own time zone: near midnight that may be UTC's yesterday
    // or tomorrow, so only the form of the date is checked.
    check(/^\d{4}-\d{2}-\d{2}$/.test(cells[1]), `the last day practised reads "${cells[1]}"`);
    check(
        cells[2] === String(answered),
        `the row shows ${cells[2]} answers this week, not ${answered}`);
    const share = `${rightFirst} of ${questions} (${Math.round((100 * rightFirst) / questions)}%)`;
    check(cells[3] === share, `the row shows "${cells[3]}" right first, not "${share}"`);
    check(cells[0] === 'yes', `the row says PIN "${cells[0]}" for a pupil with one`);
    // After the PIN, the last day, the answers and the share right come the facts columns.
    const factsCell = cells[4 + OPERATIONS.indexOf(operation)];
    check(
        factsCell === `${fluentNow}/100`,
        `${operation} facts read "${factsCell}", not ${fluentNow}/100: ${cells.join(' | ')}`);

    // The pupil's report: drawn from the API's figures, each fact's standing a coloured cell.
    const reportUrl = new URL(`/api/report?name=${encodeURIComponent(PUPIL)}`, teacherUrl);
    const asTeacher = {headers: {Authorization: `Bearer ${token}`}};
    const reportText = await (await fetch(reportUrl, asTeacher)).text();
    check(reportText.startsWith('Progress report\n'), `the report's text reads "${reportText}"`);
    reportUrl.searchParams.set('format', 'json');
    const figures = await (await fetch(reportUrl, asTeacher)).json();
    check(figures.facts.length > 0, 'the report\'s figures have no fact grid');
    const open = row.getByRole('button', {name: PUPIL, exact: true});
    await tabTo(page, open, `the report button of ${PUPIL}`);
    await page.keyboard.press('Enter');
    const report = page.locator('#report');
    const lessons = report.getByRole('table', {name: 'By kind of lesson'});
    await waitFor(() => lessons.isVisible(), 'the report');
    const rowNames = (await lessons.getByRole('rowheader').allTextContents()).join(' | ');
    check(
        rowNames === figures.rows.map((r) => r.name).join(' | '),
        `the report's table names ${rowNames}, not the API's rows`);
    for (const facts of figures.facts) {
        const grid = report.getByRole('table', {name: new RegExp(`^${facts.name} facts: `)});
        const standings = await grid.locator('td.sign').evaluateAll(
            (cells) => cells.map((c) => c.className.replace('sign sign-', '')));
        check(
            standings.join() === facts.rows.flat().join(),
            `the ${facts.name} grid's colours differ from the API's standings`);
    }
    const link = page.getByRole('link', {name: /record \(CSV\)/});
    await waitFor(() => link.isVisible(), 'the link to download the record');
    await tabTo(page, link, 'the link to download the record');
    const [download] =
        await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    check(
        fs.readFileSync(await download.path(), 'utf8') === fs.readFileSync(recordFile, 'utf8'),
        'the record downloaded differs from the record file');
    await runAxe(page, 'the teacher\'s page');
    if (screenshots) {
        await page.locator('#report-panel').evaluate((p) => {
            p.hidden = true;
        });
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({path: path.join(repo, 'docs', 'teacher-class.png')});
    }
    await page.close();
}

// ---- The whole run ----

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'uxa-e2e-'));
    const classDir = path.join(work, 'class');
    const profile = path.join(work, 'chromium-profile');
    let server = null;
    let context = null;
    const watchdog = setTimeout(() => {
        console.error(`e2e: FAILED: not done in ${OVERALL_SECONDS} s`);
        if (server) server.kill('SIGKILL');
        process.exit(1);
    }, OVERALL_SECONDS * 1000);
    try {
        const executablePath = findChromium();
        check(executablePath, 'no chromium found (Debian: apt-get install chromium)');
        let urls;
        ({server, ...urls} = await startServer(classDir));
        const origin = new URL(urls.pupilUrl).origin;

        const added = await fetch(new URL('/api/pupils', origin), {
            method: 'POST',
            headers: {'Content-Type': 'application/json', Authorization: `Bearer ${urls.token}`},
            body: JSON.stringify({name: PUPIL, pin: PIN}),
        });
        check(added.status === 201, `adding ${PUPIL} got ${added.status}: ${await added.text()}`);

        context = await chromium.launchPersistentContext(profile, {
            executablePath,
            headless: true,
            args: CHROMIUM_FLAGS,
            viewport: {width: 1000, height: 700},
        });
        // The pages load nothing from another host, break no content policy, throw nothing.
        const troubles = [];
        context.on('request', (r) => {
            if (!r.url().startsWith(origin) && !r.url().startsWith('blob:')) {
                troubles.push(`a request to ${r.url()}`);
            }
        });
        context.on('page', (page) => {
            page.on('pageerror', (error) => troubles.push(`a script error: ${error.message}`));
            page.on('console', (message) => {
                // A refused sign-in or the browser's own look for a favicon is no fault.
                const where = message.location().url || '';
                if (message.type() === 'error' && !/status of 40[19]/.test(message.text()) &&
                    !where.endsWith('/favicon.ico')) {
                    troubles.push(`a console error: ${message.text()} (${where})`);
                }
            });
        });

        const {answers, operation, fluentNow} = await pupilVisit(context, urls.pupilUrl);
        const record = checkRecord(classDir, answers);
        await teacherVisit(context, urls.teacherUrl, urls.token, record, operation, fluentNow);
        check(troubles.length === 0, troubles.join('\n'));
        console.log(
            `e2e: passed: ${answers.length} answers sent and recorded, both pages ` +
            'free of serious or critical axe findings');
    } finally {
        clearTimeout(watchdog);
        if (context) await context.close().catch(() => {});
        await stopServer(server);
        fs.rmSync(work, {recursive: true, force: true});
    }
}

main().then(() => process.exit(0), (error) => {
    console.error(`e2e: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
});
