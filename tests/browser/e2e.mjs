// The pages end to end, as a child and a teacher use them: the real uxa serving a fresh
// class folder, Debian's headless Chromium driven by playwright-core, elements found by
// role and accessible name as a screen reader finds them, and axe-core on both pages.
//
//   node tests/browser/e2e.mjs PATH/TO/uxa [--screenshots]
//
// --screenshots also saves the pupils' page (docs/pupil-*.png, 360 pixels wide); the
// teacher's page of a whole class is tests/browser/class.mjs's. Exits 0 when every check
// holds, 1 with a message naming the first that does not.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
    answer, check, CHROMIUM_FLAGS, chromium, fail, Failure, findChromium, isFocused, readRecord,
    recordForm, repo, runAxe, signInAs, solve, startServer as startUxa, stopServer, tabTo,
    waitFor
} from './harness.mjs';

const OVERALL_SECONDS = 150;
const PUPIL = 'Zoë Ann';
const PIN = '4821';

// ---- What the test needs before it starts ----

const binary = process.argv[2];
const screenshots = process.argv.includes('--screenshots');
if (!binary || binary.startsWith('--')) {
    console.error('usage: node e2e.mjs PATH/TO/uxa [--screenshots]');
    process.exit(2);
}

const startServer = (classDir) => startUxa(binary, classDir);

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
    const alert = page.locator('#error');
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

// Types the numbers to copy that open the day's first practice, each in the page's words
// and without a hint of the console's, the first one wrong once when missFirst. Gives the
// numbers copied right, in order.
async function typeCopies(page, {missFirst = false} = {}) {
    const heading = page.locator('#question-number');
    const problem = page.locator('#problem');
    await waitFor(async () => (await problem.textContent()).trim() !== '', 'the first problem');
    const copied = [];
    let toMiss = missFirst;
    while (/^Warm-up \d+$/.test((await heading.textContent()).trim())) {
        const number = (await problem.textContent()).trim();
        check(/^\d\d$/.test(number), `a number to copy is shown as "${number}"`);
        const how = (await page.locator('#answer-how').textContent()).trim();
        check(how === 'Type the number you see. It warms up your fingers.',
              `a number to copy says "${how}" of how to answer it`);
        if (toMiss) {
            toMiss = false;
            await answer(page, number === '10' ? '11' : '10');
            await page.getByText('Look again. Type the same number.').waitFor();
            check((await problem.textContent()).trim() === number,
                  'a number copied wrong is not shown again');
            continue;
        }
        await answer(page, number);
        copied.push(number);
    }
    check(!missFirst || copied.length > 0, 'the first practice of the day asks for no copies');
    return copied;
}

// On a phone 320 pixels wide the round reads without scrolling sideways.
async function checkNarrow(page) {
    const size = page.viewportSize();
    await page.setViewportSize({width: 320, height: 640});
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    await page.setViewportSize(size);
    check(wide <= 320, `at 320 pixels wide the page is ${wide} pixels wide`);
}

// What each operation's practice is called on the page, in English.
const PRACTICE_NAMES = {
    adding: 'addition', 'taking away': 'subtraction', 'times tables': 'multiplication',
    sharing: 'division'
};
const ROUND_LINE = /^Let's practise (adding|taking away|times tables|sharing)!$/;

// The facts known as the bar beside the round says them: "3 known, 2 on the way, of 100".
async function factsKnown(page) {
    const label = (await page.locator('#fluent-label').textContent()).trim();
    const known = /^(\d+) known, (\d+) on the way, of 100$/.exec(label);
    check(known, `the bar's words read "${label}"`);
    return {known: Number(known[1]), onWay: Number(known[2])};
}

// A practice round with the keyboard alone: one miss, the answer shown after it and typed,
// then the missed fact again later in the round, and the round's end on a screen of its
// own. Gives what was answered.
async function playRound(page, practise) {
    await tabTo(page, practise, 'Practise');
    await page.keyboard.press('Enter');

    const problem = page.locator('#problem');
    const status = page.getByRole('status');
    const answers = [];  // {problem, given, result} in the order typed
    // The day's first session opens with numbers to copy, as the record keeps them; the
    // first is missed once, which the record does not keep.
    for (const copied of await typeCopies(page, {missFirst: true})) {
        answers.push({problem: copied, given: copied, result: 'copy'});
    }
    const roundLine = page.getByText(ROUND_LINE);
    await roundLine.waitFor();
    const {known: knownAtStart} = await factsKnown(page);
    const bar = page.getByRole('progressbar');
    check(await bar.isVisible(), 'a facts round shows no progress bar');
    check(
        Number(await bar.getAttribute('value')) === knownAtStart,
        'the progress bar does not show the round\'s known facts');
    await checkNarrow(page);

    const asked = [];
    let missed = null;
    const roundEnd = page.getByRole('heading', {name: 'Round done!'});
    for (let turn = 0; turn < 30; turn++) {
        const shown = recordForm(await problem.textContent());
        asked.push(shown);
        const right = solve(shown);
        if (missed === null) {
            missed = shown;
            const wrong = String(right + 1);
            await answer(page, wrong);
            answers.push({problem: shown, given: wrong, result: 'wrong'});
            const remember = `The answer is ${right}. Now type it yourself.`;
            await waitFor(
                async () => (await status.textContent()).includes(remember),
                `"${remember}" in the status region`);
            check(
                recordForm(await problem.textContent()) === shown,
                'the problem changed after a miss');
            // Help draws the sum: frames of ten for a small sum, with its name in words.
            const help = page.getByRole('button', {name: 'Help', exact: true});
            await tabTo(page, help, 'Help');
            await page.keyboard.press('Enter');
            const drawing = page.getByRole('img', {name: /^(Frames of ten|\d+ rows with|\d+ dots to share|\d+ of the \d+ dots)/});
            await waitFor(() => drawing.isVisible(), 'a picture of the missed sum');
            const drawnWords = `${await drawing.getAttribute('aria-label')} ${await drawing.textContent()}`;
            check(
                !new RegExp(`\\b${right}\\b`).test(drawnWords),
                `the picture of ${shown} gives its answer: "${drawnWords}"`);
            await tabTo(page, page.getByLabel('Answer', {exact: true}), 'the answer field');
            if (screenshots) {
                fs.mkdirSync(path.join(repo, 'docs'), {recursive: true});
                await page.screenshot({path: path.join(repo, 'docs', 'pupil-practice.png'), fullPage: true});
            }
            await runAxe(page, 'the pupil\'s page in a practice round');
            await checkNarrow(page);
        }
        await answer(page, String(right));
        answers.push({problem: shown, given: String(right), result: 'right'});
        if (await roundEnd.isVisible()) break;
    }
    check(await roundEnd.isVisible(), 'the round never ended on a screen of its own');
    const said = await page.locator('#round-end').textContent();
    const ended = /You got (\d+) of (\d+) right\./.exec(said);
    check(ended, `the round's end reads "${said}"`);
    // The answer typed after it was shown counts for nothing.
    check(Number(ended[1]) === Number(ended[2]) - 1, `one miss, yet: "${ended[0]}"`);
    const stars = page.getByRole('img', {name: /^Stars for right the first time: \d+$/});
    const starCount = Number(/(\d+)$/.exec(await stars.getAttribute('aria-label'))[1]);
    check(
        starCount === Number(ended[2]) - 1 && (await stars.textContent()).length === starCount,
        `one miss, yet ${starCount} stars of ${ended[2]}`);
    check(
        asked.indexOf(missed, 1) > 0,
        `the missed fact ${missed} did not come back in the round: ${asked.join(', ')}`);
    await runAxe(page, 'the round\'s end');
    await checkNarrow(page);
    if (screenshots) await page.screenshot({path: path.join(repo, 'docs', 'pupil-round-end.png')});
    return answers;
}

