// The pupil's page: sign in by name (and PIN), choose practice, a lesson or a review, then
// play the session the server steps through. The server's events are data; every word the
// child reads comes from the catalog of the page's language (/i18n/LANG.json).
'use strict';

// ---- Numbers as the language writes them ----

// A decimal from its digits and places, with the language's separator and no grouping.
function decimalText(digits, places) {
    const negative = String(digits).startsWith('-');
    let shown = String(digits).replace('-', '').padStart(places + 1, '0');
    if (places > 0) {
        shown = `${shown.slice(0, shown.length - places)}${t('number.decimal')}${
            shown.slice(shown.length - places)}`;
    }
    return (negative ? '\u2212' : '') + shown;
}

function wholeText(value) {
    return value < 0 ? `\u2212${-value}` : String(value);
}

// A number of the API ({whole}, {numerator, denominator}, {digits, places}) as text; a
// fraction above one as a mixed number, as the child types it.
function numberText(number, mixed = true) {
    if (number.digits !== undefined) return decimalText(number.digits, number.places);
    if (number.whole !== undefined) return wholeText(number.whole);
    const {numerator, denominator} = number;
    if (denominator === 1 && mixed) return wholeText(numerator);
    const size = Math.abs(numerator);
    const sign = numerator < 0 ? '\u2212' : '';
    if (size > denominator && mixed) {
        return `${sign}${Math.floor(size / denominator)} ${size % denominator}/${denominator}`;
    }
    return `${sign}${size}/${denominator}`;
}

// ---- Maths as maths: MathML for what has a fraction, text for the rest ----

const MATHML = 'http://www.w3.org/1998/Math/MathML';

function math(tag, ...children) {
    const element = document.createElementNS(MATHML, tag);
    for (const child of children) {
        element.append(typeof child === 'string' ? document.createTextNode(child) : child);
    }
    return element;
}

// A fraction as the child reads it; a hint's (mixed false) keeps its top above its bottom.
function numberMath(number, mixed = true) {
    if (number.numerator === undefined || number.denominator === 1 && mixed) {
        return math('mn', numberText(number));
    }
    const {numerator, denominator} = number;
    const size = Math.abs(numerator);
    const parts = [];
    const split = mixed && size > denominator;
    if (numerator < 0) parts.push(math('mo', '\u2212'));
    if (split) parts.push(math('mn', String(Math.floor(size / denominator))));
    const top = split ? size % denominator : size;
    parts.push(math('mfrac', math('mn', String(top)), math('mn', String(denominator))));
    return parts.length === 1 ? parts[0] : math('mrow', ...parts);
}

function sign(operation) {
    return t(`sign.${operation}`);
}

// An expression (see the API's hint tree) as MathML and as text; the problem's operands
// are mixed numbers, a hint's fractions stay as the step wrote them.
function termMath(term, mixed = false) {
    if (term.parts) {
        const row = math('mrow');
        term.parts.forEach((part, i) => {
            if (i > 0) {
                const operation = term.operations[i - 1];
                if (operation.sign !== 'beside') row.append(math('mo', sign(operation.operation)));
            }
            row.append(termMath(part, mixed));
        });
        return row;
    }
    if (term.brackets) return math('mrow', math('mo', '('), termMath(term.brackets), math('mo', ')'));
    if (term.top) return math('mfrac', termMath(term.top), termMath(term.bottom));
    return numberMath(term, mixed || term.problem);
}

function termText(term, mixed = false) {
    if (term.parts) {
        return term.parts
            .map((part, i) => {
                const shown = termText(part, mixed);
                if (i === 0) return shown;
                const operation = term.operations[i - 1];
                return operation.sign === 'beside' ? shown : ` ${sign(operation.operation)} ${shown}`;
            })
            .join('');
    }
    if (term.brackets) return `(${termText(term.brackets)})`;
    if (term.top) {
        const top = term.top.parts ? `(${termText(term.top)})` : termText(term.top);
        const bottom = term.bottom.parts ? `(${termText(term.bottom)})` : termText(term.bottom);
        return `${top}/${bottom}`;
    }
    return numberText(term, mixed || term.problem);
}

function hasBar(term) {
    if (term.parts) return term.parts.some(hasBar);
    if (term.brackets) return hasBar(term.brackets);
    if (term.top) return true;
    return term.numerator !== undefined && term.denominator !== 1;
}

// Fills element with the expression: MathML shown, its text as the accessible name.
function showTerm(element, term, prefix = '') {
    const text = prefix + termText(term);
    element.replaceChildren();
    if (!hasBar(term)) {
        element.textContent = text;
        return text;
    }
    const shown = math('math');
    shown.setAttribute('aria-hidden', 'true');
    if (prefix) shown.append(math('mo', prefix.trim()));
    shown.append(termMath(term));
    const spoken = document.createElement('span');
    spoken.className = 'sr-only';
    spoken.textContent = text;
    element.append(spoken, shown);
    return text;
}

// A question's problem as the hint tree writes one: its operands and operations.
function problemTerm(event) {
    return {
        parts: event.operands.map((operand) => ({...operand, problem: true})),
        operations: event.operands.slice(1).map(() => ({operation: event.operation, sign: 'spaced'})),
    };
}

// ---- Pictures that teach: drawn from the operands, never showing the answer ----

const SVG = 'http://www.w3.org/2000/svg';
const DOT = 18;  // the grid of one dot, in the picture's units
const PICTURE_SCALE = 1.6;  // pixels a unit, where the screen is wide enough

function svg(tag, attributes = {}, ...children) {
    const element = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, String(value));
    element.append(...children);
    return element;
}

function picture(width, height, name, ...children) {
    return svg('svg', {
        viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-label': name, class: 'drawing',
        width: width * PICTURE_SCALE, height: height * PICTURE_SCALE,
    }, ...children);
}

// Dots in frames of ten (two rows of five): the first number's dots, then the second's in
// another colour; taken-away dots crossed out. Where the sum or difference crosses a ten,
// the dots of the second number that fill the first's frame (or that are taken away to
// reach the ten) are ringed: the pair that makes ten.
function tenFrames(a, b, operation) {
    const adding = operation === 'addition';
    const total = adding ? a + b : a;
    const frames = Math.max(1, Math.ceil(total / 10));
    // The ten crossed: the end of a's frame when adding, its start when taking away.
    const ten = adding ? Math.ceil(a / 10) * 10 : Math.floor(a / 10) * 10;
    const paired = a % 10 !== 0 && (adding ? a + b >= ten : a - b < ten);
    const shapes = [];
    for (let frame = 0; frame < frames; frame++) {
        const x0 = frame * (5 * DOT + DOT);
        shapes.push(svg('rect', {x: x0 + 1, y: 1, width: 5 * DOT, height: 2 * DOT, class: 'frame'}));
        for (let cell = 0; cell < 10; cell++) {
            const index = frame * 10 + cell;
            const cx = x0 + 1 + (cell % 5) * DOT + DOT / 2;
            const cy = 1 + Math.floor(cell / 5) * DOT + DOT / 2;
            if (index >= total) continue;
            const second = adding ? index >= a : index >= a - b;
            shapes.push(svg('circle', {cx, cy, r: DOT / 2 - 3, class: second ? 'dot two' : 'dot'}));
            if (paired && second && (adding ? index < ten : index >= ten)) {
                shapes.push(svg('circle', {cx, cy, r: DOT / 2 - 1, class: 'ring'}));
            }
            if (!adding && second) {
                shapes.push(svg('line', {
                    x1: cx - 6, y1: cy - 6, x2: cx + 6, y2: cy + 6, class: 'cross'
                }));
            }
        }
    }
    const said = [t(`picture.tenFrames.${operation}`, {a, b})];
    if (paired) said.push(t(`picture.tenFrames.pair.${operation}`));
    return picture(frames * 6 * DOT, 2 * DOT + 2, said.join(' '), ...shapes);
}

