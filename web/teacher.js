// The teacher's page: the class at a glance, a pupil's report, worksheets and the class
// list. The teacher signs in by the address uxa printed and stays signed in by a cookie.
'use strict';

let rules = null;  // GET /api/rules: the operations, the facts and the forms' bounds

// The token arrives in the teacher's link. It is taken out of the address at once, so the
// history never holds it, and traded for a cookie of the page's own that a bookmark or a
// new tab shares. Null when the address holds none.
function takeToken() {
    const url = new URL(window.location.href);
    const fromUrl = url.searchParams.get('token');
    if (fromUrl) {
        url.searchParams.delete('token');
        history.replaceState(null, '', url.pathname + url.search + url.hash);
    }
    return fromUrl;
}

const linkToken = takeToken();

// Sends one API request on the teacher's cookie, as send does. A request the teacher asked
// for that succeeds clears the error an earlier one left.
async function request(method, path, body, background = false) {
    const reply = await send(method, path, body);
    if (!background) showError('');
    return reply;
}

const getJson = async (path, background = false) =>
    (await request('GET', path, undefined, background)).json();
const getText = async (path) => (await request('GET', path)).text();

function say(text) {
    $('done-note').textContent = text;
}

// part of whole in whole percent, rounded half up.
const share = (part, whole) => Math.round((100 * part) / whole);

function cell(row, text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    row.append(td);
    return td;
}

// ---- The class ----

let pupils = [];
let gridChosen = false;  // the grid opens once on the operation most of the class practises
// The column the table is sorted by and which way; null for flagged pupils first.
let sortBy = null;

// A flag's reason in words.
function flagWords(flag) {
    if (flag.flag === 'idle') {
        return flag.schoolDays === null ? 'has not practised yet' :
                                          `not practised for ${flag.schoolDays} school days`;
    }
    if (flag.flag === 'rightFirst') {
        return `right first ${share(flag.rightFirst, flag.questions)}% in 2 weeks ` +
            `(under ${flag.under}%)`;
    }
    if (flag.flag === 'noNewFact') return `no fact newly known in ${flag.days / 7} weeks`;
    return flag.flag;
}

// The operation the most pupils practise, the first of the rules' on a tie; null for none.
function mostPractised(list) {
    let best = null;
    let bestCount = 0;
    for (const operation of rules.operations) {
        const count = list.filter((p) => p.practises === operation.name).length;
        if (count > bestCount) {
            best = operation.name;
            bestCount = count;
        }
    }
    return best;
}

// What each column sorts by: a number or a string, larger first when descending.
const SORT_KEYS = {
    name: (p) => p.name.toLocaleLowerCase(),
    help: (p) => (p.flags || []).length,
    days: (p) => p.daysThisWeek,
    minutes: (p) => p.minutesThisWeek,
    answers: (p) => p.answersThisWeek,
    rightFirst: (p) => p.questionsThisWeek > 0 ? p.rightFirstThisWeek / p.questionsThisWeek : -1,
    practises: (p) => p.practises || '',
    known: (p) => p.factsKnown === null ? -1 : p.factsKnown,
    last: (p) => p.lastPractised || '',
    pin: (p) => p.pin ? 1 : 0,
    level: (p) => p.level ? `${p.level.group} ${String(p.level.level).padStart(3, '0')}` : '',
};