async function pupilVisit(context, pupilUrl) {
    const page = await context.newPage();
    await page.setViewportSize({width: 360, height: 740});
    // The milliseconds from each Enter in the answer field to the next question's boxes
    // drawn (the same question's, after a miss).
    await page.addInitScript(() => {
        window.drawnAfterEnter = [];
        let pressed = null;
        document.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && event.target.closest('#answer-form')) {
                pressed = performance.now();
            }
        }, true);
        document.addEventListener('DOMContentLoaded', () => {
            new MutationObserver(() => {
                if (pressed === null) return;
                const from = pressed;
                pressed = null;
                requestAnimationFrame(() => window.drawnAfterEnter.push(performance.now() - from));
            }).observe(document.getElementById('answer-boxes'), {childList: true});
        });
    });
    await page.goto(pupilUrl);
    await runAxe(page, 'the pupil\'s sign-in page');
    const practise = await signIn(page);
    const answers = await playRound(page, practise);

    // Practice goes on to the next round once the child says Go on.
    const goOn = page.getByRole('button', {name: 'Go on', exact: true});
    await tabTo(page, goOn, 'Go on');
    await page.keyboard.press('Enter');
    const roundLine = page.getByText(ROUND_LINE);
    await roundLine.waitFor();
    // A second round answered right throughout, then one question of a third.
    const roundEnd = page.getByRole('heading', {name: 'Round done!'});
    const answerRight = async () => {
        const shown = recordForm(await page.locator('#problem').textContent());
        await answer(page, String(solve(shown)));
        answers.push({problem: shown, given: String(solve(shown)), result: 'right'});
    };
    for (let turn = 0; turn < 30 && !(await roundEnd.isVisible()); turn++) await answerRight();
    check(await roundEnd.isVisible(), 'the second round never ended');
    await goOn.click();
    await roundLine.waitFor();
    const operation = PRACTICE_NAMES[ROUND_LINE.exec(await roundLine.textContent())[1]];
    const {known: fluent} = await factsKnown(page);
    await answerRight();
    const drawn = await page.evaluate(() => window.drawnAfterEnter);
    const stoppedAt = recordForm(await page.locator('#problem').textContent());
    const stop = page.getByRole('button', {name: 'Stop', exact: true});
    await tabTo(page, stop, 'Stop');
    const stopped = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await page.keyboard.press('Enter');
    check((await stopped).ok(), `Stop got ${(await stopped).status()}`);
    await page.getByRole('heading', {name: 'All done!'}).waitFor();
    const summary = await page.locator('#session-end').textContent();
    const today = /Questions today: (\d+)/.exec(summary);
    check(today && Number(today[1]) > 0, `the session's end reads "${summary}"`);
    // A first day: every fact asked is on its way, none known yet, one day in a row.
    const facts = new Set(answers.filter((a) => a.result !== 'copy').map((a) => a.problem)).size;
    for (const line of ['Known by heart: 0', `On their way: ${facts}`, '1 day in a row of practice!']) {
        check(summary.includes(line), `the session's end reads "${summary}", without "${line}"`);
    }
    await runAxe(page, 'the session\'s end');
    await checkNarrow(page);
    await page.close();
    // As at the console, the record keeps where the child stopped.
    answers.push({problem: stoppedAt, given: '', result: 'stop'});
    return {answers, operation, fluentNow: fluent, drawn};
}

// ---- Lessons of every answer form, in every language ----

const CHILD = 'Ben';  // a pupil with no PIN
const LATECOMER = 'Yann';  // a pupil who joins while the teacher's page is open
const NEWCOMER = 'Zara';  // a pupil who never practised, flagged, though last by name
const WIDTHS = [320, 360, 768, 1280];

// At every width of a phone, a tablet and a projector the page reads without sideways
// scrolling; the page goes back to 360 pixels.
async function checkWidths(page, what) {
    for (const width of WIDTHS) {
        await page.setViewportSize({width, height: 740});
        const wide = await page.evaluate(() => document.documentElement.scrollWidth);
        check(wide <= width, `${what}: at ${width} pixels wide the page is ${wide} pixels wide`);
    }
    await page.setViewportSize({width: 360, height: 740});
}

let screensChecked = 0;

async function screen(page, what) {
    screensChecked++;
    await runAxe(page, what);
    await checkWidths(page, what);
}

// The step the next request to path gives, once fn has sent it.
async function stepAfter(page, path, fn) {
    const reply = page.waitForResponse((r) => new URL(r.url()).pathname === path);
    await fn();
    const response = await reply;
    check(response.ok(), `${path} got ${response.status()}`);
    const step = await response.json();
    const session = page.locator('#session');
    await waitFor(
        async () => (await session.getAttribute('aria-busy')) !== 'true', 'the page to show the step');
    return step;
}

const questionOf = (step) => step.events.find((e) => e.type === 'question');
const replyOf = (step) => step.events.find((e) => e.type === 'reply');

// Exact sums of the API's numbers: a fraction as [numerator, denominator].
function asFraction(number) {
    if (number.whole !== undefined) return [number.whole, 1];
    if (number.digits !== undefined) return [Number(number.digits), 10 ** number.places];
    return [number.numerator, number.denominator];
}

function gcd(a, b) {
    return b === 0 ? Math.abs(a) : gcd(b, a % b);
}

function sumOf(operands) {
    let [top, bottom] = [0, 1];
    for (const operand of operands) {
        const [n, d] = asFraction(operand);
        [top, bottom] = [top * d + n * bottom, bottom * d];
        const common = gcd(top, bottom);
        [top, bottom] = [top / common, bottom / common];
    }
    return [top, bottom];
}

// Starts a lesson through the form, choosing each field by its label in the language.
async function startLesson(page, words, choices) {
    await page.getByRole('button', {name: words['choose.lesson'], exact: true}).click();
    await page.getByRole('heading', {name: words['lesson.title']}).waitFor();
    for (const [label, value] of choices) {
        await page.getByLabel(words[label], {exact: true}).selectOption(value);
    }
    await screen(page, `the lesson form in ${words['language.name']}`);
    return stepAfter(page, '/api/lesson', () =>
        page.getByRole('button', {name: words['lesson.start'], exact: true}).click());
}

async function stopLesson(page, words) {
    await stepAfter(page, '/api/answer', () =>
        page.getByRole('button', {name: words['answer.stop'], exact: true}).click());
    const goOn = page.getByRole('button', {name: words['roundEnd.go'], exact: true});
    if (await goOn.isVisible()) await goOn.click();
    await page.getByRole('heading', {name: words['end.title']}).waitFor();
    await screen(page, `the session's end in ${words['language.name']}`);
    await page.getByRole('button', {name: words['end.done'], exact: true}).click();
    await page.getByRole('heading', {name: words['choose.title']}).waitFor();
}

// A session the teacher ends, here by giving the child a PIN, sends the page back to the
// names with "please sign in again" in its words, and nothing of the child stays on it.
async function sessionEnded(browser, url, origin, token, words) {
    const setPin = async (pin) => {
        const changed = await fetch(new URL('/api/pupils', origin), {
            method: 'PATCH',
            headers: {'Content-Type': 'application/json', Authorization: `Bearer ${token}`},
            body: JSON.stringify({name: CHILD, pin}),
        });
        check(changed.status === 200, `a PIN for ${CHILD} got ${changed.status}`);
    };
    const context = await browser.newContext({locale: 'en-GB'});
    const page = await context.newPage();
    await signInAs(page, url, CHILD);
    await page.getByRole('heading', {name: words['choose.title']}).waitFor();
    await stepAfter(page, '/api/practice', () =>
        page.getByRole('button', {name: words['choose.practise'], exact: true}).click());
    const problem = (await page.locator('#problem').textContent()).trim();
    check(problem !== '', 'practice shows no question');
    await setPin('1357');
    const refused = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await page.getByLabel(words['answer.label'], {exact: true}).fill('1');
    await page.keyboard.press('Enter');
    check((await refused).status() === 401, `an ended session's answer got ${(await refused).status()}`);
    await page.getByRole('heading', {name: words['signin.title']}).waitFor();
    await waitFor(
        async () => (await page.getByRole('alert').first().textContent()) === words['signin.again'],
        `the page to say "${words['signin.again']}"`);
    const shown = await page.evaluate(() => document.body.innerText);
    const kept = await page.evaluate(() =>
        ['who', 'problem', 'messages', 'round-end-words', 'session-end-words', 'answer-boxes']
            .map((id) => document.getElementById(id).textContent.trim()).join(''));
    check(kept === '' && !shown.includes(`Hello, ${CHILD}`),
          `the page keeps "${kept}" of the child after the session ended`);
    await screen(page, 'the names after a session ended');
    await setPin('');
    await context.close();
}

async function catalog(origin, language) {
    return (await fetch(new URL(`/i18n/${language}.json`, origin))).json();
}