function dotArray(rows, columns) {
    const shapes = [];
    for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
            shapes.push(svg('circle', {
                cx: column * DOT + DOT / 2, cy: row * DOT + DOT / 2, r: DOT / 2 - 3, class: 'dot'
            }));
        }
    }
    return picture(columns * DOT, rows * DOT, t('picture.array', {rows, columns}), ...shapes);
}

// The numbers of a hint step written as fractions over one divisor added, as a split
// division writes them (a / b = shared / b + rest / b); null for any other step.
function sharedAndRest(step) {
    const parts = step.expression.parts;
    if (!parts || parts.length !== 2 || step.expression.operations[0].operation !== 'addition' ||
        !parts.every((part) => part.top && part.top.whole !== undefined)) {
        return null;
    }
    return {shared: parts[0].top.whole, rest: parts[1].top.whole};
}

// Without a split the dots to share above and the empty groups below; with the hint's
// split each group holds its share, the rest of the dots set apart in a box of their own.
function equalGroups(a, b, hint) {
    const steps = hint ? hint.steps : [];
    const split = steps.map(sharedAndRest).find((found) => found && found.shared + found.rest === a);
    if (!split) return emptyGroups(a, b);
    const each = split.shared / b;
    const perRow = 10;
    const rowsEach = Math.max(1, Math.ceil(each / perRow));
    const groupHeight = rowsEach * DOT + 8;
    // A box as wide as its dots' longest row, one dot's width at least.
    const boxWidth = (dots) => Math.max(1, Math.min(dots, perRow)) * DOT + 8;
    const shapes = [];
    const dotAt = (x, y) => svg('circle', {cx: x + DOT / 2, cy: y + DOT / 2, r: DOT / 2 - 3, class: 'dot'});
    for (let group = 0; group < b; group++) {
        const y0 = group * (groupHeight + 6);
        shapes.push(svg('rect', {
            x: 1, y: y0 + 1, width: boxWidth(each), height: groupHeight, rx: 10, class: 'group'
        }));
        for (let i = 0; i < each; i++) {
            shapes.push(dotAt(5 + (i % perRow) * DOT, y0 + 5 + Math.floor(i / perRow) * DOT));
        }
    }
    let height = b * (groupHeight + 6);
    const said = [t('picture.groups.shared', {a, shared: split.shared, b})];
    if (split.rest > 0) {
        const restHeight = Math.ceil(split.rest / perRow) * DOT + 8;
        shapes.push(svg('rect', {
            x: 1, y: height + 1, width: boxWidth(split.rest), height: restHeight, rx: 10, class: 'apart'
        }));
        for (let i = 0; i < split.rest; i++) {
            shapes.push(dotAt(5 + (i % perRow) * DOT, height + 5 + Math.floor(i / perRow) * DOT));
        }
        height += restHeight + 2;
        said.push(t('picture.groups.apart'));
    }
    return picture(Math.max(boxWidth(each), boxWidth(split.rest)) + 2, height, said.join(' '), ...shapes);
}

function emptyGroups(a, b) {
    const perRow = 10;
    const rows = Math.ceil(a / perRow);
    const shapes = [];
    for (let i = 0; i < a; i++) {
        shapes.push(svg('circle', {
            cx: (i % perRow) * DOT + DOT / 2, cy: Math.floor(i / perRow) * DOT + DOT / 2,
            r: DOT / 2 - 3, class: 'dot'
        }));
    }
    const across = Math.min(b, 5);
    const size = 2 * DOT;
    for (let group = 0; group < b; group++) {
        shapes.push(svg('circle', {
            cx: (group % across) * (size + 6) + size / 2,
            cy: rows * DOT + 8 + Math.floor(group / across) * (size + 6) + size / 2, r: size / 2 - 1,
            class: 'group'
        }));
    }
    const height = rows * DOT + 8 + Math.ceil(b / across) * (size + 6);
    return picture(Math.max(perRow * DOT, across * (size + 6)), height, t('picture.groups', {a, b}),
                   ...shapes);
}

function lcm(a, b) {
    let x = a;
    let y = b;
    while (y) [x, y] = [y, x % y];
    return (a / x) * b;
}

// A bar for each fraction, each cut into the common denominator's parts.
function fractionBars(fractions) {
    const parts = fractions.reduce((common, f) => lcm(common, f.denominator), 1);
    const width = 12 * 20;
    const height = 28;
    const shapes = [];
    const names = [t('picture.bars', {parts})];
    fractions.forEach((fraction, row) => {
        const shaded = (fraction.numerator * parts) / fraction.denominator;
        names.push(t('picture.bar', {n: row + 1, shaded, parts}));
        for (let part = 0; part < parts; part++) {
            shapes.push(svg('rect', {
                x: 1 + (part * width) / parts, y: 1 + row * (height + 8), width: width / parts,
                height, class: part < shaded ? 'part shaded' : 'part'
            }));
        }
    });
    return picture(width + 2, fractions.length * (height + 8), names.join(' '), ...shapes);
}

// A chain of whole numbers added and taken away as signed values (8 + 20 - 1 as 8, 20,
// -1); null for an expression of any other shape.
function signedChain(term) {
    if (!term.parts || !term.parts.every((part) => part.whole !== undefined)) return null;
    if (!term.operations.every((o) => o.operation === 'addition' || o.operation === 'subtraction')) {
        return null;
    }
    return term.parts.map((part, i) =>
        i > 0 && term.operations[i - 1].operation === 'subtraction' ? -part.whole : part.whole);
}

// The numbers the hint splits at its coarsest place, each place's first step being its
// split; a place whose step ends in rests carried from finer places is passed over, as
// their order no longer follows the problem's. Null when the hint splits nothing.
function roundedChain(hint) {
    if (!hint || hint.layout !== 'rounded') return null;
    let chosen = null;
    const seen = new Set();
    for (const step of hint.steps) {
        if (seen.has(step.place)) continue;
        seen.add(step.place);
        const chain = signedChain(step.expression);
        if (chain && !step.carried && (!chosen || step.place > chosen.place)) {
            chosen = {place: step.place, chain};
        }
    }
    return chosen && chosen.chain;
}

