// The teacher's page as a teacher uses it, on a class of 25 with three weeks of practice:
// the real uxa serves a class folder under a clock the test sets (libfaketime reading a
// file the test rewrites), the pupils practise through the API on each school day, each
// as a learner of their own kind, and the teacher's page is then read in Debian's
// headless Chromium by role and accessible name, with axe-core on each screen.
//
//   node tests/browser/class.mjs PATH/TO/uxa [--screenshot]
//
// --screenshot also saves the class page at 1280 pixels as docs/teacher-class.png. Exits 0
// when every check holds, 1 with a message naming the first that does not.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import {
    answer, check, CHROMIUM_FLAGS, chromium, fail, Failure, findChromium, isFocused, readRecord,
    recordForm, repo, runAxe, signInAs, solve, startServer, stopServer, tabTo, waitFor
} from './harness.mjs';

const OVERALL_SECONDS = 150;

const binary = process.argv[2];
const screenshot = process.argv.includes('--screenshot');
if (!binary || binary.startsWith('--')) {
    console.error('usage: node class.mjs PATH/TO/uxa [--screenshot]');
    process.exit(2);
}

// ---- The class ----

// Three weeks of school days, Monday 3 March 2025 to Friday 21 March; the teacher looks
// at the class on the last of them, after its practice.
const FIRST_MONDAY = Date.UTC(2025, 2, 3) / 1000;
const DAY = 24 * 60 * 60;
const SCHOOL_DAYS = [0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18];
const PRACTICE_HOUR = 15;
const TODAY = FIRST_MONDAY + 18 * DAY;
const LOOKED_AT = TODAY + 16 * 60 * 60;

// The pupils who earn each flag, and the one whose history is read.
const IDLE = 'Noah Fischer';  // practises the first two weeks only
const GUESSER = 'Maya Okafor';  // misses about half the facts at the first attempt
const SLOW = 'Leo Brandt';  // right every time, but never in time
const CHARTED = 'Zoë Martin';

// How each pupil learns: the share of facts missed at the first attempt (each fact once a
// day, or any question for one who guesses), the seconds a right answer takes, the
// questions of a day's practice, and the days (indexes into SCHOOL_DAYS) away. A pupil
// given an operation practises it from the first day.
const PUPILS = [
    {name: 'Ava Lindqvist', miss: 0.05, seconds: 2, questions: 30},
    {name: 'Ben Carter', miss: 0.1, seconds: 3, questions: 20, away: [6]},
    {name: 'Chloé Dubois', miss: 0.05, seconds: 2, questions: 40},
    {name: 'Daniel Osei', miss: 0.1, seconds: 2, questions: 30, operation: 'multiplication'},
    {name: 'Ella Nowak', miss: 0.15, seconds: 3, questions: 20},
    {name: 'Finn O\'Brien', miss: 0.05, seconds: 1, questions: 30, away: [2, 3]},
    {name: 'Grace Adeyemi', miss: 0.1, seconds: 2, questions: 30},
    {name: 'Hugo Martínez', miss: 0.05, seconds: 2, questions: 20},
    {name: 'Isla Thompson', miss: 0.1, seconds: 3, questions: 30},
    {name: 'Jonas Weber', miss: 0.15, seconds: 2, questions: 40, away: [11]},
    {name: 'Kiara Patel', miss: 0.05, seconds: 2, questions: 30, operation: 'multiplication'},
    {name: SLOW, miss: 0, seconds: 6, questions: 20},
    {name: GUESSER, miss: 0.5, guesses: true, seconds: 2, questions: 30},
    {name: IDLE, miss: 0.1, seconds: 2, questions: 30, away: [10, 11, 12, 13, 14]},
    {name: 'Olivia Rossi', miss: 0.05, seconds: 2, questions: 30},
    {name: 'Pavel Horák', miss: 0.1, seconds: 3, questions: 20, operation: 'subtraction'},
    {name: 'Quinn Murphy', miss: 0.1, seconds: 2, questions: 30, away: [0]},
    {name: 'Rosa Jiménez', miss: 0.05, seconds: 2, questions: 30, operation: 'subtraction'},
    {name: 'Samir Haddad', miss: 0.1, seconds: 2, questions: 40, operation: 'multiplication'},
    {name: 'Tilda Berg', miss: 0.05, seconds: 3, questions: 20},
    {name: 'Umar Siddiqui', miss: 0.1, seconds: 2, questions: 30},
    {name: 'Vera Kowalski', miss: 0.15, seconds: 2, questions: 30, away: [7]},
    {name: 'William Zhang', miss: 0.05, seconds: 1, questions: 30, operation: 'multiplication'},
    {name: CHARTED, miss: 0.1, seconds: 2, questions: 30},
    {name: 'Maximilian Featherstonehaugh-Smith', miss: 0.1, seconds: 3, questions: 20},
];
// What the teacher sets the pupil who guesses to practise, and how a fact of it reads.
const DIRECTED_FACTS = '9';
const DIRECTED_QUESTIONS = 10;
const DIRECTED_FACT = (fact) => /(^9 \+ )|( \+ 9$)/.test(fact);
const FLAGGED = {
    [IDLE]: 'not practised for 5 school days',
    [GUESSER]: /^right first (\d+)% in 2 weeks \(under 60%\)$/,
    [SLOW]: 'no fact newly known in 2 weeks',
};