// A decimal lesson in German: the sum typed with a comma, a blank and a letter refused in
// one kind sentence each with nothing sent, and every screen checked in German.
async function germanDecimals(browser, url, words) {
    const context = await browser.newContext({locale: 'de-DE', viewport: {width: 360, height: 740}});
    // A headless browser may have no voices: what the page would say is kept instead.
    await context.addInitScript(() => {
        window.spoken = [];
        Object.defineProperty(window, 'speechSynthesis', {
            value: {speak: (u) => window.spoken.push({text: u.text, lang: u.lang}), cancel() {}},
        });
    });
    const page = await context.newPage();
    await signInAs(page, url, CHILD);
    check(
        (await page.evaluate(() => document.documentElement.lang)) === 'de',
        'a German browser gets a page whose lang is not de');
    await page.getByRole('heading', {name: words['choose.title']}).waitFor();
    await screen(page, 'the choices in German');
    const step = await startLesson(page, words, [
        ['lesson.numbers', 'decimals'], ['lesson.places', '2'], ['lesson.type', 'addition'],
        ['lesson.size', '1'], ['lesson.hints', '0']
    ]);
    const question = questionOf(step);
    check(question.answerForm.type === 'decimal', `a decimal sum asks for ${question.answerForm.type}`);
    const how = await page.locator('#answer-how').textContent();
    check(/Komma/.test(how) && /\d,\d/.test(how), `the German way to type a decimal reads "${how}"`);
    const problem = await page.locator('#problem').textContent();
    check(/^\d+,\d+ \+ \d+,\d+$/.test(problem.trim()), `the German problem reads "${problem}"`);

    await page.getByRole('button', {name: words['read.button'], exact: true}).click();
    const said = await page.evaluate(() => window.spoken);
    const wanted = `Wie viel ist ${problem.trim().replace(' + ', ' plus ')}?`;
    check(
        said.length === 1 && said[0].text === wanted && said[0].lang === 'de',
        `read aloud: ${JSON.stringify(said)}, not "${wanted}" in de`);

    // The chooser draws the question again in the other language's way, and back.
    const chooser = page.getByLabel(words['language.label'], {exact: true});
    await chooser.selectOption('en');
    await waitFor(
        async () => (await page.locator('#problem').textContent()).trim() === problem.trim().replace(/,/g, '.'),
        'the problem in English with a point');
    await page.getByLabel('Language', {exact: true}).selectOption('de');
    await waitFor(
        async () => (await page.locator('#problem').textContent()).trim() === problem.trim(),
        'the problem in German again');

    const field = page.getByLabel(words['answer.label'], {exact: true});
    check(await field.getAttribute('inputmode') === 'decimal', 'a decimal answer is not typed as one');
    let sent = 0;
    const count = (r) => {
        if (new URL(r.url()).pathname === '/api/answer') sent++;
    };
    page.on('request', count);
    const refused = page.locator('#answer-check');
    await field.focus();
    await page.keyboard.press('Enter');
    await waitFor(async () => (await refused.textContent()) === words['answer.blank'], 'the blank refused');
    await page.keyboard.type('drei');
    await page.keyboard.press('Enter');
    await waitFor(async () => (await refused.textContent()) === words['answer.letters'], 'letters refused');
    check(sent === 0, `${sent} answers sent for a blank and a word`);
    page.off('request', count);
    await field.fill('');

    const [top, bottom] = sumOf(question.operands);
    const places = question.answerForm.places;
    const scaled = (top * 10 ** places) / bottom;
    const typed = `${Math.floor(scaled / 10 ** places)},${String(scaled % 10 ** places).padStart(places, '0')}`;
    await field.type(typed);
    const answered = await stepAfter(page, '/api/answer', () => page.keyboard.press('Enter'));
    check(replyOf(answered) && replyOf(answered).right, `the German answer "${typed}" was not right`);
    const status = await page.getByRole('status').textContent();
    check(status.includes(typed), `the praise does not say "${typed}": "${status}"`);
    await screen(page, 'a decimal question in German');
    if (screenshots) await page.screenshot({path: path.join(repo, 'docs', 'pupil-decimal-de.png'), fullPage: true});
    await stopLesson(page, words);

    // A lesson with hints lines a decimal sum's step up by the point, its text said whole.
    const hinted = await startLesson(page, words, [
        ['lesson.numbers', 'decimals'], ['lesson.places', '2'], ['lesson.type', 'addition'],
        ['lesson.size', '10'], ['lesson.hints', '1']
    ]);
    const [first] = questionOf(hinted).hint.steps;
    const shownProblem = (await page.locator('#problem').textContent()).trim();
    const parts = first.expression.parts.map((part) => {
        if (!(part.places > 0)) return String(part.whole);
        const digits = String(part.digits).padStart(part.places + 1, '0');
        return `${digits.slice(0, -part.places)},${digits.slice(-part.places)}`;
    });
    const stepText = parts.map((part, i) => (i === 0 ? part : ` ${
        first.expression.operations[i - 1].operation === 'addition' ? '+' : '\u2212'} ${part}`)).join('');
    const line = page.locator('#hints-list li').first();
    const stepSaid = (await line.locator('.sr-only').textContent()).trim();
    check(stepSaid === `${shownProblem} = ${stepText}`, `the lined-up step reads "${stepSaid}", not "${stepText}"`);
    const points = await line.locator('.columns .places').evaluateAll((cells) =>
        cells.filter((cell) => cell.textContent.startsWith(',')).map((cell) => cell.getBoundingClientRect().left));
    check(
        points.length === parts.filter((part) => part.includes(',')).length && points.length > 1 &&
            points.every((left) => Math.abs(left - points[0]) < 0.5),
        `the points of "${stepText}" stand at ${JSON.stringify(points)}`);
    await runAxe(page, 'a decimal hint in columns');
    await checkNarrow(page);
    if (screenshots) await page.screenshot({path: path.join(repo, 'docs', 'pupil-decimal-hint-de.png'), fullPage: true});
    await stopLesson(page, words);
    await context.close();
}

// A fraction sum answered with the number pad alone, its problem and hint stacked in
// MathML; then a division answered in its two labelled boxes.
async function fractionsAndDivision(browser, url, words) {
    const context = await browser.newContext({locale: 'en-GB', viewport: {width: 360, height: 740}});
    await context.addInitScript(() => {
        window.spoken = [];
        Object.defineProperty(window, 'speechSynthesis', {
            value: {speak: (u) => window.spoken.push({text: u.text, lang: u.lang}), cancel() {}},
        });
    });
    const page = await context.newPage();
    await signInAs(page, url, CHILD);
    await page.getByRole('heading', {name: words['choose.title']}).waitFor();
    let step = await startLesson(page, words, [
        ['lesson.numbers', 'fractions'], ['lesson.type', 'addition'], ['lesson.size', '3'],
        ['lesson.hints', '1']
    ]);
    check(await page.locator('#problem math mfrac').count() > 0, 'the fractions are not stacked');
    // A lesson with hints shows its help at once: fraction bars and the stacked steps.
    const bars = page.getByRole('img', {name: /^Bars cut into \d+ equal parts\. Bar 1: /});
    const proper = questionOf(step).operands.every((f) => f.numerator < f.denominator);
    check(
        (await bars.isVisible()) === proper,
        `a sum of ${proper ? '' : 'not '}proper fractions shows ${proper ? 'no' : ''} bars`);
    check(await page.locator('#hints-list math mfrac').count() > 0, 'the hint is not stacked');
    // Fractions up to tenths are read as words: "1 half", "3 quarters".
    const PARTS = {2: ['half', 'halves'], 3: ['third', 'thirds'], 4: ['quarter', 'quarters']};
    const readAs = (f) => `${f.numerator} ${PARTS[f.denominator][f.numerator === 1 ? 0 : 1]}`;
    const [first, second] = questionOf(step).operands;
    if (first.numerator < first.denominator && second.numerator < second.denominator) {
        await page.getByRole('button', {name: words['read.button'], exact: true}).click();
        const said = await page.evaluate(() => window.spoken);
        const wanted = `What is ${readAs(first)} plus ${readAs(second)}?`;
        check(
            said.length === 1 && said[0].text.startsWith(wanted) && said[0].lang === 'en',
            `read aloud: ${JSON.stringify(said)}, not "${wanted}..." in en`);
    }
    const spoken = (await page.locator('#problem .sr-only').textContent()).trim();
    check(/^\d+\/\d+ \+ \d+\/\d+$/.test(spoken), `the problem's name reads "${spoken}"`);
    for (let tries = 0; tries < 10; tries++) {
        const question = questionOf(step);
        const [top, bottom] = sumOf(question.operands);
        const form = question.answerForm.type;
        const keys = [];
        if (form === 'whole' || bottom === 1) {
            keys.push(...String(top / bottom));
        } else if (form === 'mixedNumber' && top > bottom) {
            keys.push(...String(Math.floor(top / bottom)), 'Fraction bar', ...String(top % bottom),
                      'Fraction bar', ...String(bottom));
        } else {
            if (form === 'mixedNumber') keys.push('Fraction bar');
            keys.push(...String(top), 'Fraction bar', ...String(bottom));
        }
        const pad = page.getByRole('group', {name: words['pad.label']});
        for (const key of keys) {
            const button = pad.getByRole('button', {name: key, exact: true});
            const box = await button.boundingBox();
            check(box.width >= 44 && box.height >= 44, `the key ${key} is ${box.width}x${box.height}`);
            await button.click();
        }
        if (tries === 0) {
            await screen(page, 'a fraction typed with the pad');
            if (screenshots) {
                await page.screenshot({path: path.join(repo, 'docs', 'pupil-fraction.png'), fullPage: true});
            }
        }
        step = await stepAfter(page, '/api/answer', () =>
            pad.getByRole('button', {name: words['pad.enter'], exact: true}).click());
        check(replyOf(step) && replyOf(step).right, `the pad's ${keys.join(' ')} was not right`);
        if (form !== 'whole') break;  // one stacked answer is what this shows
    }
    await stopLesson(page, words);

    // A lesson's round answered right to its end: its screen says so, Go on starts the next.
    step = await startLesson(page, words, [
        ['lesson.numbers', 'whole'], ['lesson.type', 'addition'], ['lesson.size', '1'],
        ['lesson.hints', '0']
    ]);
    const roundDone = page.getByRole('heading', {name: words['roundEnd.title']});
    for (let turn = 0; turn < 12 && !(await roundDone.isVisible()); turn++) {
        const [sum] = sumOf(questionOf(step).operands);
        await page.getByLabel(words['answer.label'], {exact: true}).fill(String(sum));
        step = await stepAfter(page, '/api/answer', () => page.keyboard.press('Enter'));
    }
    check(await roundDone.isVisible(), 'a lesson round never ended');
    const ended = await page.locator('#round-end').textContent();
    check(
        ended.includes('You got 10 of 10 right.') && ended.includes(words['roundEnd.nextLevel']),
        `a round right throughout ends with "${ended}"`);
    await screen(page, 'a lesson round\'s end');
    step = await stepAfter(page, '/api/answer', () =>
        page.getByRole('button', {name: words['roundEnd.go'], exact: true}).click());
    check(questionOf(step) && questionOf(step).number === 1, 'Go on did not start the next round');
    check(await page.getByLabel(words['answer.label'], {exact: true}).isVisible(), 'no question after Go on');
    await stopLesson(page, words);

    step = await startLesson(page, words, [
        ['lesson.numbers', 'whole'], ['lesson.type', 'division'], ['lesson.size', '10'],
        ['lesson.hints', '0']
    ]);
    const question = questionOf(step);
    check(question.answerForm.type === 'quotientRemainder', 'a division asks for no remainder');
    const [a, b] = question.operands.map((o) => o.whole);
    // A lesson without hints gets the hint's steps from the server when Help is asked.
    const helped = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/help');
    await page.getByRole('button', {name: words['help.button'], exact: true}).click();
    check((await helped).ok(), `Help got ${(await helped).status()}`);
    await waitFor(async () => (await page.locator('#hints-list li').count()) > 0, 'the steps of help');
    const firstStep = (await page.locator('#hints-list li').first().textContent()).trim();
    check(firstStep.startsWith(`${a}/${b}`), `a division's help starts "${firstStep}"`);
    await page.getByLabel(words['answer.label'], {exact: true}).fill(String(Math.floor(a / b)));
    await page.getByLabel(words['answer.remainder'], {exact: true}).fill(String(a % b));
    await screen(page, 'a division with its two boxes');
    step = await stepAfter(page, '/api/answer', () =>
        page.getByRole('button', {name: words['answer.send'], exact: true}).click());
    check(replyOf(step) && replyOf(step).right, `${a} / ${b} answered in two boxes was not right`);
    await stopLesson(page, words);

    // A small division's help shares the dots as its hint splits them, the rest apart.
    step = await startLesson(page, words, [
        ['lesson.numbers', 'whole'], ['lesson.type', 'division'], ['lesson.size', '1'],
        ['lesson.hints', '0']
    ]);
    const shared = questionOf(step).operands.map((o) => o.whole);
    const asked = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/help');
    await page.getByRole('button', {name: words['help.button'], exact: true}).click();
    const [, split] = (await (await asked).json()).hint.steps;
    const [sharedTop, restTop] = split.expression.parts.map((part) => part.top.whole);
    let groups = `${sharedTop} of the ${shared[0]} dots are shared into ${shared[1]} equal groups.`;
    if (restTop > 0) groups += ' The other dots are set apart.';
    const grouped = page.getByRole('img', {name: groups, exact: true});
    await waitFor(() => grouped.isVisible(), `the picture "${groups}"`);
    check(
        await grouped.locator('.apart').count() === (restTop > 0 ? 1 : 0) &&
            await grouped.locator('.group').count() === shared[1],
        `${shared.join(' / ')} is not drawn as ${shared[1]} groups and its rest`);
    await checkNarrow(page);
    await stopLesson(page, words);

    // A sum up to 100 with hints: the number line jumps as the hint rounds at tens.
    let lined = false;
    for (let tries = 0; tries < 8 && !lined; tries++) {
        step = await startLesson(page, words, [
            ['lesson.numbers', 'whole'], ['lesson.type', 'addition'], ['lesson.size', '10'],
            ['lesson.hints', '1']
        ]);
        const question = questionOf(step);
        const [x, y] = question.operands.map((o) => o.whole);
        const chain = question.hint.steps.length > 0 ? question.hint.steps[0].expression : null;
        if (x + y > 20 && chain && chain.parts.length > 2) {
            const values = chain.parts.map((part, i) =>
                i > 0 && chain.operations[i - 1].operation === 'subtraction' ? -part.whole : part.whole);
            const line = page.getByRole('img', {name: /^A number line from /});
            await line.waitFor();
            const name = await line.getAttribute('aria-label');
            const read = /^A number line from (\d+), with jumps of (.*)\.$/.exec(name);
            check(read, `the number line reads "${name}"`);
            const jumps = read[2].split(/, | and /).map((j) => Number(j.replace('\u2212', '-')));
            check(
                Number(read[1]) === x && jumps.every((j) => values.includes(j)) &&
                    x + jumps.reduce((sum, j) => sum + j, 0) === x + y,
                `${x} + ${y} with the hint ${JSON.stringify(values)} is drawn "${name}"`);
            check(!new RegExp(`\\b${x + y}\\b`).test(`${name} ${await line.textContent()}`),
                  `the number line of ${x} + ${y} gives its answer: "${name}"`);
            await checkNarrow(page);
            lined = true;
        }
        await stopLesson(page, words);
    }
    check(lined, 'eight sums up to 100 had no hint that splits a number');
    await context.close();
}