// A line from the first number with the hint's jumps: the parts its rounding splits the
// second number into (the nearest ten or hundred, then back or on by the rest), or the
// whole second number before the hint is shown. The place it lands on is left to count.
function numberLine(a, b, operation, hint) {
    const chain = roundedChain(hint) || [a, operation === 'addition' ? b : -b];
    // The first number's own parts add up to it: the line starts there.
    let start = chain[0];
    let first = 1;
    for (let sum = chain[0], i = 1; i < chain.length && sum !== a; i++) {
        sum += chain[i];
        if (sum === a) [start, first] = [a, i + 1];
    }
    const jumps = chain.slice(first).filter((jump) => jump !== 0);
    const stops = [start];
    for (const jump of jumps) stops.push(stops[stops.length - 1] + jump);
    const low = Math.min(...stops);
    const high = Math.max(...stops);
    const width = 300;
    const x = (value) => 20 + ((value - low) * (width - 40)) / Math.max(1, high - low);
    const shapes = [svg('line', {x1: 10, y1: 70, x2: width - 10, y2: 70, class: 'axis'})];
    shapes.push(svg('line', {x1: x(start), y1: 62, x2: x(start), y2: 78, class: 'axis'}));
    shapes.push(svg('text', {x: x(start), y: 94, class: 'label'}, wholeText(start)));
    const said = [];
    jumps.forEach((jump, i) => {
        const from = x(stops[i]);
        const to = x(stops[i + 1]);
        const lift = Math.max(15, 45 - 10 * i);
        shapes.push(svg('path', {
            d: `M ${from} 68 Q ${(from + to) / 2} ${68 - lift} ${to} 68`, class: 'jump'
        }));
        const words = `${jump > 0 ? '+' : '\u2212'}${Math.abs(jump)}`;
        said.push(words);
        shapes.push(svg('text', {x: (from + to) / 2, y: 68 - lift / 2 - 6, class: 'label'}, words));
    });
    shapes.push(svg('circle', {cx: x(stops[stops.length - 1]), cy: 70, r: 5, class: 'dot two'}));
    const jumpsSaid = new Intl.ListFormat(language, {type: 'conjunction'}).format(said);
    return picture(width, 100, t('picture.numberLine', {a: wholeText(start), jumps: jumpsSaid}), ...shapes);
}

const PLACES = ['hundreds', 'tens', 'ones', 'tenths', 'hundredths', 'thousandths'];

// A chart of places, ones to thousandths, with each number's digits under their places.
function placeChart(decimals) {
    const wholeDigits = Math.max(...decimals.map((d) => {
        const text = String(d.digits).replace('-', '').padStart(d.places + 1, '0');
        return text.length - d.places;
    }));
    const places = Math.max(...decimals.map((d) => d.places));
    const columns = PLACES.slice(3 - wholeDigits, 3 + places);
    const cell = 44;
    const shapes = [];
    const said = [t('picture.places', {
        columns: new Intl.ListFormat(language, {type: 'conjunction'}).format(columns.map((c) => t(`place.${c}`))),
    })];
    columns.forEach((column, i) => {
        shapes.push(svg('rect', {x: 1 + i * cell, y: 1, width: cell, height: 24, class: 'part shaded'}));
        shapes.push(svg('text', {x: 1 + i * cell + cell / 2, y: 18, class: 'small'},
                        t(`place.short.${column}`)));
    });
    decimals.forEach((decimal, row) => {
        const text = String(decimal.digits).replace('-', '').padStart(decimal.places + 1, '0');
        const whole = text.slice(0, text.length - decimal.places).padStart(wholeDigits, ' ');
        const parts = (whole + text.slice(text.length - decimal.places)).padEnd(columns.length, ' ');
        const digits = [];
        columns.forEach((column, i) => {
            const digit = parts[i];
            const y = 25 + row * cell;
            shapes.push(svg('rect', {x: 1 + i * cell, y, width: cell, height: cell, class: 'part'}));
            if (digit !== ' ') {
                shapes.push(svg('text', {x: 1 + i * cell + cell / 2, y: y + cell * 0.68, class: 'digit'}, digit));
                digits.push(`${t(`place.${column}`)} ${digit}`);
            }
        });
        said.push(t('picture.placeRow', {n: row + 1, digits: digits.join(', ')}));
    });
    // The point between the ones and the tenths.
    const point = 1 + wholeDigits * cell;
    shapes.push(svg('line', {x1: point, y1: 1, x2: point, y2: 25 + decimals.length * cell, class: 'point'}));
    return picture(columns.length * cell + 2, 26 + decimals.length * cell, said.join(' '), ...shapes);
}

// The picture of a question, or null where none teaches its step.
function pictureOf(event) {
    if (event.operands.length !== 2) return null;
    const [a, b] = event.operands;
    const op = event.operation;
    if (event.kind === 'whole') {
        const [x, y] = [a.whole, b.whole];
        const result = op === 'addition' ? x + y : x - y;
        if ((op === 'addition' || op === 'subtraction') && x >= 0 && y >= 0 && result >= 0 &&
            Math.max(x, y, result) <= 20) {
            return tenFrames(x, y, op);
        }
        if ((op === 'addition' || op === 'subtraction') && x >= 0 && y >= 0 && result >= 0 &&
            Math.max(x, y, result) <= 1000) {
            return numberLine(x, y, op, event.hint);
        }
        if (op === 'multiplication' && x >= 1 && x <= 10 && y >= 1 && y <= 10) return dotArray(x, y);
        if (op === 'division' && x >= 0 && x <= 100 && y >= 1 && y <= 10) return equalGroups(x, y, event.hint);
        return null;
    }
    if (event.kind === 'decimals' && (op === 'addition' || op === 'subtraction')) {
        const fits = [a, b].every((d) => d.digits !== undefined && !String(d.digits).startsWith('-') &&
                                         d.places <= 3 && Number(d.digits) < 1000 * 10 ** d.places);
        if (fits) return placeChart([a, b]);
    }
    if (event.kind === 'fractions' && (op === 'addition' || op === 'subtraction')) {
        const proper = [a, b].every((f) => f.denominator !== undefined && f.denominator <= 12 &&
                                           f.numerator >= 0 && f.numerator < f.denominator);
        if (proper) return fractionBars([a, b]);
    }
    return null;
}

// ---- Read aloud ----

function spokenNumber(number, mixed = true) {
    if (number.numerator === undefined || number.denominator === 1 && mixed) {
        return numberText(number).replace('\u2212', `${t('say.subtraction')} `);
    }
    const size = Math.abs(number.numerator);
    const minus = number.numerator < 0 ? `${t('say.subtraction')} ` : '';
    if (mixed && size > number.denominator) {
        const fraction = fractionSpoken(size % number.denominator, number.denominator);
        return minus + t('say.mixed', {whole: Math.floor(size / number.denominator), fraction});
    }
    return minus + fractionSpoken(size, number.denominator);
}