// A number from 0 to 1 that the words alone decide (FNV-1a), so that a learner misses
// the same facts on the same days whatever the tutor's draws.
function hashed(...words) {
    let hash = 0x811c9dc5;
    for (const char of words.join('|')) {
        hash ^= char.codePointAt(0);
        hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    return hash / 0x100000000;
}

function value(question) {
    const [a, b] = question.operands.map((o) => o.whole);
    switch (question.operation) {
        case 'addition':
            return a + b;
        case 'subtraction':
            return a - b;
        case 'multiplication':
            return a * b;
        default:
            return a / b;
    }
}

// What a learner sends at a step, and the seconds it takes them; null once the session
// is over. asked counts the day's questions and holds the facts missed that day.
function nextInput(pupil, step, day, asked) {
    if (step.waiting === 'nothing') return null;
    if (step.waiting === 'continue') return {body: {continue: true}, seconds: 2};
    const copy = step.events.find((e) => e.type === 'copy');
    if (copy) return {body: {text: String(copy.copy)}, seconds: 1};
    // After a miss the answer is shown, to be typed.
    const shown = step.events.find((e) => e.type === 'remember');
    if (shown) return {body: {text: String(value(shown))}, seconds: 2};
    const question = step.events.find((e) => e.type === 'question');
    check(question, `a step asks for an answer without a question: ${JSON.stringify(step)}`);
    if (asked.count >= pupil.questions) return {body: {stop: true}, seconds: 1};
    asked.count++;
    // A fact missed once is known for the rest of the day, its answer having been shown,
    // except by a pupil who guesses.
    const known = !pupil.guesses && asked.missed.has(question.problem);
    if (!known && hashed(pupil.name, question.problem, day, asked.count) < pupil.miss) {
        asked.missed.add(question.problem);
        return {body: {text: String(value(question) + 1)}, seconds: 4};
    }
    return {body: {text: String(value(question))}, seconds: pupil.seconds};
}

// The time of the faked clock, in whole seconds: a file libfaketime reads at each call,
// replaced whole so that no call reads half of it.
class FakedClock {
    constructor(folder) {
        this.file = path.join(folder, 'faketime');
        this.set(FIRST_MONDAY);
    }

    set(seconds) {
        const stamp = new Date(seconds * 1000).toISOString().replace('T', ' ').slice(0, 19);
        fs.writeFileSync(`${this.file}.new`, `${stamp}\n`);
        fs.renameSync(`${this.file}.new`, this.file);
    }
}

function findFaketime() {
    const candidates = [process.env.LIBFAKETIME];
    for (const dir of ['/usr/lib', '/usr/local/lib', '/usr/lib64']) {
        candidates.push(path.join(dir, 'faketime', 'libfaketimeMT.so.1'));
        const entries = fs.existsSync(dir) ? fs.readdirSync(dir) : [];
        for (const entry of entries) {
            candidates.push(path.join(dir, entry, 'faketime', 'libfaketimeMT.so.1'));
        }
    }
    return candidates.find((file) => file && fs.existsSync(file));
}

// The server's environment: its clock the file's, its days UTC's. AddressSanitizer would
// take the preloaded library for a fault of the link order, which is right.
function fakedEnvironment(clock) {
    const library = findFaketime();
    check(library, 'no libfaketimeMT.so.1 found (Debian: apt-get install faketime)');
    const asan = process.env.ASAN_OPTIONS;
    return {
        ...process.env,
        TZ: 'UTC',
        LD_PRELOAD: library,
        FAKETIME_TIMESTAMP_FILE: clock.file,
        FAKETIME_NO_CACHE: '1',
        ASAN_OPTIONS: `${asan ? `${asan}:` : ''}verify_asan_link_order=0`,
    };
}

// The class's API as the teacher and the pupils call it, a connection a request: the
// clock's jumps end the server's idle connections, which a pool would try to reuse.
function api(origin, token) {
    return (method, where, body, cookie) => new Promise((resolve, reject) => {
        const headers = {'Content-Type': 'application/json'};
        if (cookie) headers.Cookie = cookie;
        else headers.Authorization = `Bearer ${token}`;
        const sent = body === undefined ? '' : JSON.stringify(body);
        headers['Content-Length'] = Buffer.byteLength(sent);
        const options = {method, headers, agent: false};
        const asked = http.request(new URL(where, origin), options, (reply) => {
            let text = '';
            reply.setEncoding('utf8');
            reply.on('data', (chunk) => {
                text += chunk;
            });
            reply.on('end', () => {
                if (reply.statusCode >= 300) {
                    reject(new Failure(`${method} ${where} got ${reply.statusCode}: ${text}`));
                    return;
                }
                const cookies = reply.headers['set-cookie'] || [];
                resolve({json: text ? JSON.parse(text) : null, cookie: cookies[0] || null});
            });
        });
        asked.on('error', (error) => reject(new Failure(`${method} ${where}: ${error.message}`)));
        asked.end(sent);
    });
}

// One day's practice of the pupils given, all starting at PRACTICE_HOUR: each answers
// when their seconds have passed on the faked clock, which moves from one answer to the
// next; answers due at the same second are sent at once.
async function practiseDay(call, clock, pupils, day) {
    const start = FIRST_MONDAY + SCHOOL_DAYS[day] * DAY + PRACTICE_HOUR * 60 * 60;
    clock.set(start);
    const desks = await Promise.all(pupils.map(async (pupil) => {
        const signedIn = await call('POST', '/api/login', {name: pupil.name});
        const cookie = signedIn.cookie.split(';')[0];
        const step = (await call('POST', '/api/practice', {}, cookie)).json;
        const asked = {count: 0, missed: new Set()};
        const input = nextInput(pupil, step, day, asked);
        return {pupil, cookie, asked, input, step: step.step, due: start + input.seconds};
    }));
    let open = desks;
    while (open.length > 0) {
        const now = Math.min(...open.map((d) => d.due));
        clock.set(now);
        await Promise.all(open.filter((d) => d.due === now).map(async (desk) => {
            // Each input names the step it answers.
            const body = {...desk.input.body, step: desk.step};
            const step = (await call('POST', '/api/answer', body, desk.cookie)).json;
            desk.step = step.step;
            desk.input = nextInput(desk.pupil, step, day, desk.asked);
            if (desk.input) desk.due = now + desk.input.seconds;
        }));
        open = open.filter((d) => d.input);
    }
}

// The class made as its pupils would make it: added, some given an operation, then three
// weeks of practice; the clock then stands at the hour the teacher looks.
async function makeClass(call, clock) {
    for (const pupil of PUPILS) {
        await call('POST', '/api/pupils', {name: pupil.name});
        if (pupil.operation) {
            await call('PATCH', '/api/pupils', {name: pupil.name, operation: pupil.operation});
        }
    }
    for (let day = 0; day < SCHOOL_DAYS.length; day++) {
        await practiseDay(call, clock, PUPILS.filter((p) => !(p.away || []).includes(day)), day);
    }
    clock.set(LOOKED_AT);
}

// ---- What the record says ----

// The lines of a pupil's record, by class.csv's id.
function recordOf(classDir, name) {
    const [pupil] = readRecord(path.join(classDir, 'class.csv')).filter((p) => p.name === name);
    check(pupil, `class.csv has no line for ${name}`);
    return readRecord(path.join(classDir, 'records', `pupil-${pupil.id}.csv`));
}

const dayOf = (line) => Math.floor(Date.parse(line.time) / 1000 / DAY) * DAY;
const isQuestion = (line) => line.attempt === '1' && /^(right|wrong)$/.test(line.result);

// The share right at the first attempt over the fortnight to TODAY, in whole percent
// rounded half up, and its questions.
function fortnightShare(lines) {
    const asked = lines.filter((l) => isQuestion(l) && dayOf(l) > TODAY - 14 * DAY);
    const right = asked.filter((l) => l.result === 'right').length;
    return {percent: Math.round((100 * right) / asked.length), questions: asked.length};
}

// Each day's minutes (each answer's seconds taken as at most 60) to a tenth, and answers;
// a number copied or a stop is no answer.
const isAnswer = (line) => line.result !== 'stop' && line.result !== 'copy';
function minutesByDay(lines) {
    const days = new Map();
    for (const line of lines.filter(isAnswer)) {
        const day = days.get(dayOf(line)) || {seconds: 0, answers: 0};
        day.seconds += Math.min(Number(line.seconds), 60);
        day.answers++;
        days.set(dayOf(line), day);
    }
    return [...days.values()].map((d) => ({
        minutes: String(Math.round(d.seconds / 6) / 10),
        answers: String(d.answers),
    }));
}

// Each Monday week's share right at the first attempt in whole percent, and its questions.
function rightFirstByWeek(lines) {
    const weeks = [0, 1, 2].map((week) => {
        const asked = lines.filter(
            (l) => isQuestion(l) && Math.floor((dayOf(l) - FIRST_MONDAY) / (7 * DAY)) === week);
        const right = asked.filter((l) => l.result === 'right').length;
        return [`${Math.round((100 * right) / asked.length)}%`, String(asked.length)];
    });
    return weeks;
}

// ---- The teacher's page ----

const WIDTHS = [1280, 768];
let screensChecked = 0;

// Waits for what the locator finds to be shown; fails naming what was awaited.
async function appears(locator, what) {
    try {
        await locator.waitFor({timeout: 10000});
    } catch {
        fail(`waited 10 s for ${what}`);
    }
}

async function screen(page, what) {
    screensChecked++;
    await runAxe(page, what);
}

// The class table as the page shows it: a row for each pupil, each cell by its column's
// heading, in the order shown.
async function classRows(page) {
    const table = page.getByRole('table', {name: /^Who needs help/});
    const headings = await table.getByRole('columnheader').evaluateAll(
        (cells) => cells.map((c) => (c.querySelector('button') || c).textContent.trim()));
    const rows = table.locator('tbody').getByRole('row');
    const texts = await rows.evaluateAll(
        (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent.trim())));
    return texts.map((cells) => Object.fromEntries(headings.map((h, i) => [h, cells[i]])));
}