function compare(a, b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// The pupils in the table's order: by the chosen column, else the flagged first (most flags
// first), then by name.
function sortedPupils() {
    const byName = (a, b) => compare(SORT_KEYS.name(a), SORT_KEYS.name(b));
    const list = [...pupils];
    if (sortBy === null) {
        return list.sort((a, b) => compare(SORT_KEYS.help(b), SORT_KEYS.help(a)) || byName(a, b));
    }
    const key = SORT_KEYS[sortBy.key];
    const sign = sortBy.descending ? -1 : 1;
    return list.sort((a, b) => sign * compare(key(a), key(b)) || byName(a, b));
}

// Marks the sorted column for a screen reader; the others carry no aria-sort.
function showSort() {
    for (const th of $('class-head').querySelectorAll('th')) {
        const sorted = sortBy !== null && sortBy.key === th.dataset.key;
        if (sorted) th.setAttribute('aria-sort', sortBy.descending ? 'descending' : 'ascending');
        else th.removeAttribute('aria-sort');
        th.querySelector('.sort-mark').textContent =
            sorted ? (sortBy.descending ? '\u25BC' : '\u25B2') : '';
    }
}

// Each heading a button: the first press sorts ascending, the next descending.
function makeSortable() {
    for (const th of $('class-head').querySelectorAll('th')) {
        const button = element('button', th.textContent, 'sort-button');
        button.type = 'button';
        button.addEventListener('click', () => {
            const key = th.dataset.key;
            const again = sortBy !== null && sortBy.key === key;
            sortBy = {key, descending: again && !sortBy.descending};
            showSort();
            drawRows(null);
            button.focus();
        });
        const mark = element('span', '', 'sort-mark');
        mark.setAttribute('aria-hidden', 'true');
        th.replaceChildren(button, mark);
    }
}

function drawRows(focusedName) {
    const rows = $('class-rows');
    rows.replaceChildren();
    for (const pupil of sortedPupils()) {
        const row = document.createElement('tr');
        const flags = pupil.flags || [];
        if (flags.length > 0) row.className = 'flagged';
        const nameCell = document.createElement('th');
        nameCell.scope = 'row';
        const open = document.createElement('button');
        open.type = 'button';
        open.className = 'link-button';
        open.textContent = pupil.name;
        open.dataset.pupil = pupil.name;
        open.addEventListener('click', () => openReport(pupil.name));
        nameCell.append(open);
        row.append(nameCell);
        cell(row, flags.map(flagWords).join('; '), 'help');
        cell(row, String(pupil.daysThisWeek), 'number');
        cell(row, String(pupil.minutesThisWeek), 'number');
        cell(row, String(pupil.answersThisWeek), 'number drop-4');
        // The share is of the week's questions: first attempts answered, skips aside.
        const questions = pupil.questionsThisWeek;
        const right = pupil.rightFirstThisWeek;
        cell(
            row, questions > 0 ? `${right} of ${questions} (${share(right, questions)}%)` : '-',
            'number');
        cell(row, pupil.practises || '-');
        cell(
            row, pupil.factsKnown === null ? '-' : `${pupil.factsKnown}/${rules.facts.perOperation}`,
            'number');
        cell(row, pupil.lastPractised || 'never', 'date drop-3');
        cell(row, pupil.pin ? 'yes' : 'no', 'drop-2');
        cell(row, pupil.level ? `${pupil.level.group}, level ${pupil.level.level}` : '-', 'drop-1');
        rows.append(row);
        if (pupil.name === focusedName) open.focus();
    }
}

// Shows that the teacher is signed out: the address uxa printed signs in again.
function signedOut() {
    $('no-token').hidden = false;
    $('sign-out').hidden = true;
    for (const section of document.querySelectorAll('main > section:not(#class-panel)')) {
        section.hidden = true;
    }
    $('class-panel').querySelector('.table-wrap').hidden = true;
}

async function loadClass(background = false) {
    let data;
    try {
        data = await getJson('/api/class', background);
    } catch (error) {
        if (error.status === 401) signedOut();
        else showError(error.message);
        return;
    }
    // A name button focused before the rows are drawn again is focused after.
    const focused = document.activeElement;
    const focusedName = focused && focused.closest('#class-rows') ? focused.dataset.pupil : null;
    pupils = data.pupils;
    drawRows(focusedName);
    if (!gridChosen) {
        gridChosen = true;
        const most = mostPractised(pupils);
        if (most) $('grid-type').value = most;
    }
    const select = $('change-pupil');
    const chosen = select.value;
    select.replaceChildren();
    for (const pupil of pupils) {
        const option = document.createElement('option');
        option.value = pupil.name;
        option.textContent = pupil.name;
        select.append(option);
    }
    if (pupils.some((p) => p.name === chosen)) select.value = chosen;
}

// ---- The class's fact grid ----

async function loadGrid() {
    const type = $('grid-type').value;
    let grid;
    try {
        grid = await getJson(`/api/grid?type=${encodeURIComponent(type)}`);
    } catch (error) {
        showError(error.message);
        return;
    }
    const operation = rules.operations.find((o) => o.name === type);
    $('grid-caption').textContent =
        `Pupils fluent in each ${type} fact, of ${grid.pupils} (row a, ` +
        `column b: ${operation ? operation.fact : '?'})`;
    const body = $('grid-rows');
    body.replaceChildren();
    const head = document.createElement('tr');
    const corner = document.createElement('th');
    corner.scope = 'col';
    corner.textContent = `a \\ b`;
    head.append(corner);
    for (let b = 1; b <= rules.facts.side; b++) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.textContent = String(b);
        head.append(th);
    }
    body.append(head);
    grid.rows.forEach((counts, i) => {
        const row = document.createElement('tr');
        const th = document.createElement('th');
        th.scope = 'row';
        th.textContent = String(i + 1);
        row.append(th);
        for (const count of counts) {
            // Four shades: none, under half, half or more, all of the class.
            let share = 0;
            if (grid.pupils > 0 && count > 0) {
                share = count >= grid.pupils ? 3 : 2 * count >= grid.pupils ? 2 : 1;
            }
            cell(row, String(count), `number share-${share}`);
        }
        body.append(row);
    });
}