// "3 quarters" for a denominator up to 10, "5 over 12" past it.
function fractionSpoken(top, bottom) {
    if (bottom >= 2 && bottom <= 10) return tPlural(`say.part.${bottom}`, top);
    return t('say.fraction', {top, bottom});
}

function termSpoken(term, mixed = false) {
    if (term.parts) {
        return term.parts
            .map((part, i) => {
                const said = termSpoken(part, mixed);
                if (i === 0) return said;
                const operation = term.operations[i - 1].operation;
                return `${t(`say.${operation === 'equals' ? 'equals' : operation}`)} ${said}`;
            })
            .join(' ');
    }
    if (term.brackets) return termSpoken(term.brackets);
    if (term.top) return t('say.fraction', {top: termSpoken(term.top), bottom: termSpoken(term.bottom)});
    return spokenNumber(term, mixed || term.problem);
}

function speak(text) {
    if (!window.speechSynthesis || typeof SpeechSynthesisUtterance === 'undefined') return;
    window.speechSynthesis.cancel();
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = language;
    window.speechSynthesis.speak(utterance);
}

let questionShown = null;  // the question event on the page
let stepId;                // the id of the step shown, which every input for it names

// The question, and the hint's steps when they are shown, in words.
function readQuestion() {
    if (!questionShown) return;
    const said = [t('say.question', {problem: termSpoken(problemTerm(questionShown))})];
    if (!$('hint-box').hidden) {
        for (const step of questionShown.hint ? questionShown.hint.steps : []) {
            said.push(`${t('say.equals')} ${termSpoken(step.expression)}.`);
        }
    }
    speak(said.join(' '));
}

// Opens the help; a question posed without hints asks the server for the hint's steps.
async function showHelp() {
    $('hint-box').hidden = false;
    $('help').setAttribute('aria-expanded', 'true');
    const event = questionShown;
    if (!event || (event.hint && event.hint.steps.length > 0) || event.helped) return;
    event.helped = true;
    try {
        const {hint} = await api('POST', '/api/help', withStep({}));
        if (questionShown !== event || hint.steps.length === 0) return;
        event.hint = hint;
        showHintSteps(event, hint);
        drawPicture(event);
        $('help-words').textContent = '';
    } catch (error) {
        if (answeredElsewhere(error)) {
            await resume();
        } else if (error.status === 401) {
            await signInAgain();
        } else {
            showError(refusal(error, '/api/help'));
        }
    }
}

// ---- Sending ----

async function api(method, path, body) {
    return (await send(method, path, body)).json();
}

// The server's words when the record changed beside it: the session ended unrecorded, and
// the cookie with it.
const RECORD_CHANGED = 'the record changed; please sign in again';

// The server's refusal of an input for a step the session has left: another tab of the
// pupil answered it.
const ANSWERED = 'that question was already answered';

function answeredElsewhere(error) {
    return error.status === 409 && error.message === ANSWERED;
}

// The child's words for a refusal of the server.
function refusal(error, path) {
    if (error.status === 0) return t('error.unreachable');
    if (path === '/api/login' && error.status === 401) return t('signin.wrongPin');
    if (error.status === 401) return t('signin.again');
    if (error.status === 429) return t('signin.locked');
    if (error.status === 409 && error.message === RECORD_CHANGED) return t('error.recordChanged');
    if (error.status === 409 && path === '/api/answer') return t('error.elsewhere');
    return t('error.other');
}

const SECTIONS = ['signin', 'choose', 'lesson-settings', 'session', 'round-end', 'session-end'];

function showSection(id) {
    for (const section of SECTIONS) $(section).hidden = section !== id;
}

let me = null;  // {name, due} of the pupil signed in
let rules = null;

// ---- Signing in ----

let chosenName = null;
let pupils = [];

// The names to sign in with, and nothing left on the page of the pupil before.
async function showNames() {
    forgetPupil();
    showSection('signin');
    $('pin-form').hidden = true;
    try {
        pupils = (await api('GET', '/api/pupils')).pupils;
    } catch (error) {
        showError(refusal(error, '/api/pupils'));
        return;
    }
    $('no-pupils').hidden = pupils.length > 0;
    $('find-line').hidden = pupils.length === 0;
    $('find').value = '';
    listNames();
}

// Empties whatever showed the last pupil: their name, question, messages and summary.
function forgetPupil() {
    me = null;
    chosenName = null;
    heldStep = null;
    questionShown = null;
    stepId = undefined;
    $('who').textContent = '';
    $('who').hidden = true;
    $('review-due').textContent = '';
    $('round-line').textContent = '';
    $('fluency').hidden = true;
    $('question-number').textContent = '';
    $('problem').replaceChildren();
    $('picture').replaceChildren();
    $('help-words').textContent = '';
    $('hints-list').replaceChildren();
    $('hint-box').hidden = true;
    $('messages').replaceChildren();
    $('answer-how').textContent = '';
    $('answer-boxes').replaceChildren();
    $('answer-check').textContent = '';
    $('round-end-words').replaceChildren();
    $('session-end-words').replaceChildren();
    $('pin').value = '';
}

// The session ended (signed out, idle too long, or changed by the teacher): back to the
// names, saying so.
async function signInAgain() {
    await showNames();
    showError(t('signin.again'));
}

// The names in the language's order, those that start with what is typed in Find.
function listNames() {
    const collator = new Intl.Collator(language, {sensitivity: 'base'});
    const typed = $('find').value.trim();
    const shown = pupils
        .filter((pupil) => collator.compare(pupil.name.slice(0, typed.length), typed) === 0)
        .sort((a, b) => collator.compare(a.name, b.name));
    $('no-match').hidden = shown.length > 0 || pupils.length === 0;
    const list = $('names');
    list.replaceChildren();
    for (const pupil of shown) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'name';
        button.textContent = pupil.name;
        button.setAttribute('aria-pressed', String(pupil.name === chosenName));
        button.addEventListener('click', () => choosePupil(pupil, button));
        const item = document.createElement('li');
        item.append(button);
        list.append(item);
    }
}

function choosePupil(pupil, button) {
    showError('');
    for (const other of $('names').querySelectorAll('button')) {
        other.setAttribute('aria-pressed', String(other === button));
    }
    chosenName = pupil.name;
    if (!pupil.pin) {
        $('pin-form').hidden = true;
        signIn(pupil.name, '');
        return;
    }
    $('pin-for').textContent = t('signin.pin', {name: pupil.name});
    $('pin').value = '';
    $('pin-form').hidden = false;
    $('pin').focus();
}

let signingIn = false;  // one sign-in at a time: a second Enter waits for the first

