// What the browser tests share: checks that fail with a message, Debian's Chromium found
// and driven by playwright-core, axe-core, the real uxa serving a class folder, and the
// arithmetic of the whole-number facts the pages show.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');

export const CHROMIUM_FLAGS = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'
];

export class Failure extends Error {}

export function fail(message) {
    throw new Failure(message);
}

export function check(condition, message) {
    if (!condition) fail(message);
}

// ---- The browser ----

const require = createRequire(path.join(here, 'package.json'));
let chromiumModule;
let axeSource;
try {
    ({chromium: chromiumModule} = require('playwright-core'));
    axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
} catch {
    console.error(`${path.basename(process.argv[1] || 'test', '.mjs')}: playwright-core or ` +
                  'axe-core is missing: run `npm ci --prefix tests/browser`');
    process.exit(1);
}
export const chromium = chromiumModule;

export function findChromium() {
    const candidates = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
    for (const dir of (process.env.PATH || '').split(':')) {
        if (dir) candidates.push(path.join(dir, 'chromium'));
    }
    return candidates.find((file) => file && fs.existsSync(file));
}

// Fails naming each rule axe-core finds broken on the page as it stands, of any impact.
export async function runAxe(page, what) {
    await page.evaluate(axeSource);
    const results =
        await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
    const found = results.violations;
    if (found.length > 0) {
        const lines = found.map(
            (v) => `  ${v.impact} ${v.id}: ${v.help} (${
                v.nodes.map((n) => n.target.join(' ')).join('; ')})`);
        fail(`axe-core finds on ${what}:\n${lines.join('\n')}`);
    }
}

// ---- Small helpers ----

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls fn until it gives a true value; fails naming what was awaited.
export async function waitFor(fn, what, ms = 10000) {
    const until = Date.now() + ms;
    for (;;) {
        const value = await fn();
        if (value) return value;
        if (Date.now() > until) fail(`waited ${ms / 1000} s for ${what}`);
        await sleep(50);
    }
}

export const isFocused = (locator) =>
    locator.evaluate((element) => element === document.activeElement).catch(() => false);

// Moves the focus with Tab alone until it reaches the element, as a keyboard user would.
export async function tabTo(page, locator, what) {
    for (let presses = 0; presses < 40; presses++) {
        if (await isFocused(locator)) return;
        await page.keyboard.press('Tab');
    }
    fail(`Tab never reached ${what}`);
}

// ---- Facts ----

// The signs of the page's languages, as the record writes them.
const RECORD_SIGNS = {'+': '+', '\u2212': '-', '\u00d7': 'X', '\u00b7': 'X', '\u00f7': '/', ':': '/'};

// A whole-number fact as the page shows it ("7 × 8", "7 · 8", "56 : 8") as the record
// writes it ("7 X 8").
export function recordForm(problem) {
    const match = /^\s*(\d+)\s*([-+\u2212\u00d7\u00b7\u00f7:])\s*(\d+)\s*$/.exec(problem);
    check(match, `the problem "${problem}" is not a whole-number fact`);
    return `${match[1]} ${RECORD_SIGNS[match[2]] || match[2]} ${match[3]}`;
}

// The answer to a whole-number fact as the page shows it.
export function solve(problem) {
    const [a, operator, b] = recordForm(problem).split(' ');
    const x = Number(a);
    const y = Number(b);
    switch (operator) {
        case '+':
            return x + y;
        case '-':
            return x - y;
        case 'X':
            return x * y;
        default:
            check(y !== 0 && x % y === 0, `the division "${problem}" does not come out whole`);
            return x / y;
    }
}

// The header and rows of a record or class.csv, read as the simple CSV the server writes.
export function readRecord(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
    const header = lines[0].split(',');
    return lines.slice(1).map((line) => {
        const cells = line.split(',');
        return Object.fromEntries(header.map((name, i) => [name, cells[i]]));
    });
}

// ---- The server ----

// Starts binary serving classDir on a free loopback port, in the environment given;
// resolves once it has printed both addresses.
export function startServer(binary, classDir, env = process.env) {
    return new Promise((resolve, reject) => {
        const server = spawn(
            binary, [`--serve=${classDir}`, '--listen=127.0.0.1:0'],
            {stdio: ['ignore', 'pipe', 'pipe'], env});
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

export function stopServer(server) {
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

// One answer typed and sent with Enter; resolves once the page has shown the reply.
export async function answer(page, text) {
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

export async function signInAs(page, url, name) {
    await page.goto(url);
    const button = page.getByRole('button', {name, exact: true});
    await button.waitFor();
    await button.click();
}