const listed = (rows) => rows.map((r) => `${r.Name}: ${r['Needs help']}`).join(' | ');

// The flagged pupils first, each with the reason they earned in words and no other; the
// share in the reason as the record gives it.
async function flaggedFirst(page, classDir) {
    const rows = await classRows(page);
    check(rows.length === PUPILS.length, `the table has ${rows.length} rows, not ${PUPILS.length}`);
    const flagged = rows.filter((r) => r['Needs help'] !== '');
    const first = rows.slice(0, flagged.length);
    check(
        first.every((r) => r['Needs help'] !== ''),
        `the flagged pupils do not come first: ${listed(rows)}`);
    check(
        flagged.map((r) => r.Name).sort().join() === Object.keys(FLAGGED).sort().join(),
        `flagged: ${listed(flagged)}; not ${Object.keys(FLAGGED).join(', ')}`);
    for (const row of flagged) {
        const want = FLAGGED[row.Name];
        const said = row['Needs help'];
        if (typeof want === 'string') {
            check(said === want, `${row.Name} is flagged "${said}", not "${want}"`);
            continue;
        }
        const share = want.exec(said);
        check(share, `${row.Name} is flagged "${said}"`);
        const {percent, questions} = fortnightShare(recordOf(classDir, row.Name));
        check(
            Number(share[1]) === percent,
            `${row.Name} is flagged at ${share[1]}%, the record's fortnight at ${percent}% of ${
                questions} questions`);
    }
    return rows;
}