// A PIN tried within the second of a wrong one for the same pupil is told to wait that
// second: it is sent once more after it.
async function login(name, pin) {
    const body = pin ? {name, pin} : {name};
    try {
        return await api('POST', '/api/login', body);
    } catch (error) {
        if (error.status !== 429 || error.retryAfter !== 1) throw error;
        await new Promise((resolve) => setTimeout(resolve, 1000));
        return api('POST', '/api/login', body);
    }
}

async function signIn(name, pin) {
    if (signingIn) return;
    signingIn = true;
    try {
        await login(name, pin);
    } catch (error) {
        showError(refusal(error, '/api/login'));
        if (!$('pin-form').hidden) {
            $('pin').value = '';
            $('pin').focus();
        }
        return;
    } finally {
        signingIn = false;
    }
    $('pin').value = '';
    await showChoices();
}

// ---- Choosing what to do ----

async function showChoices(keepMessage) {
    try {
        me = await api('GET', '/api/me');
    } catch (error) {
        if (error.status === 401) {
            // Nobody signed in on this browser is no news; a cookie that ended is.
            if (error.message === 'sign in first') {
                await showNames();
            } else {
                await signInAgain();
            }
        } else {
            showError(refusal(error, '/api/me'));
        }
        return;
    }
    if (!keepMessage) showError('');
    showChosen();
    showSection('choose');
    $('practise').focus();
}

// The words that name the pupil and what is due.
function showChosen() {
    if (!me) return;
    $('who').textContent = t('signin.hello', {name: me.name});
    $('who').hidden = false;
    const due = Number(me.due) || 0;
    $('review-due').textContent = due > 0 ? t('choose.reviewDue', {n: due}) : '';
    $('review').disabled = due === 0;
}

async function signOut() {
    try {
        await api('POST', '/api/logout', {});
    } catch (error) {
        // Ended already: signed out all the same.
        if (error.status !== 401) showError(refusal(error, '/api/logout'));
    }
    await showNames();
}

// ---- The lesson's settings ----

let lessonChoices = null;

function fillSelect(select, options) {
    const kept = select.value;
    select.replaceChildren();
    for (const [value, text] of options) {
        const option = document.createElement('option');
        option.value = String(value);
        option.textContent = text;
        select.append(option);
    }
    if (options.some(([value]) => String(value) === kept)) select.value = kept;
}

function range(min, max) {
    return Array.from({length: max - min + 1}, (unused, i) => min + i);
}

// The choices in the child's words; the sizes and places follow the kind of numbers.
function fillLessonForm() {
    if (!lessonChoices) return;
    fillSelect($('numbers'), lessonChoices.numbers.map((k) => [k.name, t(`kind.${k.name}`)]));
    fillSelect($('type'), lessonChoices.types.map((type) => [type, t(`type.${type}`)]));
    const terms = lessonChoices.terms;
    fillSelect(
        $('terms'),
        range(terms.min, Math.min(terms.max, terms.min + 1)).map((n) => [n, t('lesson.termsChoice', {n})]));
    const hints = lessonChoices.hints;
    fillSelect(
        $('hints'),
        range(hints.min, hints.max).map((mode) => [mode, t(`hints.${hints.names[mode - hints.min]}`)]));
    if (!$('hints').dataset.set) {
        $('hints').value = String(hints.usual);
        $('hints').dataset.set = 'yes';
    }
    followKind();
}

function followKind() {
    const kind = lessonChoices.numbers.find((k) => k.name === $('numbers').value);
    fillSelect($('size'), kind.sizes.map((size) => [
        size.level,
        size.parts ? t('lesson.size.parts', {n: size.parts}) : t('lesson.size.upTo', {n: size.upTo}),
    ]));
    $('places-line').hidden = !kind.places;
    $('places').disabled = !kind.places;
    if (kind.places) {
        fillSelect($('places'), range(kind.places.min, kind.places.max).map((n) => [n, String(n)]));
    }
}

async function showLessonSettings() {
    showError('');
    if (!lessonChoices) {
        try {
            lessonChoices = await api('GET', '/api/lesson');
        } catch (error) {
            showError(refusal(error, '/api/lesson'));
            return;
        }
    }
    fillLessonForm();
    showSection('lesson-settings');
    $('numbers').focus();
}

function startLesson(event) {
    event.preventDefault();
    const settings = {
        numbers: $('numbers').value,
        type: $('type').value,
        terms: Number($('terms').value),
        level: Number($('size').value),
        hints: Number($('hints').value),
    };
    if (!$('places').disabled) settings.places = Number($('places').value);
    start('/api/lesson', settings);
}

// ---- The answer's boxes ----

let form = {type: 'whole'};  // the answer form of the question shown
let typedInto = null;        // the box the pad types into

// The boxes of each form: [id, label key, inputmode, css class].
function boxesOf(answerForm) {
    switch (answerForm.type) {
        case 'quotientRemainder':
            return [['answer', 'answer.label', 'numeric'], ['remainder', 'answer.remainder', 'numeric']];
        case 'fraction':
            return [['top', 'answer.top', 'numeric'], ['bottom', 'answer.bottom', 'numeric']];
        case 'mixedNumber':
            return [
                ['whole-part', 'answer.wholePart', 'numeric'], ['top', 'answer.top', 'numeric'],
                ['bottom', 'answer.bottom', 'numeric']
            ];
        case 'decimal':
            return [['answer', 'answer.label', answerForm.places > 0 ? 'decimal' : 'numeric']];
        default:
            return [['answer', 'answer.label', 'numeric']];
    }
}

// How to type the answer, in words with an example.
function howToType(answerForm) {
    switch (answerForm.type) {
        case 'quotientRemainder':
            return t('answer.remainder.how');
        case 'fraction':
            return t('answer.fraction.how');
        case 'mixedNumber':
            return t('answer.mixed.how');
        case 'decimal':
            if (answerForm.places > 0) {
                const example = decimalText('3'.padEnd(answerForm.places + 1, '5'), answerForm.places);
                return tPlural('answer.decimal.how', answerForm.places, {places: answerForm.places, example});
            }
            return t('answer.whole.how', {example: 12});
        default:
            return t('answer.whole.how', {example: 12});
    }
}

function makeBox(id, label, mode) {
    const wrap = document.createElement('p');
    wrap.className = `box box-${id}`;
    const name = document.createElement('label');
    name.htmlFor = id;
    name.textContent = t(label);
    const input = document.createElement('input');
    input.id = id;
    input.type = 'text';
    input.inputMode = mode;
    input.autocomplete = 'off';
    input.setAttribute('autocapitalize', 'off');
    input.spellcheck = false;
    input.maxLength = rules ? rules.longestAnswer : 64;
    input.addEventListener('focus', () => {
        typedInto = input;
    });
    wrap.append(name, input);
    return wrap;
}