// ---- A pupil's report ----

// How the report draws each fact's state: a sign and its colour, with the words the
// legend and a screen reader give.
const STANDINGS = {
    fluent: {sign: '#', words: 'fluent'},
    fastOnce: {sign: '+', words: 'fast once'},
    learning: {sign: '-', words: 'learning'},
    new: {sign: '.', words: 'new'},
};

function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
}

// Tenths of a second as the time a child took: "2 min 40 s".
function duration(tenths) {
    const seconds = Math.floor((tenths + 5) / 10);
    const hours = Math.floor(seconds / 3600);
    const minutes = Math.floor(seconds / 60) % 60;
    const rest = seconds % 60;
    if (hours > 0) return `${hours} h ${minutes} min ${rest} s`;
    if (minutes > 0) return `${minutes} min ${rest} s`;
    return `${rest} s`;
}

function table(caption, headings, rows) {
    const made = element('table', undefined, 'report-table');
    made.append(element('caption', caption));
    const head = document.createElement('tr');
    for (const heading of headings) {
        const th = element('th', heading);
        th.scope = 'col';
        head.append(th);
    }
    made.append(head);
    for (const cells of rows) {
        const row = document.createElement('tr');
        cells.forEach((text, i) => {
            if (i === 0) {
                const th = element('th', text);
                th.scope = 'row';
                row.append(th);
            } else {
                row.append(element('td', text, 'number'));
            }
        });
        made.append(row);
    }
    const wrap = element('div', undefined, 'table-wrap');
    wrap.append(made);
    return wrap;
}

// One operation's facts: row a, column b, each cell the fact's standing.
function factGrid(facts, fluentSeconds) {
    const made = element('table', undefined, 'grid fact-grid');
    made.append(element(
        'caption',
        `${facts.name} facts: ${facts.fluent} of ${facts.facts} fluent, ` +
            `${facts.onTheirWay} on their way (row a, ` +
            `column b: ${facts.form})`));
    const head = document.createElement('tr');
    const corner = element('th', 'a \\ b');
    corner.scope = 'col';
    head.append(corner);
    facts.rows[0].forEach((_, b) => {
        const th = element('th', String(b + 1));
        th.scope = 'col';
        head.append(th);
    });
    made.append(head);
    facts.rows.forEach((standings, a) => {
        const row = document.createElement('tr');
        const th = element('th', String(a + 1));
        th.scope = 'row';
        row.append(th);
        for (const standing of standings) {
            const shown = STANDINGS[standing] || STANDINGS.new;
            const td = element('td', shown.sign, `sign sign-${standing}`);
            td.title = shown.words;
            row.append(td);
        }
        made.append(row);
    });
    const legend = element('p', undefined, 'legend');
    for (const [standing, shown] of Object.entries(STANDINGS)) {
        const words = standing === 'fluent' ?
            `fluent: right within ${fluentSeconds} s on two days` :
            shown.words;
        legend.append(element('span', shown.sign, `sign sign-${standing}`), ` ${words}  `);
    }
    const wrap = element('div', undefined, 'table-wrap');
    wrap.append(made, legend);
    return wrap;
}