// Sorting from the keyboard: Tab to a column's button, Enter sorts it ascending and again
// descending, aria-sort says so on that heading alone, and the focus stays on the button.
async function sortByKeyboard(page) {
    const table = page.getByRole('table', {name: /^Who needs help/});
    const button = table.getByRole('button', {name: 'Right first', exact: true});
    const heading = table.getByRole('columnheader', {name: 'Right first', exact: true});
    const sortedAttributes = () => table.getByRole('columnheader').evaluateAll(
        (cells) => cells.filter((c) => c.hasAttribute('aria-sort')).length);
    check(
        (await sortedAttributes()) === 0, 'a column says it is sorted before any is chosen');
    await tabTo(page, button, 'the button that sorts by right first');
    // "12 of 40 (30%)": the week's share; "-" for none, which sorts first.
    const shares = async () => (await classRows(page)).map((r) => {
        const read = /^(\d+) of (\d+) \(\d+%\)$/.exec(r['Right first']);
        return read ? Number(read[1]) / Number(read[2]) : -1;
    });
    for (const [order, inOrder] of [
             ['ascending', (a, b) => a <= b], ['descending', (a, b) => a >= b]]) {
        await page.keyboard.press('Enter');
        const said = await heading.getAttribute('aria-sort');
        check(said === order, `sorted by right first, aria-sort is "${said}", not ${order}`);
        check((await sortedAttributes()) === 1, 'more than one column says it is sorted');
        const now = await shares();
        check(
            now.every((share, i) => i === 0 || inOrder(now[i - 1], share)),
            `sorted ${order} by right first: ${now.map((s) => s.toFixed(2)).join(', ')}`);
        check(await isFocused(button), 'sorting took the focus off its button');
        await screen(page, `the class sorted ${order} by right first`);
    }
    // Shift+Tab back to the names; Enter sorts by them.
    const byName = table.getByRole('button', {name: 'Name', exact: true});
    for (let presses = 0; presses < 10 && !(await isFocused(byName)); presses++) {
        await page.keyboard.press('Shift+Tab');
    }
    check(await isFocused(byName), 'Shift+Tab never reached the button that sorts by name');
    await page.keyboard.press('Enter');
    const names = (await classRows(page)).map((r) => r.Name);
    const lower = names.map((n) => n.toLocaleLowerCase());
    check(
        lower.every((n, i) => i === 0 || lower[i - 1] <= n) &&
            (await table.getByRole('columnheader', {name: 'Name', exact: true})
                 .getAttribute('aria-sort')) === 'ascending' &&
            (await heading.getAttribute('aria-sort')) === null,
        `sorted by name: ${names.join(', ')}`);
}