function showAnswerBoxes(answerForm) {
    form = answerForm;
    $('answer-how').textContent = howToType(answerForm);
    const boxes = $('answer-boxes');
    boxes.replaceChildren();
    boxes.className = `answer-boxes form-${answerForm.type}`;
    const made = boxesOf(answerForm).map(([id, label, mode]) => makeBox(id, label, mode));
    if (answerForm.type === 'fraction' || answerForm.type === 'mixedNumber') {
        const stack = document.createElement('div');
        stack.className = 'stack';
        const top = made[made.length - 2];
        const bottom = made[made.length - 1];
        const bar = document.createElement('div');
        bar.className = 'bar';
        stack.append(top, bar, bottom);
        boxes.append(...made.slice(0, made.length - 2), stack);
    } else {
        boxes.append(...made);
    }
    $('answer-check').textContent = '';
    showPad(answerForm);
    typedInto = boxes.querySelector('input');
    typedInto.focus();
}

// The keys of the pad: [what it types or does, the accessible name's key or null].
function padKeys(answerForm) {
    const keys = ['7', '8', '9', '4', '5', '6', '1', '2', '3', '0'].map((d) => [d, null]);
    if (answerForm.type === 'fraction' || answerForm.type === 'mixedNumber') {
        keys.push(['bar', 'pad.bar']);
    } else if (answerForm.type === 'decimal' && answerForm.places > 0) {
        keys.push(['point', 'pad.point']);
    }
    if (answerForm.type !== 'quotientRemainder') keys.push(['minus', 'pad.minus']);
    keys.push(['back', 'pad.back'], ['enter', 'pad.enter']);
    return keys;
}

const PAD_FACES = {bar: '\u2044', minus: '\u2212', back: '\u232B', enter: '\u21B5'};

function showPad(answerForm) {
    const pad = $('pad');
    for (const key of pad.querySelectorAll('button')) key.remove();
    for (const [key, name] of padKeys(answerForm)) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = `key key-${key}`;
        button.textContent = key === 'point' ? t('number.decimal') : PAD_FACES[key] || key;
        if (name) button.setAttribute('aria-label', t(name));
        button.addEventListener('click', () => pressKey(key));
        pad.append(button);
    }
}

// The next box in the form after input, or null.
function nextBox(input) {
    const all = [...$('answer-boxes').querySelectorAll('input')];
    return all[all.indexOf(input) + 1] || null;
}

function pressKey(key) {
    const input = typedInto || $('answer-boxes').querySelector('input');
    if (key === 'enter') {
        $('answer-form').requestSubmit();
        return;
    }
    if (key === 'bar') {
        const next = nextBox(input);
        if (next) typedInto = next;
        return;
    }
    if (key === 'back') {
        input.value = input.value.slice(0, -1);
        return;
    }
    const typed = key === 'point' ? t('number.decimal') : key === 'minus' ? '-' : key;
    if (input.value.length < input.maxLength) input.value += typed;
}

function boxValue(id) {
    const box = $(id);
    return box ? box.value.trim() : '';
}

// The answer as the server reads it, or the key of what is wrong with it.
function readAnswer() {
    let text;
    switch (form.type) {
        case 'quotientRemainder': {
            const quotient = boxValue('answer');
            if (quotient === '') return {fault: 'answer.blank'};
            text = `${quotient} ${boxValue('remainder') || '0'}`;
            break;
        }
        case 'fraction':
        case 'mixedNumber': {
            const whole = boxValue('whole-part');
            const top = boxValue('top');
            const bottom = boxValue('bottom');
            if (whole === '' && top === '' && bottom === '') return {fault: 'answer.blank'};
            if ((top === '') !== (bottom === '')) return {fault: 'answer.blank'};
            const fraction = top === '' ? '' : `${top}/${bottom}`;
            text = [whole, fraction].filter((part) => part !== '').join(' ');
            break;
        }
        default:
            text = boxValue('answer');
            if (text === '') return {fault: 'answer.blank'};
    }
    if (!/^[-0-9 .,/]+$/.test(text)) return {fault: 'answer.letters'};
    if (rules && text.length > rules.longestAnswer) return {fault: 'answer.tooLong'};
    return {text};
}

// What the child typed, as the language writes it, for the praise.
function typedText(text) {
    return text.replace(/[.,]/g, t('number.decimal')).replace(/^-/, '\u2212');
}

// ---- A session ----

// What this session showed: {questions, known, onWay, facts, limit}; limit is the
// session's questions once it ended at them.
let session = null;
let heldStep = null;  // the rest of a step shown after its round's end
let lastTyped = '';

function setFluency(known, facts) {
    const onWay = session.onWay.size;
    $('fluency').hidden = false;
    $('fluent-bar').max = facts;
    $('fluent-bar').value = Math.min(facts, known + onWay);
    $('fluent-label').textContent = t('fluency.label', {known, way: onWay, facts});
}

function addMessage(text, kind) {
    const paragraph = document.createElement('p');
    paragraph.className = kind;
    paragraph.textContent = text;
    $('messages').append(paragraph);
}

// Whether term is numbers added and taken away, a decimal among them: a chain the hint
// lines up by the point.
function isDecimalChain(term) {
    return Boolean(term.parts) && term.parts.length > 1 &&
        term.parts.every((part) => part.whole !== undefined || part.digits !== undefined) &&
        term.operations.every((o) => o.operation === 'addition' || o.operation === 'subtraction') &&
        term.parts.some((part) => part.places > 0);
}

// The chain's numbers one under another, each sign before its number and the points in
// one column: the whole parts right-aligned left of it, the places left-aligned right.
function pointColumns(term) {
    const grid = document.createElement('span');
    grid.className = 'columns';
    term.parts.forEach((part, i) => {
        const text = numberText(part);
        const at = part.places > 0 ? text.lastIndexOf(t('number.decimal')) : text.length;
        const cells = [i === 0 ? '' : sign(term.operations[i - 1].operation), text.slice(0, at),
                       text.slice(at)];
        ['sign', 'whole', 'places'].forEach((kind, j) => {
            const cell = document.createElement('span');
            cell.className = kind;
            cell.textContent = cells[j];
            grid.append(cell);
        });
    });
    return grid;
}

// Fills line with the decimal chain under its prefix, its text as the accessible name.
function showColumns(line, term, prefix) {
    const spoken = document.createElement('span');
    spoken.className = 'sr-only';
    spoken.textContent = prefix + termText(term);
    const shown = document.createElement('span');
    shown.setAttribute('aria-hidden', 'true');
    shown.className = 'lined-up';
    if (prefix.trim()) shown.append(prefix.trim());
    shown.append(pointColumns(term));
    line.replaceChildren(spoken, shown);
}