function adviceWords(report) {
    const advice = report.advice;
    if (advice.code === 'moveUp') {
        return `Every row of ${advice.questionsNeeded} questions or more is ` +
            `${advice.passPercent}% right or more: move up a level.`;
    }
    const row = advice.code === 'practise' ? report.rows[advice.row] : null;
    if (!row)
        return `Answer ${advice.questionsNeeded} questions of one row of the table for advice.`;
    const places = row.places === null ? '' : `, ${row.places} place${row.places === 1 ? '' : 's'}`;
    return `Practise next: ${row.name}, ${row.terms} terms${places}, level ${row.level} ` +
        `(${share(row.rightFirst, row.questions)}% right at the first attempt).`;
}

// The report drawn from its figures (GET /api/report?format=json).
function drawReport(target, report) {
    target.replaceChildren();
    if (report.lines === 0) {
        target.append(element('p', 'No answers recorded yet.'));
    } else {
        const totals = element('dl', undefined, 'totals');
        for (const [term, value] of [
                 ['Rounds', report.rounds], ['Questions', report.questions],
                 ['First day', report.firstDay], ['Last day', report.lastDay],
                 ['Time answering', duration(report.tenthsAnswering)]]) {
            totals.append(element('dt', term), element('dd', String(value)));
        }
        target.append(totals);
        target.append(table(
            'By kind of lesson',
            [
                'Operation', 'Terms', 'Places', 'Level', 'Questions', 'Right first', 'Skips',
                'Median right'
            ],
            report.rows.map(
                (row) => [row.name, row.terms, row.places === null ? '-' : row.places, row.level,
                          row.questions,
                          row.questions > 0 ? `${share(row.rightFirst, row.questions)}%` : '-',
                          row.skips,
                          row.medianTenths === null ?
                              '-' :
                              `${Math.floor(row.medianTenths / 10)}.${row.medianTenths % 10} s`]
                             .map(String))));
        for (const facts of report.facts) target.append(factGrid(facts, report.fluentSeconds));
        if (report.days.length > 0) {
            target.append(table(
                'Right at the first attempt, by day', ['Day', 'Right first', 'Questions'],
                report.days.map(
                    (day) =>
                        [day.day, `${share(day.rightFirst, day.questions)}%`,
                         String(day.questions)])));
        }
        if (report.missed.length > 0) {
            target.append(table(
                'Missed most often', ['Problem', 'Times'],
                report.missed.map((miss) => [miss.problem, String(miss.times)])));
        }
        target.append(element('p', adviceWords(report), 'advice'));
    }
    const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;
    if (report.linesPastGroups > 0) {
        target.append(element(
            'p', `${plural(report.linesPastGroups, 'line', 'lines')} left out of the table.`));
    }
    if (report.missesPastMissed > 0) {
        target.append(element(
            'p', `${plural(report.missesPastMissed, 'miss', 'misses')} left out of the list.`));
    }
    if (report.linesSkipped > 0) {
        target.append(element('p', `${plural(report.linesSkipped, 'line', 'lines')} skipped.`));
    }
}

let recordUrl = null;   // the Blob URL of the record shown, freed when another replaces it
let reportName = null;  // the pupil whose report is open

async function openReport(name) {
    showError('');
    say('');
    reportName = name;
    let report;
    try {
        report = await getJson(`/api/report?name=${encodeURIComponent(name)}&format=json`);
    } catch (error) {
        showError(error.message);
        return;
    }
    drawReport($('report'), report);
    $('report-title').textContent = `Report: ${name}`;
    $('letter-link').href = `/print?view=letters&name=${encodeURIComponent(name)}`;
    $('letter-link').textContent = `Print a letter to ${name}'s family`;
    $('report-panel').hidden = false;
    $('worksheet-print').hidden = true;
    $('report-title').focus();
    $('change-pupil').value = name;

    // The record is fetched on the cookie, then offered as a file the browser saves.
    const link = $('record-link');
    link.hidden = true;
    if (recordUrl) URL.revokeObjectURL(recordUrl);
    recordUrl = null;
    try {
        const csv = await getText(`/api/record?name=${encodeURIComponent(name)}`);
        recordUrl = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
        link.href = recordUrl;
        link.download = `${name}.csv`;
        link.textContent = `Download ${name}'s record (CSV)`;
        link.hidden = false;
    } catch (error) {
        showError(error.message);
    }
}