// At each width the page and the class table within its frame scroll nowhere sideways,
// the names and the reasons still shown.
async function noSidewaysScroll(page, what) {
    const measured = [];
    for (const width of WIDTHS) {
        await page.setViewportSize({width, height: 800});
        const wide = await page.evaluate(() => {
            const frame = document.getElementById('class-table').parentElement;
            return {
                page: document.documentElement.scrollWidth,
                client: document.documentElement.clientWidth,
                frame: frame.scrollWidth - frame.clientWidth,
                table: document.getElementById('class-table').getBoundingClientRect().right,
            };
        });
        check(wide.client < width, `at ${width} pixels the page has no scrollbar beside it`);
        measured.push(`ends at ${Math.round(wide.table)} of ${wide.client} at ${width}`);
        check(
            wide.page <= wide.client && wide.frame <= 0 && wide.table <= wide.client,
            `${what} at ${width} pixels: the page is ${wide.page} pixels wide, the table ends ` +
                `at ${wide.table} and scrolls ${wide.frame} in its frame`);
        const table = page.getByRole('table', {name: /^Who needs help/});
        for (const name of ['Name', 'Needs help']) {
            check(
                await table.getByRole('columnheader', {name, exact: true}).isVisible(),
                `${what} at ${width} pixels: the column "${name}" is not shown`);
        }
        await screen(page, `${what} at ${width} pixels`);
    }
    await page.setViewportSize({width: 1280, height: 800});
    return measured;
}

// A pupil's charts, found by their names, each with its table; the table's figures those
// of the record, and as many bars as days.
async function chartsOfPupil(page, classDir) {
    const table = page.getByRole('table', {name: /^Who needs help/});
    const row = (await classRows(page)).find((r) => r.Name === CHARTED);
    await table.getByRole('button', {name: CHARTED, exact: true}).press('Enter');
    const lines = recordOf(classDir, CHARTED);

    const minutesChart = page.getByRole('img', {name: 'Minutes practised by day', exact: true});
    await waitFor(() => minutesChart.isVisible(), 'the chart of minutes by day');
    const minutes = page.getByRole('table', {name: 'Minutes practised by day', exact: true});
    const shown = await minutes.getByRole('row').evaluateAll(
        (rows) => rows.slice(1).map((r) => [...r.children].map((c) => c.textContent.trim())));
    const want = minutesByDay(lines);
    check(
        JSON.stringify(shown.map(([, m, a]) => ({minutes: m, answers: a}))) ===
            JSON.stringify(want),
        `the minutes by day read ${JSON.stringify(shown)}, the record's ${JSON.stringify(want)}`);
    const bars = await minutesChart.locator('rect').count();
    check(bars === want.length, `the chart of minutes draws ${bars} bars for ${want.length} days`);

    const rightFirst = page.getByRole('table', {name: 'Right first by week', exact: true});
    await appears(
        page.getByRole('img', {name: 'Right first by week', exact: true}),
        'the chart of right first by week');
    const weeks = await rightFirst.getByRole('row').evaluateAll((rows) => rows.slice(1).map(
        (r) => [...r.children].slice(1).map((c) => c.textContent.trim())));
    const wantWeeks = rightFirstByWeek(lines);
    check(
        JSON.stringify(weeks) === JSON.stringify(wantWeeks),
        `right first by week reads ${JSON.stringify(weeks)}, the record's ${
            JSON.stringify(wantWeeks)}`);

    const facts = page.getByRole('table', {name: 'Facts known by week', exact: true});
    await appears(
        page.getByRole('img', {name: 'Facts known by week', exact: true}),
        'the chart of facts known by week');
    const known = await facts.getByRole('row').evaluateAll(
        (rows) => rows.slice(1).map((r) => [...r.children].map((c) => c.textContent.trim())));
    check(known.length === 3, `the facts known by week has ${known.length} weeks, not 3`);
    const operations = await facts.getByRole('columnheader').evaluateAll(
        (cells) => cells.map((c) => c.textContent.trim()));
    const column = operations.indexOf(row.Practises);
    check(
        column > 0 && `${known[2][column]}/100` === row['Facts known'],
        `the facts known by week end at ${JSON.stringify(operations)} ${
            JSON.stringify(known[2])}, the table's row at ${row.Practises} ${row['Facts known']}`);
    await screen(page, `${CHARTED}'s charts`);
}