// Each step of a hint on a line of its own; a worked hint starts from the problem. A
// decimal sum or difference stands in columns, its points one under another.
function showHintSteps(event, hint) {
    const hints = $('hints-list');
    hints.replaceChildren();
    const steps = (hint && hint.steps) || [];
    steps.forEach((step, i) => {
        const item = document.createElement('li');
        const line = document.createElement('span');
        line.className = 'step';
        // A worked hint starts from the problem; every later line is equal to the one above.
        const prefix = i === 0 && hint.layout === 'worked' ?
            `${termText(problemTerm(event))} = ` :
            i > 0 ? '= ' : '';
        if (event.kind === 'decimals' && isDecimalChain(step.expression)) {
            showColumns(line, step.expression, prefix);
        } else if (i === 0 && hint.layout === 'worked') {
            const bar = hasBar(step.expression) || hasBar(problemTerm(event));
            if (bar) {
                const whole = {
                    parts: [problemTerm(event), step.expression],
                    operations: [{operation: 'equals', sign: 'spaced'}],
                };
                showTerm(line, whole);
            } else {
                line.textContent = prefix + termText(step.expression);
            }
        } else {
            showTerm(line, step.expression, prefix);
        }
        item.append(line);
        if (step.words) {
            const said = document.createElement('span');
            said.className = 'step-words';
            said.textContent = hintWords(step.words);
            item.append(said);
        }
        hints.append(item);
    });
}

// Draws the question's picture from its operands and the hint's steps it has so far.
function drawPicture(event) {
    const drawn = pictureOf(event);
    $('picture').replaceChildren(...(drawn ? [drawn] : []));
    return drawn;
}

function showQuestion(event, again = false) {
    $('question-number').textContent = t('question.number', {n: event.number});
    showTerm($('problem'), problemTerm(event));
    const steps = (event.hint && event.hint.steps) || [];
    showHintSteps(event, event.hint);
    questionShown = event;
    const drawn = drawPicture(event);
    $('help-words').textContent =
        steps.length > 0 ? '' : drawn ? t('help.noSteps') : t('help.think');
    // A lesson with hints shows its help at once; else the Help button opens it.
    $('hint-box').hidden = steps.length === 0;
    $('help').setAttribute('aria-expanded', String(steps.length > 0));
    showAnswerBoxes(event.answerForm || {type: 'whole'});
    if (again || event.attempt !== 1) return;
    session.questions += 1;
    if ($('read-every').checked) readQuestion();
}

function hintWords(said) {
    const numbers = said.numbers || [];
    switch (said.code) {
        case 'divideTopAndBottom':
            return t('hint.divideTopAndBottom', {n: numbers[0]});
        case 'cancelled':
            return t('hint.cancelled', {
                numbers: new Intl.ListFormat(language, {type: 'conjunction'}).format(numbers.map(String)),
            });
        case 'movedPoints':
            return tPlural('hint.movedPoints', numbers[0]);
        default:
            return t('hint.divideTopByBottom');
    }
}

function answerText(event) {
    const answer = event.answer;
    if (answer.quotient !== undefined) {
        return `${wholeText(answer.quotient)}, ${t('answer.remainder')} ${answer.remainder}`;
    }
    return numberText(answer);
}

function noteText(event) {
    if (event.note === 'withoutZero') {
        return t('note.withoutZero', {fraction: numberText(event.fraction)});
    }
    return t(`note.${event.note}`);
}

// The words of a round's end, one paragraph each, and its stars.
function showRoundEnd(event) {
    const shown = $('round-end-words');
    shown.replaceChildren();
    const say = (text) => {
        const paragraph = document.createElement('p');
        paragraph.textContent = text;
        shown.append(paragraph);
    };
    say(t('roundEnd.right', {right: event.rightAny, questions: event.questions}));
    const stars = document.createElement('p');
    stars.className = 'stars';
    stars.setAttribute('role', 'img');
    stars.setAttribute('aria-label', t('roundEnd.stars', {n: event.rightFirst}));
    stars.textContent = '\u2605'.repeat(event.rightFirst);
    shown.append(stars);
    if (event.session === 'lesson' && event.adviceFirst && event.adviceFirst !== 'none') {
        say(t(`roundEnd.${event.adviceFirst}`));
    }
    if (event.session === 'practice') {
        if (event.levelEarned > event.level) say(t('roundEnd.levelUp'));
        if (event.levelEarned < event.level) say(t('roundEnd.levelDown'));
        const faster = [];
        for (const fact of event.facts || []) {
            const name = `${fact.a} ${sign(fact.operation)} ${fact.b}`;
            if (fact.state === 'learning' || fact.state === 'fastOnce') session.onWay.add(name);
            if (fact.state === 'fluent') session.onWay.delete(name);
            if (fact.state === 'fastOnce' || fact.state === 'fluent') faster.push(name);
        }
        if (faster.length > 0) {
            say(t('roundEnd.faster', {
                facts: new Intl.ListFormat(language, {type: 'conjunction'}).format(faster),
            }));
        }
    }
    if (event.session === 'review') say(t('roundEnd.due', {n: event.due}));
}

// What was done today: the questions of this session, and from the record the days in a
// row practised and, after practice, the facts known by heart and on their way. A practice
// that reached the questions the teacher set says the day's is done, and offers to go on.
async function showSessionEnd() {
    const lines = [];
    if (session.limit) lines.push(t(session.questions > 0 ? 'end.limit' : 'end.dayDone'));
    if (session.questions > 0 || !session.limit) {
        lines.push(t('end.questions', {n: session.questions}));
    }
    try {
        const me = await api('GET', '/api/me');
        if (session.known !== null) {
            lines.push(t('end.known', {n: me.factsKnown}), t('end.onWay', {n: me.factsOnTheirWay}));
        }
        if (me.daysInARow > 0) lines.push(tPlural('end.days', me.daysInARow));
    } catch (error) {
        if (error.status === 401) {
            await signInAgain();
            return;
        }
        // The record's side of the summary waits for the next time; today's count stands.
    }
    const shown = $('session-end-words');
    shown.replaceChildren();
    for (const line of lines) {
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        shown.append(paragraph);
    }
    $('go-on').hidden = !session.limit;
    showSection('session-end');
    $('done').focus();
}