// Each language from the browser's own, its sign-in and choices checked; the chooser
// changes the language and a cookie keeps it.
async function everyLanguage(browser, url, origin) {
    for (const language of ['en', 'de', 'fr', 'es']) {
        const words = await catalog(origin, language);
        const context =
            await browser.newContext({locale: language, viewport: {width: 360, height: 740}});
        const page = await context.newPage();
        await page.goto(url);
        await page.getByRole('heading', {name: words['signin.title']}).waitFor();
        check(
            (await page.evaluate(() => document.documentElement.lang)) === language,
            `a browser in ${language} gets another page`);
        await screen(page, `the sign-in in ${language}`);
        await page.getByLabel(words['signin.find'], {exact: true}).fill(CHILD.slice(0, 2).toLowerCase());
        const names = await page.locator('#names button').allTextContents();
        check(names.join() === CHILD, `finding "${CHILD.slice(0, 2)}" shows ${names.join()}`);
        await page.getByRole('button', {name: CHILD, exact: true}).click();
        await page.getByRole('heading', {name: words['choose.title']}).waitFor();
        await screen(page, `the choices in ${language}`);
        await page.getByRole('button', {name: words['choose.practise'], exact: true}).click();
        await page.locator('#problem').waitFor();
        await screen(page, `a practice question in ${language}`);
        await stepAfter(page, '/api/answer', () =>
            page.getByRole('button', {name: words['answer.stop'], exact: true}).click());
        await page.getByRole('heading', {name: words['end.title']}).waitFor();
        await screen(page, `the session's end in ${language}`);
        if (language === 'es') {
            await page.getByLabel(words['language.label'], {exact: true}).selectOption('fr');
            const french = await catalog(origin, 'fr');
            await page.getByRole('heading', {name: french['end.title']}).waitFor();
            await page.reload();
            await page.getByRole('heading', {name: french['choose.title']}).waitFor();
            check(
                (await page.evaluate(() => document.documentElement.lang)) === 'fr',
                'the language chosen is not kept');
        }
        await context.close();
    }
}

// ---- Two tabs of one pupil ----

// An input names the step its tab shows, so one for a step another tab left is not taken:
// the tab is shown the step the session is at instead, with no error, and the record holds
// only the inputs taken.
async function twoTabs(browser, url, words, classDir) {
    const context = await browser.newContext({locale: 'en-GB', viewport: {width: 360, height: 740}});
    const lesson = [
        ['lesson.numbers', 'whole'], ['lesson.type', 'addition'], ['lesson.size', '1'],
        ['lesson.hints', '0']
    ];
    const first = await context.newPage();
    await signInAs(first, url, CHILD);
    await first.getByRole('heading', {name: words['choose.title']}).waitFor();
    await startLesson(first, words, lesson);
    const second = await context.newPage();
    await second.goto(url);
    await second.getByRole('heading', {name: words['choose.title']}).waitFor();
    // The second tab's lesson ends the first tab's.
    await startLesson(second, words, lesson);
    const before = readRecord(recordFileOf(classDir, CHILD)).length;
    const problemOf = async (page) => (await page.locator('#problem').textContent()).trim();
    // Sends what fn does in page, for a step gone: the page shows the step the session is at.
    const refusedThenShown = async (page, path, fn, what) => {
        const refused = page.waitForResponse((r) => new URL(r.url()).pathname === path);
        const resumed = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/me');
        await fn();
        const status = (await refused).status();
        check(status === 409, `${what}: ${path} got ${status}, not 409`);
        check((await resumed).ok(), `${what}: /api/me got ${(await resumed).status()}`);
        const session = page.locator('#session');
        await waitFor(
            async () => (await session.getAttribute('aria-busy')) !== 'true', `${what}: the page`);
        const error = await page.locator('#error').textContent();
        check(error === '', `${what}: the page shows the error "${error}"`);
    };
    const field = first.getByLabel(words['answer.label'], {exact: true});
    await field.fill('1');
    await refusedThenShown(first, '/api/answer', () => field.press('Enter'),
                           'an answer of a lesson that ended');
    check(await problemOf(first) === await problemOf(second),
          `the first tab shows ${await problemOf(first)}, the session ${await problemOf(second)}`);
    // The question answered in the first tab; the second's help is for the one answered.
    const asked = await problemOf(first);
    await field.fill(String(solve(asked)));
    const step = await stepAfter(first, '/api/answer', () => field.press('Enter'));
    check(replyOf(step) && replyOf(step).right, `${asked} answered ${solve(asked)} is not right`);
    await refusedThenShown(second, '/api/help', () =>
        second.getByRole('button', {name: words['help.button'], exact: true}).click(),
        'help for a question answered in another tab');
    check(await problemOf(second) === await problemOf(first),
          `the second tab shows ${await problemOf(second)}, the session ${await problemOf(first)}`);
    await stopLesson(second, words);
    // With no session left, the first tab's Skip is told so, and the choices show.
    const skipped = first.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await first.getByRole('button', {name: words['answer.skip'], exact: true}).click();
    check((await skipped).status() === 409, `a skip of a lesson stopped got ${(await skipped).status()}`);
    await first.getByRole('heading', {name: words['choose.title']}).waitFor();
    const told = await first.locator('#error').textContent();
    check(told === words['error.elsewhere'], `a skip of a lesson stopped shows "${told}"`);
    const taken = readRecord(recordFileOf(classDir, CHILD)).slice(before).map((r) => r.result);
    check(taken.join() === 'right,stop', `the record took ${taken.join()}, not right,stop`);
    await context.close();
}