// The teacher sets a pupil's facts on the page, by the form's labels; the row says so, and
// the pupil's next practice, in a browser of their own, poses those facts and ends at the
// session's questions. Gives the facts posed.
async function directedFacts(browser, page, origin) {
    const one = page.getByRole('group', {name: 'One pupil'});
    await one.getByLabel('Pupil', {exact: true}).selectOption(GUESSER);
    await one.getByLabel('Facts first').fill(DIRECTED_FACTS);
    await one.getByLabel('Questions a session').selectOption(String(DIRECTED_QUESTIONS));
    await one.getByRole('button', {name: 'Set for the pupil'}).click();
    await appears(
        page.getByText(`${GUESSER}'s practice is set.`), 'the word that the practice is set');
    const set = `set: facts ${DIRECTED_FACTS}, ${DIRECTED_QUESTIONS} questions`;
    const row = page.getByRole('row', {name: new RegExp(`^${GUESSER}\\b`)});
    await waitFor(
        async () => (await row.textContent()).includes(set), `${GUESSER}'s row to read "${set}"`);
    await screen(page, 'the class with a pupil\'s facts set');

    const own = await browser.newContext({viewport: {width: 1000, height: 740}});
    const child = await own.newPage();
    await signInAs(child, new URL('/', origin).href, GUESSER);
    await child.getByRole('button', {name: 'Practise', exact: true}).click();
    const heading = child.locator('#question-number');
    const problem = child.locator('#problem');
    const field = child.getByLabel('Answer', {exact: true});
    const posed = [];
    const done = child.getByRole('heading', {name: 'All done!'});
    const roundDone = child.getByRole('heading', {name: 'Round done!'});
    const goOn = child.getByRole('button', {name: 'Go on', exact: true});
    for (let turn = 0; turn < 40; turn++) {
        await waitFor(
            async () => (await done.isVisible()) || (await roundDone.isVisible()) ||
                (await field.isVisible()),
            'a question, a round\'s end or the session\'s end');
        if (await done.isVisible()) break;
        if (await roundDone.isVisible()) {
            await goOn.click();
            await waitFor(async () => !(await roundDone.isVisible()), 'the round\'s end to go');
            continue;
        }
        const text = (await problem.textContent()).trim();
        // The day's first practice opens with numbers to copy.
        const copy = /^Warm-up \d+$/.test((await heading.textContent()).trim());
        if (!copy) {
            const shown = recordForm(text);
            posed.push(shown);
            check(DIRECTED_FACT(shown), `${GUESSER} was set ${DIRECTED_FACTS}, yet got ${shown}`);
            if (posed.length === 1) await screen(child, `${GUESSER}'s practice of the facts set`);
        }
        await field.focus();
        await answer(child, copy ? text : String(solve(text)));
    }
    check(await done.isVisible(), `${GUESSER}'s practice never ended`);
    check(
        posed.length === DIRECTED_QUESTIONS,
        `${GUESSER}'s practice posed ${posed.length} questions, not ${DIRECTED_QUESTIONS}`);
    await own.close();
    return posed;
}

// A roster pasted with one line refused: the preview names who is added and why the line
// is refused, the class unchanged until the teacher confirms; then the two are added.
async function rosterPaste(page, origin, classDir) {
    const classFile = path.join(classDir, 'class.csv');
    const before = fs.readFileSync(classFile, 'utf8');
    const names = ['Yusuf Demir', GUESSER.toUpperCase(), 'Zara Ahmed,2468'];
    await page.getByLabel(/^Names to add/).fill(names.join('\n'));
    await page.getByRole('button', {name: 'Preview the list'}).click();
    const preview = page.getByRole('table', {name: '2 to be added, 1 refused'});
    await appears(preview, 'the roster\'s preview, "2 to be added, 1 refused"');
    const outcomes = await preview.getByRole('row').evaluateAll(
        (rows) => rows.slice(1).map((r) => [...r.children].map((c) => c.textContent.trim())));
    const said = JSON.stringify(outcomes);
    check(
        outcomes.length === 3 && outcomes[0].includes('to be added') &&
            outcomes[2].includes('to be added') &&
            outcomes[1].some((c) => /^refused: .*already in the class/.test(c)),
        `the roster's preview reads ${said}`);
    await screen(page, 'the roster\'s preview');
    check(fs.readFileSync(classFile, 'utf8') === before, 'the preview changed class.csv');
    check(
        (await classRows(page)).length === PUPILS.length &&
            (await (await page.request.get(new URL('/api/pupils', origin).href)).json())
                    .pupils.length === PUPILS.length,
        'the preview changed the class');
    await page.getByRole('button', {name: 'Add the names previewed'}).click();
    for (const name of ['Yusuf Demir', 'Zara Ahmed']) {
        await appears(page.getByRole('row', {name: new RegExp(`^${name}\\b`)}), `${name}'s row`);
    }
    const rows = await classRows(page);
    check(rows.length === PUPILS.length + 2, `after the roster the table has ${rows.length} rows`);
    check(
        ['Yusuf Demir', 'Zara Ahmed'].every(
            (name) => rows.find((r) => r.Name === name)['Needs help'] === 'has not practised yet'),
        `the pupils added are not flagged as new: ${listed(rows)}`);
}