// ---- Worksheets ----

function count(id) {
    const input = $(id);
    return input.reportValidity() ? Number(input.value) : null;
}

// A pupil's next n problems as a worksheet's data.
const worksheetData = (name, n) =>
    getJson(`/api/worksheet?name=${encodeURIComponent(name)}&count=${n}&format=json`);

async function makeWorksheet(event) {
    event.preventDefault();
    const n = count('worksheet-count');
    if (n === null || reportName === null) return;
    showError('');
    let data;
    try {
        data = await worksheetData(reportName, n);
    } catch (error) {
        showError(error.message);
        return;
    }
    $('worksheet-sheets').replaceChildren(...sheetPages([data]));
    $('worksheet-title').textContent = `Worksheet: ${reportName}`;
    $('worksheet-print').hidden = false;
    $('worksheet-title').focus();
}

async function makeClassSheets(event) {
    event.preventDefault();
    const n = count('class-sheets-count');
    if (n === null) return;
    showError('');
    const sheets = [];
    for (const pupil of pupils) {
        try {
            sheets.push(await worksheetData(pupil.name, n));
        } catch (error) {
            showError(`${pupil.name}: ${error.message}`);
            return;
        }
    }
    // Shown first, so that each sheet is measured as it prints.
    $('class-print').hidden = false;
    $('class-print-sheets').replaceChildren(...sheetPages(sheets));
    $('class-print-title').focus();
    say(`Worksheets made for ${pupils.length} pupils.`);
}

// Prints one section alone: the print style hides the rest of the page.
function printSection(id) {
    useSheetPaper();
    for (const section of document.querySelectorAll('main > section')) {
        section.classList.toggle('print-now', section.id === id);
    }
    document.body.classList.add('printing');
    window.print();
}

window.addEventListener('afterprint', () => document.body.classList.remove('printing'));

// ---- The class list ----

async function change(method, path, body, done) {
    showError('');
    say('');
    try {
        await request(method, path, body);
    } catch (error) {
        showError(error.message);
        return false;
    }
    say(done);
    await loadClass();
    await loadGrid();
    return true;
}

async function addPupil(event) {
    event.preventDefault();
    if (!$('add-form').reportValidity()) return;
    const name = $('add-name').value.trim();
    const pin = $('add-pin').value.trim();
    if (await change('POST', '/api/pupils', {name, pin}, `${name} is in the class.`)) {
        $('add-name').value = '';
        $('add-pin').value = '';
    }
}

function chosenPupil() {
    say('');
    const name = $('change-pupil').value;
    if (!name) showError('Choose a pupil first.');
    return name || null;
}

async function renamePupil() {
    const name = chosenPupil();
    const newName = $('change-name').value.trim();
    if (!name) return;
    if (!newName) {
        showError('Type the new name first.');
        $('change-name').focus();
        return;
    }
    if (await change('PATCH', '/api/pupils', {name, newName}, `${name} is now ${newName}.`)) {
        $('change-name').value = '';
        $('change-pupil').value = newName;
    }
}

async function setPin(pin) {
    const name = chosenPupil();
    if (!name) return;
    if (pin !== '' && !$('change-pin').checkValidity()) {
        showError(`A PIN is ${rules.pin.digits} digits.`);
        $('change-pin').focus();
        return;
    }
    const done = pin === '' ? `${name} has no PIN now.` : `${name}'s PIN is set.`;
    if (await change('PATCH', '/api/pupils', {name, pin}, done)) $('change-pin').value = '';
}

async function removePupil() {
    const name = chosenPupil();
    if (!name) return;
    if (!window.confirm(`Remove ${name} from the class? The record is kept, set aside.`)) return;
    await change(
        'DELETE', `/api/pupils?name=${encodeURIComponent(name)}`, undefined,
        `${name} has left the class; the record is kept.`);
    if (reportName === name) $('report-panel').hidden = true;
}

// ---- A roster: many pupils at once ----