// ---- The record ----

// The path of the record of the pupil name: class.csv gives each pupil an id, which names
// the record records/pupil-ID.csv.
function recordFileOf(classDir, name) {
    const lines = readRecord(path.join(classDir, 'class.csv')).filter((row) => row.name === name);
    check(lines.length === 1, `class.csv names ${name} ${lines.length} times, not once`);
    check(/^[1-9][0-9]*$/.test(lines[0].id || ''), `${name}'s id is "${lines[0].id}"`);
    return path.join(classDir, 'records', `pupil-${lines[0].id}.csv`);
}

function checkRecord(classDir, answers) {
    // The record's file is never named by the pupil.
    const recordFile = recordFileOf(classDir, PUPIL);
    const file = path.basename(recordFile);
    check(!file.includes(PUPIL), `the record's file name is "${file}"`);
    const rows = readRecord(recordFile);
    const got = rows.map((r) => `${r.problem} -> ${r.given} ${r.result}`);
    const want = answers.map((a) => `${a.problem} -> ${a.given} ${a.result}`);
    check(
        got.join('\n') === want.join('\n'),
        `the record differs from the answers typed:\nrecord:\n${got.join('\n')}\ntyped:\n${
            want.join('\n')}`);
    // A stop is no answer, nor is a copy.
    const answered = rows.filter((r) => r.result !== 'stop' && r.result !== 'copy').length;
    // The report's questions: first attempts answered right or wrong.
    const firsts = rows.filter((r) => r.attempt === '1' && /^(right|wrong)$/.test(r.result));
    const rightFirst = firsts.filter((r) => r.result === 'right').length;
    return {answered, questions: firsts.length, rightFirst, recordFile};
}

// ---- The teacher ----

// The class table: flagged pupils first with their reasons, sorted by any column from the
// keyboard with aria-sort saying how, and no sideways scroll at 1280 and 768 pixels.
const tableWidths = [];  // the class table's width in pixels at each window width checked
async function whoNeedsHelp(page) {
    const table = page.locator('#class-table');
    const namesInOrder = async () =>
        (await table.getByRole('rowheader').allTextContents()).map((t) => t.trim());
    const helpColumn = async () =>
        (await page.locator('#class-rows td.help').allTextContents()).map((t) => t.trim());
    const reasons = await helpColumn();
    const names = await namesInOrder();
    const firstClear = reasons.findIndex((r) => r === '');
    check(
        firstClear !== 0 && reasons.slice(Math.max(firstClear, 0)).every((r) => r === ''),
        `flagged pupils are not first: ${names.map((n, i) => `${n}: ${reasons[i]}`).join(' | ')}`);
    check(
        names[0] === NEWCOMER && reasons[0] === 'has not practised yet',
        `${NEWCOMER}, who never practised, is not first with the reason: ${names.join(', ')} ` +
            `(${reasons.join(' | ')})`);

    const nameSort = page.getByRole('button', {name: 'Name', exact: true});
    const nameHeading = table.getByRole('columnheader', {name: 'Name', exact: true});
    const byName = [...names].sort((a, b) => a.toLocaleLowerCase().localeCompare(b.toLocaleLowerCase()));
    await tabTo(page, nameSort, 'the button that sorts by name');
    for (const [order, expected] of [['ascending', byName], ['descending', [...byName].reverse()]]) {
        await page.keyboard.press('Enter');
        const sorted = await nameHeading.getAttribute('aria-sort');
        check(sorted === order, `sorted by name, the heading says aria-sort="${sorted}", not ${order}`);
        const now = await namesInOrder();
        check(now.join() === expected.join(), `sorted ${order} by name: ${now.join(', ')}`);
        check(await isFocused(nameSort), 'sorting took the focus off its button');
    }
    const daysHeading = table.getByRole('columnheader', {name: 'Days', exact: true});
    await page.getByRole('button', {name: 'Days', exact: true}).press('Enter');
    check(
        (await daysHeading.getAttribute('aria-sort')) === 'ascending' &&
            (await nameHeading.getAttribute('aria-sort')) === null,
        'only the column sorted by carries aria-sort');

    for (const width of [1280, 768]) {
        await page.setViewportSize({width, height: 800});
        const wide = await page.evaluate(() => document.documentElement.scrollWidth);
        const tableWide = await table.evaluate((t) => t.getBoundingClientRect().width);
        tableWidths.push(`${Math.round(tableWide)} at ${width}`);
        check(
            wide <= width && tableWide <= width,
            `at ${width} pixels the page is ${wide} and the class table ${tableWide} pixels wide`);
    }
    await page.setViewportSize({width: 1280, height: 800});
}

async function teacherVisit(context, teacherUrl, token, record, operation, fluentNow) {
    const {answered, questions, rightFirst, recordFile} = record;
    const page = await context.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.goto(teacherUrl);
    const row = page.getByRole('row', {name: new RegExp(`^${PUPIL}\\b`)});
    await row.waitFor();
    check(!page.url().includes('token='), `the token stays in the address bar: ${page.url()}`);
    // Each cell by its column's heading.
    const headings = (await page.locator('#class-head .sort-button').allTextContents())
                         .map((t) => t.trim());
    const texts = (await row.getByRole('cell').allTextContents()).map((t) => t.trim());
    const cells = Object.fromEntries(headings.slice(1).map((h, i) => [h, texts[i]]));
    const shown = JSON.stringify(cells);
    // The server counts days in its own time zone: near midnight that may be UTC's yesterday
    // or tomorrow, so only the form of the date is checked.
    check(
        /^\d{4}-\d{2}-\d{2}$/.test(cells['Last practised']),
        `the last day practised reads "${cells['Last practised']}"`);
    check(
        cells.Answers === String(answered),
        `the row shows ${cells.Answers} answers this week, not ${answered}`);
    const share = `${rightFirst} of ${questions} (${Math.round((100 * rightFirst) / questions)}%)`;
    check(
        cells['Right first'] === share,
        `the row shows "${cells['Right first']}" right first, not "${share}"`);
    check(cells.PIN === 'yes', `the row says PIN "${cells.PIN}" for a pupil with one`);
    check(cells.Days === '1', `the row shows ${cells.Days} days practised, not 1: ${shown}`);
    check(cells.Practises === operation, `the row's operation is not ${operation}: ${shown}`);
    check(
        cells['Facts known'] === `${fluentNow}/100`,
        `${operation} facts read "${cells['Facts known']}", not ${fluentNow}/100: ${shown}`);
    check(
        (await page.getByLabel('Operation').inputValue()) === operation,
        `the class grid opens on ${await page.getByLabel('Operation').inputValue()}, not ${
            operation}`);

    await whoNeedsHelp(page);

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
    // The report's text, byte for byte what the console's --report prints of the record.
    const textLink = page.getByRole('link', {name: `Download ${PUPIL}'s report as text`});
    await waitFor(() => textLink.isVisible(), 'the link to download the report');
    const [saved] = await Promise.all([page.waitForEvent('download'), textLink.click()]);
    const consoleReport = spawnSync(binary, [`--report=${recordFile}`], {encoding: 'utf8'});
    check(consoleReport.status === 0, `uxa --report gave ${consoleReport.status}`);
    check(
        fs.readFileSync(await saved.path(), 'utf8') === consoleReport.stdout,
        'the report downloaded differs from what uxa --report prints');
    await historyAndLanguages(page, new URL(teacherUrl).origin, token);
    await runAxe(page, 'the teacher\'s page');
    await page.close();
}

// ---- Directing practice ----