// The pages of a PDF, by its page objects.
const pdfPages = (pdf) => (pdf.toString('latin1').match(/\/Type\s*\/Page\b(?!s)/g) || []).length;

// The printable class report from its link on the teacher's page: every pupil, the flagged
// first with the reasons they earned, the class's chart, and printed to A4 landscape on one
// page with nothing cut off its edge. Gives the pages printed.
async function printedReport(context, page, classDir) {
    const [report] = await Promise.all([
        context.waitForEvent('page'),
        page.getByRole('link', {name: 'Print the class report'}).click(),
    ]);
    await appears(report.locator('body[data-ready]'), 'the class report drawn');
    const pupils = PUPILS.length + 2;
    await appears(
        report.getByText(`Pupils who may need help: 5 of ${pupils}.`, {exact: true}),
        `the report's count of pupils flagged, 5 of ${pupils}`);
    const table = report.getByRole('table', {name: /^The last 7 days\./});
    const rows = await table.getByRole('row').evaluateAll(
        (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent.trim())));
    const [headings, ...lines] = rows;
    const byName = Object.fromEntries(lines.map((cells) => [cells[0], cells]));
    const help = headings.indexOf('Needs help');
    check(lines.length === pupils, `the class report has ${lines.length} rows, not ${pupils}`);
    const flagged = lines.filter((cells) => cells[help] !== '').length;
    check(
        lines.slice(0, flagged).every((cells) => cells[help] !== '') && flagged === 5,
        `the report's flagged pupils are not the 5 first: ${
            lines.map((c) => `${c[0]}: ${c[help]}`).join(' | ')}`);
    const {percent} = fortnightShare(recordOf(classDir, GUESSER));
    const reasons = {
        [IDLE]: 'Not practised for 5 school days',
        [SLOW]: 'No new fact known in 2 weeks',
        [GUESSER]: `Right first time ${percent}% in 2 weeks (under 60%)`,
        'Yusuf Demir': 'Has not practised yet',
        'Zara Ahmed': 'Has not practised yet',
    };
    for (const [name, reason] of Object.entries(reasons)) {
        const said = byName[name] ? byName[name][help] : 'no row';
        check(said === reason, `the class report gives ${name} "${said}", not "${reason}"`);
    }
    const chart = report.getByRole('img', {name: /^The class: .* facts known by week$/});
    check(await chart.isVisible(), 'the class report has no chart of the class by week');
    await screen(report, 'the class report');

    const pdf = await report.pdf({format: 'A4', landscape: true});
    const pages = pdfPages(pdf);
    check(pages === 1, `the class report of ${pupils} pupils prints on ${pages} pages`);
    // On paper the last pupil's row and the chart lie within the printed page.
    await report.emulateMedia({media: 'print'});
    const cut = await table.evaluate((t) => {
        const sheet = t.closest('.printed-page').getBoundingClientRect();
        const chart = document.querySelector('.printed-page svg[role="img"]');
        return [t.rows[t.rows.length - 1], chart]
            .map((e) => e.getBoundingClientRect())
            .filter((box) => box.bottom > sheet.bottom + 0.5 || box.right > sheet.right + 0.5)
            .map((box) => `${Math.round(box.right)}x${Math.round(box.bottom)}`);
    });
    check(cut.length === 0, `the printed page cuts off what ends at ${cut.join(', ')}`);
    await report.close();
    return pages;
}

// The page's address once signed in, bookmarked and opened in a new browser that has the
// teacher's cookie, shows the class; without the cookie it does not.
async function bookmark(browser, context, page) {
    const address = page.url();
    check(!address.includes('token'), `the address to bookmark holds the token: ${address}`);
    const stranger = await browser.newContext();
    const refused = await stranger.newPage();
    await refused.goto(address);
    await appears(
        refused.getByText(/^Not signed in/), 'a browser without the cookie to be refused');
    await screen(refused, 'the teacher\'s page in a browser without the cookie');
    await stranger.close();

    // The cookie outlives the browser that made it, for 12 hours without a request.
    const state = await context.storageState();
    const cookie = state.cookies.find((c) => c.name === 'uxa_teacher');
    const hours = cookie ? (cookie.expires - Date.now() / 1000) / 3600 : 0;
    check(
        cookie && cookie.httpOnly && cookie.sameSite === 'Strict' && hours > 11.9 && hours <= 12,
        `the teacher's cookie is ${JSON.stringify(cookie)}`);
    const other = await browser.newContext({storageState: state});
    const opened = await other.newPage();
    await opened.setViewportSize({width: 1280, height: 800});
    await opened.goto(address);
    await appears(
        opened.getByRole('row', {name: new RegExp(`^${IDLE}\\b`)}), 'the class on the bookmark');
    const rows = await classRows(opened);
    check(rows.length === PUPILS.length + 2, `the bookmark shows ${rows.length} pupils`);
    await screen(opened, 'the teacher\'s bookmark in a new browser');
    await other.close();
}