// Shows what the server's step gives, then offers what the session waits for. A round's
// end shows on a screen of its own; what came after it waits for Go on.
function showStep(step, fromHeld) {
    if (!fromHeld) $('messages').replaceChildren();
    stepId = step.step;
    const events = step.events || [];
    const end = events.find((event) => event.type === 'end');
    if (end && end.limit) session.limit = end.limit;
    for (let i = 0; i < events.length; i++) {
        const event = events[i];
        switch (event.type) {
            case 'round':
                $('round-line').textContent = event.session === 'practice' ?
                    t(`round.practice.${event.operation}`) :
                    event.session === 'review' ? t('round.review') :
                                                 t('round.lesson', {n: event.round});
                if (Number.isInteger(event.fluent) && Number.isInteger(event.facts)) {
                    session.known = event.fluent;
                    session.facts = event.facts;
                    setFluency(event.fluent, event.facts);
                } else {
                    $('fluency').hidden = true;
                }
                break;
            case 'question':
                showQuestion(event);
                break;
            case 'copy':
                // A number to copy stands where a problem would; its answer is a whole
                // number, and a wrong copy is shown again with a word on it.
                $('question-number').textContent = t('copy.title', {n: event.number});
                $('problem').textContent = wholeText(event.copy);
                $('picture').replaceChildren();
                $('hint-box').hidden = true;
                questionShown = null;
                showAnswerBoxes({type: 'whole'});
                $('answer-how').textContent = t('copy.how');
                if (event.attempt > 1) addMessage(t('copy.again'), 'reply');
                break;
            case 'reply':
                addMessage(
                    event.right ? t(`reply.praise.${event.praise}`, {answer: typedText(lastTyped)}) :
                                  t(`reply.encouragement.${event.encouragement}`),
                    event.right ? 'reply right' : 'reply');
                break;
            case 'note':
                addMessage(noteText(event), 'note');
                break;
            case 'remember':
                addMessage(t('reply.remember', {answer: answerText(event)}), 'remember');
                break;
            case 'roundEnd': {
                showRoundEnd(event);
                const rest = {events: events.slice(i + 1), waiting: step.waiting, step: step.step};
                heldStep = step.waiting === 'answer' || rest.events.length > 0 ? rest : null;
                showSection('round-end');
                $('round-stop').hidden = step.waiting === 'nothing';
                $('continue').dataset.waiting = step.waiting;
                $('continue').focus();
                return;
            }
            default:
                break;
        }
    }
    const waiting = step.waiting || 'nothing';
    if (waiting === 'answer') {
        showSection('session');
        // The same question again: its boxes empty for the next try.
        const posed = (event) => event.type === 'question' || event.type === 'copy';
        if (!events.some(posed)) showAnswerBoxes(form);
        return;
    }
    if (waiting === 'nothing') showSessionEnd();
}

// Go on after a round's end: the held step, the lesson's next round, or the summary.
function goOn() {
    const waiting = $('continue').dataset.waiting;
    if (waiting === 'continue') {
        postStep('/api/answer', withStep({continue: true}));
    } else if (heldStep && heldStep.waiting === 'answer') {
        const held = heldStep;
        heldStep = null;
        $('messages').replaceChildren();
        showSection('session');
        showStep(held, true);
    } else {
        showSessionEnd();
    }
}

let busy = false;  // one request at a time: a second Enter must not answer twice

function setBusy(on) {
    busy = on;
    $('session').setAttribute('aria-busy', String(on));
}

async function postStep(path, body) {
    if (busy) return;
    setBusy(true);
    try {
        const step = await api('POST', path, body);
        showError('');
        showStep(step);
    } catch (error) {
        if (answeredElsewhere(error)) {
            await resume();
            return;
        }
        showError(refusal(error, path));
        if (error.status === 401) {
            await signInAgain();
        } else if (error.status === 409 && error.message === RECORD_CHANGED) {
            await showNames();
            showError(t('error.recordChanged'));
        } else if (error.status === 409 && path === '/api/answer') {
            await showChoices(true);
        } else if (typedInto) {
            typedInto.focus();
        }
    } finally {
        setBusy(false);
    }
}

async function start(path, body) {
    session = {questions: 0, known: null, facts: 0, onWay: new Set(), limit: 0};
    heldStep = null;
    $('round-line').textContent = '';
    $('fluency').hidden = true;
    $('problem').replaceChildren();
    $('question-number').textContent = '';
    $('hints-list').replaceChildren();
    $('messages').replaceChildren();
    if (busy) return;
    setBusy(true);
    try {
        const step = await api('POST', path, body);
        showError('');
        showSection('session');
        showStep(step);
    } catch (error) {
        showError(refusal(error, path));
        if (error.status === 401) await signInAgain();
    } finally {
        setBusy(false);
    }
}

// An input's body with the step it is for, so that a late or repeated one is known.
function withStep(body) {
    return {...body, step: stepId};
}

// Shows the step the session waits on now, as another tab of the pupil left it: the board
// and what leads to it, without the reply that tab's answer had. The choices when nothing
// waits.
async function resume() {
    try {
        me = await api('GET', '/api/me');
    } catch (error) {
        if (error.status === 401) {
            await signInAgain();
        } else {
            showError(refusal(error, '/api/me'));
        }
        return;
    }
    if (!me.current) {
        await showChoices();
        return;
    }
    showError('');
    heldStep = null;
    showSection('session');
    showStep({...me.current, events: me.current.events.filter((event) => event.type !== 'reply')});
}

function answer(event) {
    event.preventDefault();
    const read = readAnswer();
    if (read.fault) {
        $('answer-check').textContent = t(read.fault);
        if (typedInto) typedInto.focus();
        return;
    }
    $('answer-check').textContent = '';
    lastTyped = read.text;
    postStep('/api/answer', withStep({text: read.text}));
}

async function chooseLanguage() {
    await setLanguage($('language').value, true);
    listNames();
    showChosen();
    fillLessonForm();
    // The question on the page, drawn again in the new language's words and numbers.
    if (!$('session').hidden && questionShown) showQuestion(questionShown, true);
}

document.addEventListener('DOMContentLoaded', async () => {
    $('pin-form').addEventListener('submit', (event) => {
        event.preventDefault();
        if (chosenName !== null) signIn(chosenName, $('pin').value.trim());
    });
    $('find').addEventListener('input', listNames);
    $('practise').addEventListener('click', () => start('/api/practice', {}));
    $('lesson').addEventListener('click', showLessonSettings);
    $('review').addEventListener('click', () => start('/api/review', {}));
    $('sign-out').addEventListener('click', signOut);
    $('numbers').addEventListener('change', followKind);
    $('lesson-form').addEventListener('submit', startLesson);
    $('lesson-back').addEventListener('click', () => showChoices());
    $('answer-form').addEventListener('submit', answer);
    $('skip').addEventListener('click', () => postStep('/api/answer', withStep({skip: true})));
    $('stop').addEventListener('click', () => postStep('/api/answer', withStep({stop: true})));
    $('continue').addEventListener('click', goOn);
    $('round-stop').addEventListener('click',
                                     () => postStep('/api/answer', withStep({stop: true})));
    $('done').addEventListener('click', () => showChoices());
    $('go-on').addEventListener('click', () => start('/api/practice', {goOn: true}));
    $('language').addEventListener('change', chooseLanguage);
    $('help').addEventListener('click', showHelp);
    $('read').addEventListener('click', readQuestion);
    $('read-every').checked = localStorage.getItem('uxa-read-every') === 'yes';
    $('read-every').addEventListener('change', () => {
        localStorage.setItem('uxa-read-every', $('read-every').checked ? 'yes' : 'no');
    });
    try {
        await startLanguages();
        rules = await tutorRules();
        $('pin').maxLength = rules.pin.digits;
    } catch (error) {
        showError(refusal(error, ''));
    }
    showChoices();
});