// The teacher sets one pupil's operation, set of facts and questions of a session on the
// page, by the form's labels; the class table says so. The pupil's next practice poses
// those facts, ends at its questions with the day's summary, offers no more questions that
// day until the pupil chooses to go on, then goes on.
async function directedPractice(browser, context, origin) {
    const page = await context.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.goto(new URL('/teacher', origin).href);
    const row = page.getByRole('row', {name: new RegExp(`^${CHILD}\\b`)});
    await row.waitFor();
    const one = page.getByRole('group', {name: 'One pupil'});
    await one.getByLabel('Pupil', {exact: true}).selectOption(CHILD);
    await one.getByLabel('Sums to practise').selectOption('multiplication');
    await one.getByLabel('Facts first').fill('5');
    await one.getByLabel('Questions a session').selectOption('10');
    await one.getByRole('button', {name: 'Set for the pupil'}).click();
    await page.getByText(`${CHILD}'s practice is set.`).waitFor();
    const set = 'set: multiplication, facts 5, 10 questions';
    await waitFor(
        async () => (await row.textContent()).includes(set), `${CHILD}'s row to read "${set}"`);
    const whole = page.getByRole('group', {name: 'The whole class'});
    check(
        (await whole.getByLabel('Facts first').inputValue()) === '' &&
            (await whole.getByLabel('Questions a session').inputValue()) === '',
        'a pupil\'s practice changed the form of the whole class');
    await runAxe(page, 'the teacher\'s page with a pupil\'s practice set');
    for (const width of [1280, 768]) {
        await page.setViewportSize({width, height: 800});
        const wide = await page.evaluate(() => document.documentElement.scrollWidth);
        check(wide <= width, `the teacher's page at ${width} pixels is ${wide} pixels wide`);
    }
    await page.close();

    const own = await browser.newContext();
    const child = await own.newPage();
    await child.setViewportSize({width: 360, height: 740});
    await signInAs(child, new URL('/', origin).href, CHILD);
    const practise = child.getByRole('button', {name: 'Practise', exact: true});
    await practise.click();
    await typeCopies(child);
    const problem = child.locator('#problem');
    await child.getByText('Let\'s practise times tables!', {exact: true}).waitFor();
    const roundEnd = child.getByRole('heading', {name: 'Round done!'});
    const posed = [];
    for (let turn = 0; turn < 10; turn++) {
        const text = await problem.textContent();
        const shown = recordForm(text);
        posed.push(shown);
        check(/(^5 X )|( X 5$)/.test(shown), `${CHILD} was set the facts of 5, yet got ${shown}`);
        await answer(child, String(solve(text)));
    }
    await roundEnd.waitFor();
    await child.getByRole('button', {name: 'Go on', exact: true}).click();
    await child.getByRole('heading', {name: 'All done!'}).waitFor();
    const summary = child.locator('#session-end');
    for (const line of ['That is today\'s practice done. Well done!', 'Questions today: 10']) {
        check((await summary.textContent()).includes(line), `the summary lacks "${line}"`);
    }
    const keepOn = child.getByRole('button', {name: 'Keep practising', exact: true});
    check(await keepOn.isVisible(), 'the summary offers no choice to go on');
    await runAxe(child, 'the summary of a session at its questions');
    await checkNarrow(child);

    // Practise again that day: the summary, no question, until the pupil goes on.
    await child.getByRole('button', {name: 'Done', exact: true}).click();
    await practise.click();
    await child.getByText('You have done today\'s practice already. Well done!').waitFor();
    check(!(await child.getByLabel('Answer', {exact: true}).isVisible()), 'a question after the day\'s practice');
    await keepOn.click();
    const field = child.getByLabel('Answer', {exact: true});
    await waitFor(
        async () => (await problem.textContent()).trim() !== '' && (await field.isVisible()),
        'a question after going on');
    const next = recordForm(await problem.textContent());
    check(/(^5 X )|( X 5$)/.test(next), `going on, ${CHILD} got ${next}, not a fact of 5`);
    await own.close();
    return posed.length;
}

// The pupil's history as charts, each with a table of the API's figures behind it, and the
// class's chart; then the page in German by its chooser, charts and all, and back.
async function historyAndLanguages(page, origin, token) {
    const asTeacher = {headers: {Authorization: `Bearer ${token}`}};
    const history = await (await fetch(
        new URL(`/api/history?name=${encodeURIComponent(PUPIL)}`, origin), asTeacher)).json();
    check(history.weeks.length === 1 && history.days.length === 1,
          `a day's practice makes ${history.weeks.length} weeks and ${history.days.length} days`);
    const english = await catalog(origin, 'en');
    const last = history.weeks[history.weeks.length - 1];
    for (const [title, rows] of [
             ['teacher.history.factsByWeek', history.weeks.length],
             ['teacher.history.rightFirstByWeek', history.weeks.filter((w) => w.questions).length],
             ['teacher.history.minutesByDay', history.days.length]]) {
        const chart = page.getByRole('img', {name: english[title], exact: true});
        await waitFor(() => chart.isVisible(), `the chart "${english[title]}"`);
        const figures = page.getByRole('table', {name: english[title], exact: true});
        const drawn = await figures.getByRole('rowheader').count();
        check(drawn === rows, `the table behind "${english[title]}" has ${drawn} rows, not ${rows}`);
    }
    const facts =
        page.getByRole('table', {name: english['teacher.history.factsByWeek'], exact: true});
    const heads = await facts.getByRole('columnheader').allTextContents();
    const cells = await facts.getByRole('cell').allTextContents();
    const want = history.practised.map((o) => String(last.known[o]));
    check(
        heads.slice(1).join() === history.practised.map((o) => english[`teacher.operation.${o}`]).join() &&
            cells.join() === want.join(),
        `the facts known by week read ${heads.join()} / ${cells.join()}, not ${want.join()}`);
    const classChart = page.getByRole('img', {name: /^The class: .* facts known by week$/});
    await waitFor(() => classChart.isVisible(), 'the class\'s chart of facts known by week');
    check(
        (await page.getByRole('table', {name: /^The class: .* facts known by week$/})
             .getByRole('rowheader').count()) === 1,
        'the class\'s chart has not one week behind it');

    // German by the chooser: the page's language, its headings, buttons and charts.
    const german = await catalog(origin, 'de');
    await page.getByLabel(english['language.label'], {exact: true}).selectOption('de');
    await page.getByRole('heading', {name: german['teacher.heading'], exact: true}).waitFor();
    check(
        (await page.evaluate(() => document.documentElement.lang)) === 'de',
        'the teacher\'s page in German is not lang="de"');
    await page.getByRole('button', {name: german['teacher.column.days'], exact: true}).waitFor();
    await page.getByRole('img', {name: german['teacher.history.factsByWeek'], exact: true}).waitFor();
    await page.getByRole('table', {name: german['teacher.report.byLesson'], exact: true}).waitFor();
    await runAxe(page, 'the teacher\'s page in German');
    await page.getByLabel(german['language.label'], {exact: true}).selectOption('en');
    await page.getByRole('heading', {name: english['teacher.heading'], exact: true}).waitFor();
}

// The teacher's cookie: a bookmark of the page opened in a new context that shares the
// browser's cookies stays signed in; a name too long is refused with its reason and the
// error goes with the next thing that works; Sign out ends the cookie for good.
async function teacherBookmark(browser, context, origin, token) {
    const state = await context.storageState();
    const cookie = state.cookies.find((c) => c.name === 'uxa_teacher');
    check(
        cookie && cookie.httpOnly && cookie.sameSite === 'Strict',
        `the teacher's cookie is ${JSON.stringify(cookie)}`);
    const other = await browser.newContext({storageState: state});
    const page = await other.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.clock.install();
    await page.goto(new URL('/teacher', origin).href);
    await page.getByRole('row', {name: new RegExp(`^${PUPIL}\\b`)}).waitFor();

    // Every 30 seconds the table is drawn again, keeping its order, the focus and a name
    // half typed.
    await page.getByRole('button', {name: 'Days', exact: true}).press('Enter');
    const typing = page.getByLabel('Name', {exact: true});
    await typing.fill('Half');
    const joined = await fetch(new URL('/api/pupils', origin), {
        method: 'POST',
        headers: {'Content-Type': 'application/json', Authorization: `Bearer ${token}`},
        body: JSON.stringify({name: LATECOMER}),
    });
    check(joined.status === 201, `adding ${LATECOMER} got ${joined.status}`);
    const late = page.getByRole('row', {name: new RegExp(`^${LATECOMER}\\b`)});
    await page.clock.runFor(29000);
    check(!(await late.isVisible()), 'the table was drawn again before 30 seconds');
    await page.clock.runFor(2000);
    await late.waitFor();
    check(
        (await page.locator('#class-table').getByRole('columnheader', {name: 'Days', exact: true})
             .getAttribute('aria-sort')) === 'ascending',
        'drawing the table again lost its order');
    check(
        (await typing.inputValue()) === 'Half' && (await isFocused(typing)),
        'drawing the table again lost the name half typed or its focus');
    const alert = page.locator('#error');  // an empty alert has no role to find it by
    const long = 'Abcdefghij'.repeat(4) + 'Klmno';
    const nameField = page.getByLabel('Name', {exact: true});
    await nameField.fill(long);
    check((await nameField.inputValue()) === long, 'a 45-letter name is cut as it is typed');
    await page.getByRole('button', {name: 'Add the pupil'}).click();
    await waitFor(
        async () => /1 to 40 letters/.test(await alert.textContent()), 'the long name refused');
    const names = await (await page.request.get(new URL('/api/pupils', origin).href)).json();
    check(
        !names.pupils.some((p) => p.name.startsWith('Abcdefghij')),
        'a name over 40 letters was added, cut');
    await page.getByRole('button', {name: PUPIL, exact: true}).click();
    await waitFor(async () => (await alert.textContent()) === '', 'the old error cleared');
    // A roster: previewed line by line, the class unchanged, then added.
    const countPupils = async () =>
        (await (await page.request.get(new URL('/api/pupils', origin).href)).json()).pupils.length;
    const before = await countPupils();
    await page.getByLabel(/^Names to add/).fill(`Quinn\n${PUPIL.toUpperCase()}\nRia,12\n`);
    await page.getByRole('button', {name: 'Preview the list'}).click();
    const preview = page.getByRole('table', {name: '1 to be added, 2 refused'});
    await preview.waitFor();
    const outcomes = (await preview.getByRole('row').allTextContents()).join(' | ');
    check(
        /already in the class/.test(outcomes) && /a PIN is empty or 4 digits/.test(outcomes),
        `the roster's preview reads ${outcomes}`);
    check((await countPupils()) === before, 'a preview changed the class');
    await page.getByRole('button', {name: 'Add the names previewed'}).click();
    await page.getByRole('row', {name: /^Quinn\b/}).waitFor();
    check((await countPupils()) === before + 1, 'the roster added more or less than Quinn');
    await runAxe(page, 'the teacher\'s page with a roster');

    await page.getByRole('button', {name: 'Sign out'}).click();
    await page.getByText('Not signed in').waitFor();
    await page.reload();
    await page.getByText('Not signed in').waitFor();
    check(
        !(await page.getByRole('row', {name: new RegExp(`^${PUPIL}\\b`)}).isVisible()),
        'the class shows after signing out');
    await other.close();
}