// ---- The whole run ----

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'uxa-class-'));
    const classDir = path.join(work, 'class');
    let server = null;
    let browser = null;
    const watchdog = setTimeout(() => {
        console.error(`class: FAILED: not done in ${OVERALL_SECONDS} s`);
        if (server) server.kill('SIGKILL');
        process.exit(1);
    }, OVERALL_SECONDS * 1000);
    try {
        const executablePath = findChromium();
        check(executablePath, 'no chromium found (Debian: apt-get install chromium)');
        const clock = new FakedClock(work);
        let urls;
        ({server, ...urls} = await startServer(binary, classDir, fakedEnvironment(clock)));
        const origin = new URL(urls.pupilUrl).origin;
        const call = api(origin, urls.token);
        const made = Date.now();
        await makeClass(call, clock);
        const madeIn = (Date.now() - made) / 1000;
        const answers = PUPILS.reduce(
            (sum, p) => sum + recordOf(classDir, p.name).filter(isAnswer).length, 0);

        // Scrollbars take their width from the window, as on a desktop.
        browser = await chromium.launch({
            executablePath,
            headless: true,
            args: CHROMIUM_FLAGS,
            ignoreDefaultArgs: ['--hide-scrollbars'],
        });
        // The pages load nothing from another host, throw nothing and log no error but the
        // refusal of a browser without the teacher's cookie.
        const troubles = [];
        const newContext = browser.newContext.bind(browser);
        browser.newContext = async (options) => {
            const context = await newContext({locale: 'en-GB', ...options});
            context.on('request', (r) => {
                if (!r.url().startsWith(origin)) troubles.push(`a request to ${r.url()}`);
            });
            context.on('page', (page) => {
                page.on('pageerror', (error) => troubles.push(`a script error: ${error.message}`));
                page.on('console', (message) => {
                    const where = message.location().url || '';
                    if (message.type() === 'error' && !/status of 401/.test(message.text()) &&
                        !where.endsWith('/favicon.ico')) {
                        troubles.push(`a console error: ${message.text()} (${where})`);
                    }
                });
            });
            return context;
        };
        const context = await browser.newContext({viewport: {width: 1280, height: 800}});
        const page = await context.newPage();
        await page.goto(urls.teacherUrl);
        await appears(page.getByRole('row', {name: new RegExp(`^${IDLE}\\b`)}), 'the class table');
        check(!page.url().includes('token='), `the token stays in the address bar: ${page.url()}`);
        const rows = await flaggedFirst(page, classDir);
        const counts = {};
        for (const row of rows) {
            // "Multiplication set: multiplication, facts 5": what is practised, then what is set.
            const practised = row.Practises.replace(/ set: .*$/, '');
            counts[practised] = (counts[practised] || 0) + 1;
        }
        const most = Math.max(...Object.values(counts));
        const grid = page.getByLabel('Operation', {exact: true});
        const opened = await grid.evaluate((select) => select.selectedOptions[0].textContent);
        check(
            counts[opened] === most,
            `the class grid opens on ${opened}, not what most practise: ${JSON.stringify(counts)}`);
        await screen(page, 'the class page');
        if (screenshot) {
            await page.evaluate(() => window.scrollTo(0, 0));
            await page.screenshot({path: path.join(repo, 'docs', 'teacher-class.png')});
        }
        const widths = await noSidewaysScroll(page, 'the class page');
        await sortByKeyboard(page);
        // The sign of order beside the last column shown at either width.
        await page.getByRole('button', {name: 'Facts known', exact: true}).click();
        await noSidewaysScroll(page, 'the class sorted by facts known');
        await page.reload();
        await appears(page.getByRole('row', {name: new RegExp(`^${IDLE}\\b`)}), 'the class table');
        await chartsOfPupil(page, classDir);
        const posed = await directedFacts(browser, page, origin);
        await rosterPaste(page, origin, classDir);
        const printed = await printedReport(context, page, classDir);
        await bookmark(browser, context, page);
        check(troubles.length === 0, troubles.join('\n'));
        console.log(
            `class: passed: ${PUPILS.length} pupils' three weeks (${answers} answers) made in ` +
            `${madeIn.toFixed(1)} s; ${Object.keys(FLAGGED).length} flagged first with their ` +
            `reasons; the class table ${widths.join(' and ')}; ${posed.length} facts of ` +
            `${DIRECTED_FACTS} set and practised; the class report of ${PUPILS.length + 2} ` +
            `on ${printed} A4 page; ${screensChecked} screens free of axe-core violations`);
    } finally {
        clearTimeout(watchdog);
        if (browser) await browser.close().catch(() => {});
        await stopServer(server);
        fs.rmSync(work, {recursive: true, force: true});
    }
}

main().then(() => process.exit(0), (error) => {
    console.error(`class: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
});