let previewed = null;  // the text last previewed, which Add the names previewed sends

function drawRoster(result, applied) {
    const rows = result.lines.map((line) => [
        String(line.line), line.name, line.pin ? 'yes' : 'no',
        line.refused === null ? (applied ? 'added' : 'to be added') : `refused: ${line.refused}`,
    ]);
    const caption = applied ? `${result.added} added` :
                              `${result.lines.filter((l) => l.refused === null).length} to be ` +
            `added, ${result.lines.filter((l) => l.refused !== null).length} refused`;
    $('roster-preview').replaceChildren(table(caption, ['Line', 'Name', 'PIN', 'Outcome'], rows));
}

async function previewRoster(event) {
    event.preventDefault();
    if (!$('roster-form').reportValidity()) return;
    say('');
    const text = $('roster-text').value;
    let result;
    try {
        result = await (await request('POST', '/api/roster', {text})).json();
    } catch (error) {
        showError(error.message);
        return;
    }
    previewed = text;
    drawRoster(result, false);
    $('roster-apply').disabled = !result.lines.some((l) => l.refused === null);
}

async function applyRoster() {
    if (previewed === null) return;
    let result;
    try {
        result = await (await request('POST', '/api/roster', {text: previewed, apply: true})).json();
    } catch (error) {
        showError(error.message);
        return;
    }
    previewed = null;
    $('roster-apply').disabled = true;
    $('roster-text').value = '';
    drawRoster(result, true);
    say(`${result.added} ${result.added === 1 ? 'pupil' : 'pupils'} added to the class.`);
    await loadClass();
    await loadGrid();
}

// Sets what the page shows of the tutor's rules: the operations' choices and the bounds of
// each field.
function showRules() {
    for (const operation of rules.operations) {
        const option = element('option', operation.name);
        option.value = operation.name;
        $('grid-type').append(option);
    }
    for (const id of ['worksheet-count', 'class-sheets-count']) {
        $(id).min = String(rules.worksheet.min);
        $(id).max = String(rules.worksheet.max);
        $(id).value = String(rules.worksheet.usual);
    }
    for (const id of ['add-pin', 'change-pin']) pinField($(id), rules.pin.digits);
    $('add-pin-label').textContent = `PIN (${rules.pin.digits} digits, or none)`;
}

// How often the class table is drawn again while the page is in view.
const REFRESH_MS = 30 * 1000;

async function signOut() {
    try {
        await request('POST', '/api/teacher/signout', {});
    } catch (error) {
        showError(error.message);
        return;
    }
    signedOut();
    say('Signed out. The address uxa --serve printed signs in again.');
}

document.addEventListener('DOMContentLoaded', async () => {
    try {
        if (linkToken) await send('POST', '/api/teacher/signin', {token: linkToken});
        rules = await tutorRules();
    } catch (error) {
        showError(error.message);
        return;
    }
    showRules();
    makeSortable();
    $('grid-type').addEventListener('change', loadGrid);
    $('worksheet-form').addEventListener('submit', makeWorksheet);
    $('worksheet-print-button').addEventListener('click', () => printSection('worksheet-print'));
    $('class-sheets-form').addEventListener('submit', makeClassSheets);
    $('class-print-button').addEventListener('click', () => printSection('class-print'));
    $('add-form').addEventListener('submit', addPupil);
    $('rename').addEventListener('click', renamePupil);
    $('set-pin').addEventListener('click', () => setPin($('change-pin').value.trim()));
    $('clear-pin').addEventListener('click', () => setPin(''));
    $('remove').addEventListener('click', removePupil);
    $('sign-out').addEventListener('click', signOut);
    $('roster-form').addEventListener('submit', previewRoster);
    $('roster-apply').addEventListener('click', applyRoster);
    // A list changed after its preview must be previewed again.
    $('roster-text').addEventListener('input', () => {
        previewed = null;
        $('roster-apply').disabled = true;
    });
    $('sign-out').hidden = false;
    // Redrawing the rows keeps the forms, the chosen pupil and the focused name as they are.
    setInterval(() => {
        if (document.visibilityState === 'visible' && $('no-token').hidden) loadClass(true);
    }, REFRESH_MS);
    loadClass().then(loadGrid);
});