// A pupil whose record is deleted beside the server mid-lesson: the next answer is
// refused, and the page says so in words and goes back to the names. Then the record is a
// symbolic link to a file outside the folder: the class table's row says why in words and
// the grid names the pupil it left out, the rest served; the link is neither followed nor
// touched.
const LINKED = 'Otto';
async function unreadableRecord(browser, origin, token, classDir) {
    const asTeacher = {'Content-Type': 'application/json', Authorization: `Bearer ${token}`};
    const added = await fetch(new URL('/api/pupils', origin), {
        method: 'POST', headers: asTeacher, body: JSON.stringify({name: LINKED}),
    });
    check(added.status === 201, `adding ${LINKED} got ${added.status}`);
    const [line] = readRecord(path.join(classDir, 'class.csv')).filter((r) => r.name === LINKED);
    const record = path.join(classDir, 'records', `pupil-${line.id}.csv`);

    const words = await catalog(origin, 'en');
    const pupil = await browser.newContext({locale: 'en-GB'});
    const child = await pupil.newPage();
    await signInAs(child, new URL('/', origin).href, LINKED);
    await child.getByRole('heading', {name: words['choose.title']}).waitFor();
    await startLesson(child, words, []);
    fs.unlinkSync(record);
    await child.getByLabel(words['answer.label'], {exact: true}).fill('1');
    const refused = child.waitForResponse((r) => new URL(r.url()).pathname === '/api/answer');
    await child.keyboard.press('Enter');
    check((await refused).status() === 409, `the answer got ${(await refused).status()}, not 409`);
    await child.getByRole('heading', {name: words['signin.title']}).waitFor();
    const told = await child.locator('#error').textContent();
    check(told === words['error.recordChanged'], `the page says "${told}" of the record changed`);
    check(!fs.existsSync(record), 'an answer refused made the record again');
    await pupil.close();

    const outside = path.join(path.dirname(classDir), 'outside.csv');
    fs.writeFileSync(outside, 'not a record\n');
    fs.symlinkSync(outside, record);

    const context = await browser.newContext();
    const page = await context.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.goto(new URL(`/teacher?token=${token}`, origin).href);
    const row = page.getByRole('row', {name: new RegExp(`^${LINKED}\\b`)});
    await row.waitFor();
    const help = (await row.locator('td.help').textContent()).trim();
    const reason = `The record can't be read: ${record}: a symbolic link, not a file`;
    check(help === reason, `${LINKED}'s row reads "${help}", not "${reason}"`);
    const names = (await page.locator('#class-table').getByRole('rowheader').allTextContents())
                      .map((t) => t.trim());
    check(names[0] === LINKED, `${LINKED}, whose record can't be read, is not first: ${names}`);
    check(names.includes(PUPIL), `the rest of the class is not served: ${names}`);
    const note = page.locator('#grid-unread');
    await waitFor(async () => (await note.textContent()).includes(LINKED), 'the grid\'s note');
    check(
        (await note.textContent()).includes('a symbolic link, not a file'),
        `the grid's note reads "${await note.textContent()}"`);
    check(
        fs.readFileSync(outside, 'utf8') === 'not a record\n' && fs.lstatSync(record).isSymbolicLink(),
        'the link or the file it leads to was touched');
    await runAxe(page, 'the teacher\'s page with a record that can\'t be read');
    await context.close();
    fs.unlinkSync(record);
}

// ---- Print and export ----

// Pupils who join for the printouts, so that the class has at least 25: a name of 40
// letters, accents, and one a spreadsheet would take for a formula.
const PRINTED_CLASS = [
    'Abcdefghij Klmnopqrst Uvwxyzabcd Efghijk', 'Émile Dupont', 'Søren Ødegaard', '-Nia',
    'Ana', 'Björn', 'Chloé', 'Dario', 'Elif', 'Farah', 'Gabriel', 'Hana', 'Ivo', 'Jana',
    'Kofi', 'Lena', 'Malik', 'Noor', 'Oskar', 'Paula', 'Rafael', 'Sana',
];

// Three weeks of practice of addition facts up to yesterday, on school days, right first a
// share of the time; the same seed gives the same record.
function practiceRecord(header, seed, share) {
    let state = seed;
    const random = () => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
    const lines = [header];
    const midnight = new Date();
    midnight.setUTCHours(0, 0, 0, 0);
    for (let back = 21; back >= 1; back--) {
        const day = new Date(midnight.getTime() - back * 86400000);
        if (day.getUTCDay() === 0 || day.getUTCDay() === 6 || random() < 0.2) continue;
        for (let q = 0; q < 20; q++) {
            const a = 1 + Math.floor(random() * 10);
            const b = 1 + Math.floor(random() * 10);
            const right = random() < share;
            const time = new Date(day.getTime() + 10 * 3600000 + q * 7000).toISOString()
                             .replace(/\.\d+Z$/, 'Z');
            lines.push([time, 1 + Math.floor(q / 10), 1 + (q % 10), 1, 'addition', 2, 1, 0,
                        `${a} + ${b}`, a + b, right ? a + b : a + b + 1, right ? 'right' : 'wrong',
                        (1 + random() * 4).toFixed(1)].join(','));
        }
    }
    return `${lines.join('\n')}\n`;
}

// The number of pages of a PDF: its page objects.
const pdfPages = (pdf) => (pdf.toString('latin1').match(/\/Type\s*\/Page\b(?!s)/g) || []).length;

// The names of a ZIP archive's entries, from its central directory.
function zipNames(bytes) {
    const names = [];
    for (let at = bytes.indexOf('PK\x01\x02', 0, 'latin1'); at >= 0;
         at = bytes.indexOf('PK\x01\x02', at + 46, 'latin1')) {
        const length = bytes.readUInt16LE(at + 28);
        names.push(bytes.subarray(at + 46, at + 46 + length).toString('utf8'));
    }
    return names;
}

// The class report printed to A4 landscape on one page, the letters one a page in the
// language chosen, the class table as CSV and every record as a ZIP from the teacher's
// links, and the class worksheets two pupils a page with no seed on a child's sheet.
async function printAndExport(browser, teacherUrl, origin, token, classDir) {
    const roster = await fetch(new URL('/api/roster', origin), {
        method: 'POST',
        headers: {'Content-Type': 'application/json', Authorization: `Bearer ${token}`},
        body: JSON.stringify({text: PRINTED_CLASS.join('\n'), apply: true}),
    });
    const added = await roster.json();
    check(roster.status === 200 && added.added === PRINTED_CLASS.length,
          `the printed class's roster got ${roster.status}: ${JSON.stringify(added)}`);
    // Every pupil who joined but the last of each five has three weeks of record.
    const classLines = fs.readFileSync(path.join(classDir, 'class.csv'), 'utf8').split('\n');
    const ids = classLines.slice(1).filter((l) => l !== '').map((l) => l.split(',')[2]);
    const header = fs.readFileSync(path.join(classDir, 'records', `pupil-${ids[0]}.csv`), 'utf8')
                       .split('\n')[0];
    const joined = ids.slice(-PRINTED_CLASS.length);
    joined.forEach((id, i) => {
        if (i % 5 === 4) return;
        const share = 0.35 + (0.6 * ((i * 37) % 10)) / 10;
        fs.writeFileSync(path.join(classDir, 'records', `pupil-${id}.csv`),
                         practiceRecord(header, i + 1, share));
    });
    const pupils = ids.length;
    check(pupils >= 25, `the printed class has ${pupils} pupils`);

    const context = await browser.newContext({acceptDownloads: true});
    const page = await context.newPage();
    await page.setViewportSize({width: 1280, height: 800});
    await page.goto(teacherUrl);
    await page.getByRole('row', {name: new RegExp(`^${PRINTED_CLASS[4]}\\b`)}).waitFor();

    // The class report, from its link, on one page.
    const [report] = await Promise.all([
        context.waitForEvent('page'),
        page.getByRole('link', {name: 'Print the class report'}).click(),
    ]);
    await report.locator('body[data-ready]').waitFor();
    const words = await catalog(origin, 'en');
    const table = report.getByRole('table', {name: words['print.class.caption']});
    const rows = await table.getByRole('row').count();
    check(rows === pupils + 1, `the class report has ${rows - 1} rows for ${pupils} pupils`);
    const reasons = await table.locator('tbody tr td:nth-child(2)').allTextContents();
    const firstClear = reasons.findIndex((r) => r === '');
    check(firstClear > 0 && reasons.slice(firstClear).every((r) => r === ''),
          `the report's flagged pupils are not first: ${reasons.join(' | ')}`);
    check(reasons.includes(words['print.flag.never']), 'no pupil of the report has the reason ' +
          `"${words['print.flag.never']}": ${reasons.join(' | ')}`);
    const classChart = words['teacher.history.classByWeek'].replace(
        '{operation}', words['teacher.operation.addition']);
    check(await report.getByRole('img', {name: classChart}).isVisible(),
          `the class report has no chart "${classChart}"`);
    const reportPdf = await report.pdf({format: 'A4', landscape: true});
    const reportPages = pdfPages(reportPdf);
    check(reportPages === 1, `the class report of ${pupils} pupils prints on ${reportPages} pages`);
    await runAxe(report, 'the class report');
    await report.close();

    // A letter to each family, in German as chosen on the page: one page each.
    const letters = await context.newPage();
    await letters.goto(new URL('/print?view=letters', origin).href);
    await letters.locator('body[data-ready]').waitFor();
    await letters.getByLabel(words['language.label']).selectOption('de');
    await letters.locator('body[data-ready]').waitFor();
    const german = await catalog(origin, 'de');
    const titles = await letters.getByRole('heading', {level: 2}).allTextContents();
    const expected = classLines.slice(1).filter((l) => l !== '')
                         .map((l) => german['print.letter.title'].replace('{name}', l.split(',')[0]));
    check(titles.join('|') === expected.join('|'),
          `the letters' headings are ${titles.slice(0, 3).join(', ')}..., not the class's in German`);
    check((await letters.locator('html').getAttribute('lang')) === 'de', 'the letters are not in German');
    // Each pupil with a record has the chart of facts by week in the letter.
    const recorded = joined.filter((_, i) => i % 5 !== 4).length;
    const charts = await letters.getByRole('img', {name: german['teacher.history.factsByWeek']}).count();
    check(charts >= recorded, `${charts} letters chart the facts by week, of ${recorded} with records`);
    const next = await letters.getByRole('heading', {name: german['print.letter.next']}).count();
    check(next === pupils, `${next} letters say what to practise next, of ${pupils}`);
    const letterPages = pdfPages(await letters.pdf({format: 'A4'}));
    check(letterPages === pupils, `${pupils} letters print on ${letterPages} pages`);
    await runAxe(letters, 'the letters');
    await letters.close();

    // The class table as CSV and every record as a ZIP, from the teacher's links.
    const download = async (name) => {
        const [file] = await Promise.all([
            page.waitForEvent('download'), page.getByRole('link', {name}).click()]);
        return fs.readFileSync(await file.path());
    };
    const csv = (await download('Download the class table (CSV)')).toString('utf8');
    const csvLines = csv.split('\r\n').filter((l) => l !== '');
    check(csvLines.length === pupils + 1, `the CSV has ${csvLines.length} lines for ${pupils}`);
    check(csvLines.some((l) => l.startsWith(`${PRINTED_CLASS[0]},`)) &&
              csvLines.some((l) => l.startsWith("'-Nia,")),
          'the CSV lacks a name as stored, or a formula name without its apostrophe');
    const zip = await download('Download every record (ZIP)');
    const entries = zipNames(zip);
    const recordNames = ids.map((id) => `records/pupil-${id}.csv`);
    check(entries.join() === [...recordNames, 'records/index.csv'].join(),
          `the ZIP's entries are ${entries.join(', ')}`);

    // The class worksheets: two pupils a page, the keys after them, no seed on a child's
    // sheet and the seed in each key's footer.
    await page.getByLabel('Problems each').fill('20');
    await page.getByRole('button', {name: 'Make the class worksheets'}).click();
    const sheets = page.locator('#class-print-sheets');
    await sheets.locator('.key-pages').waitFor();
    const childText = (await sheets.locator('.child-sheet').allTextContents()).join('\n');
    check(!/seed|fluent|of 100/i.test(childText), 'a child\'s sheet shows its seed or facts known');
    const seeds = await sheets.locator('.key-sheet .sheet-seed').allTextContents();
    check(seeds.length === pupils && seeds.every((s) => /^Seed \d+$/.test(s)),
          `the keys' footers read ${seeds.slice(0, 3).join(', ')}`);
    const sheetPageCount = await sheets.locator('.sheet-page:not(.key-pages)').count();
    check(sheetPageCount === Math.ceil(pupils / 2),
          `${pupils} pupils' sheets take ${sheetPageCount} pages, not two a page`);
    await page.evaluate(() => {
        // As Print the class worksheets does, without the browser's dialog.
        useSheetPaper();
        for (const section of document.querySelectorAll('main > section')) {
            section.classList.toggle('print-now', section.id === 'class-print');
        }
        document.body.classList.add('printing');
    });
    const sheetPdfPages = pdfPages(await page.pdf({format: 'A4'}));
    check(sheetPdfPages < pupils,
          `${pupils} pupils' class worksheets print on ${sheetPdfPages} pages`);
    await context.close();
    return {pupils, reportPages, letterPages, sheetPdfPages};
}

// ---- The whole run ----

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'uxa-e2e-'));
    const classDir = path.join(work, 'class');
    const profile = path.join(work, 'chromium-profile');
    let server = null;
    let context = null;
    let browser = null;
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
                // A refused sign-in (a PIN tried within the second of a wrong one waits
                // that second) or the browser's own look for a favicon is no fault.
                const where = message.location().url || '';
                const waited = /status of 429/.test(message.text()) && where.endsWith('/api/login');
                if (message.type() === 'error' && !/status of 40[19]/.test(message.text()) &&
                    !waited && !where.endsWith('/favicon.ico')) {
                    troubles.push(`a console error: ${message.text()} (${where})`);
                }
            });
        });

        const {answers, operation, fluentNow, drawn} = await pupilVisit(context, urls.pupilUrl);
        check(drawn.length >= 20, `only ${drawn.length} questions drawn after an Enter`);
        const sorted = drawn.slice(0, 20).sort((a, b) => a - b);
        const median = sorted[Math.floor(sorted.length / 2)];

        const another = await fetch(new URL('/api/pupils', origin), {
            method: 'POST',
            headers: {'Content-Type': 'application/json', Authorization: `Bearer ${urls.token}`},
            body: JSON.stringify({name: CHILD}),
        });
        check(another.status === 201, `adding ${CHILD} got ${another.status}`);
        browser = await chromium.launch({executablePath, headless: true, args: CHROMIUM_FLAGS});
        const watched = (c) => {
            c.on('page', (page) => {
                page.on('pageerror', (error) => troubles.push(`a script error: ${error.message}`));
            });
            return c;
        };
        const newContext = browser.newContext.bind(browser);
        browser.newContext = async (options) => watched(await newContext(options));
        await germanDecimals(browser, urls.pupilUrl, await catalog(origin, 'de'));
        await fractionsAndDivision(browser, urls.pupilUrl, await catalog(origin, 'en'));
        await everyLanguage(browser, urls.pupilUrl, origin);
        await twoTabs(browser, urls.pupilUrl, await catalog(origin, 'en'), classDir);
        await sessionEnded(browser, urls.pupilUrl, origin, urls.token, await catalog(origin, 'en'));
        const record = checkRecord(classDir, answers);
        const newcomer = await fetch(new URL('/api/pupils', origin), {
            method: 'POST',
            headers: {'Content-Type': 'application/json', Authorization: `Bearer ${urls.token}`},
            body: JSON.stringify({name: NEWCOMER}),
        });
        check(newcomer.status === 201, `adding ${NEWCOMER} got ${newcomer.status}`);
        await teacherVisit(context, urls.teacherUrl, urls.token, record, operation, fluentNow);
        const directed = await directedPractice(browser, context, origin);
        await teacherBookmark(browser, context, origin, urls.token);
        await unreadableRecord(browser, origin, urls.token, classDir);
        const printed =
            await printAndExport(browser, urls.teacherUrl, origin, urls.token, classDir);
        check(troubles.length === 0, troubles.join('\n'));
        console.log(
            `e2e: passed: ${answers.length} answers sent and recorded, both pages ` +
            `free of axe-core violations, ${screensChecked} screens of the ` +
            `pupils' page in 4 languages at ${WIDTHS.join(', ')} pixels; from Enter to the ` +
            `next question drawn ${median.toFixed(1)} ms (median of ${sorted.length}); the ` +
            `class table ${tableWidths.join(' and ')} pixels; ${directed} facts of 5 set ` +
            `on the teacher's page and practised; a class of ${printed.pupils}: ` +
            `its report on ${printed.reportPages} A4 page, its letters on ` +
            `${printed.letterPages}, its worksheets on ${printed.sheetPdfPages}`);
    } finally {
        clearTimeout(watchdog);
        if (context) await context.close().catch(() => {});
        if (browser) await browser.close().catch(() => {});
        await stopServer(server);
        fs.rmSync(work, {recursive: true, force: true});
    }
}

main().then(() => process.exit(0), (error) => {
    console.error(`e2e: FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    process.exit(1);
});
