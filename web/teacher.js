// The teacher's page: the class at a glance, a pupil's report and history, worksheets and
// the class list. The teacher signs in by the address uxa printed and stays signed in by a
// cookie. Every word comes from the catalog of the page's language (keys teacher.*).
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
    let reply;
    try {
        reply = await send(method, path, body);
    } catch (error) {
        if (error.status === 0) error.message = t('teacher.error.unreachable');
        throw error;
    }
    if (!background) showError('');
    return reply;
}

const getJson = async (path, background = false) =>
    (await request('GET', path, undefined, background)).json();
const getText = async (path) => (await request('GET', path)).text();

function say(text) {
    $('done-note').textContent = text;
}

// A kind of lesson of the report or the class table ({numbers, type}) in the language's
// words.
const groupWords = (row) =>
    t(`teacher.group.${row.numbers}`, {operation: operationWords(row.type)});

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
        return flag.schoolDays === null ? t('teacher.flag.never') :
                                          tPlural('teacher.flag.idle', flag.schoolDays);
    }
    if (flag.flag === 'rightFirst') {
        return t('teacher.flag.rightFirst', {
            share: percentWords(share(flag.rightFirst, flag.questions)),
            under: percentWords(flag.under),
        });
    }
    if (flag.flag === 'noNewFact') return tPlural('teacher.flag.noNewFact', flag.days / 7);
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

// What each column sorts by: a number or a string, larger first when descending. A pupil
// whose record can't be read has no figures and needs help before any flagged one.
const SORT_KEYS = {
    name: (p) => p.name.toLocaleLowerCase(),
    help: (p) => p.error ? Infinity : (p.flags || []).length,
    days: (p) => p.daysThisWeek ?? -1,
    minutes: (p) => p.minutesThisWeek ?? -1,
    answers: (p) => p.answersThisWeek ?? -1,
    rightFirst: (p) => p.questionsThisWeek > 0 ? p.rightFirstThisWeek / p.questionsThisWeek : -1,
    practises: (p) => p.practises || '',
    known: (p) => p.factsKnown ?? -1,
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

// Each heading a button: the first press sorts ascending, the next descending. The button
// takes the heading's words, and its key for another language.
function makeSortable() {
    for (const th of $('class-head').querySelectorAll('th')) {
        const button = element('button', th.textContent, 'sort-button');
        button.type = 'button';
        button.dataset.t = th.dataset.t;
        delete th.dataset.t;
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
        if (pupil.error) {
            // The record can't be read: the reason in the help column, no figures.
            row.className = 'flagged';
            cell(row, t('teacher.row.unread', {reason: pupil.error}), 'help');
            for (const className of ['number', 'number', 'number drop-4', 'number', '', 'number']) {
                cell(row, '-', className);
            }
            cell(row, '-', 'date drop-3');
            cell(row, pupil.pin ? t('teacher.yes') : t('teacher.no'), 'drop-2');
            cell(row, '-', 'drop-1');
            rows.append(row);
            if (pupil.name === focusedName) open.focus();
            continue;
        }
        cell(row, flags.map(flagWords).join('; '), 'help');
        cell(row, numberWords(pupil.daysThisWeek), 'number');
        cell(row, numberWords(pupil.minutesThisWeek), 'number');
        cell(row, numberWords(pupil.answersThisWeek), 'number drop-4');
        // The share is of the week's questions: first attempts answered, skips aside.
        const questions = pupil.questionsThisWeek;
        const right = pupil.rightFirstThisWeek;
        cell(
            row,
            questions > 0 ? t('teacher.row.rightFirst', {
                right: numberWords(right),
                questions: numberWords(questions),
                share: percentWords(share(right, questions)),
            }) :
                            '-',
            'number');
        showPractice(cell(row, pupil.practises ? operationWords(pupil.practises) : '-'), pupil);
        cell(
            row, pupil.factsKnown === null ? '-' : `${pupil.factsKnown}/${rules.facts.perOperation}`,
            'number');
        cell(row, pupil.lastPractised || t('teacher.row.never'), 'date drop-3');
        cell(row, pupil.pin ? t('teacher.yes') : t('teacher.no'), 'drop-2');
        cell(
            row,
            pupil.level ? t('teacher.row.level', {group: groupWords(pupil.level), level: pupil.level.level}) :
                          '-',
            'drop-1');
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
    showDirections(data);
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
    $('grid-caption').textContent = t('teacher.grid.caption', {
        operation: operationWords(type),
        pupils: numberWords(grid.pupils),
        form: operation ? operation.fact : '?',
    });
    // The pupils left out of the counts, each with why.
    const unread = grid.unread || [];
    $('grid-unread').hidden = unread.length === 0;
    $('grid-unread').textContent = unread.length === 0 ? '' : t('teacher.grid.unread', {
        pupils: unread.map((u) => t('teacher.grid.unreadPupil', {name: u.name, reason: u.error}))
                    .join('; '),
    });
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

// How the report draws each fact's state: a sign and its colour; the words the legend and
// a screen reader give are the catalog's teacher.standing.STATE.
const STANDINGS = {
    fluent: {sign: '#'},
    fastOnce: {sign: '+'},
    learning: {sign: '-'},
    new: {sign: '.'},
};

// Tenths of a second as the time a child took: "2 min 40 s".
function duration(tenths) {
    const seconds = Math.floor((tenths + 5) / 10);
    const hours = Math.floor(seconds / 3600);
    const minutes = Math.floor(seconds / 60) % 60;
    const rest = seconds % 60;
    if (hours > 0) return t('teacher.duration.hours', {hours, minutes, seconds: rest});
    if (minutes > 0) return t('teacher.duration.minutes', {minutes, seconds: rest});
    return t('teacher.duration.seconds', {seconds: rest});
}

// One operation's facts: row a, column b, each cell the fact's standing.
function factGrid(facts, fluentSeconds) {
    const made = element('table', undefined, 'grid fact-grid');
    made.append(element('caption', t('teacher.facts.caption', {
        operation: operationWords(facts.name),
        fluent: numberWords(facts.fluent),
        facts: numberWords(facts.facts),
        onTheirWay: numberWords(facts.onTheirWay),
        form: facts.form,
    })));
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
            const shown = STANDINGS[standing] ? standing : 'new';
            const td = element('td', STANDINGS[shown].sign, `sign sign-${standing}`);
            td.title = t(`teacher.standing.${shown}`);
            row.append(td);
        }
        made.append(row);
    });
    const legend = element('p', undefined, 'legend');
    for (const [standing, shown] of Object.entries(STANDINGS)) {
        const words = standing === 'fluent' ?
            t('teacher.standing.fluentLegend', {seconds: numberWords(fluentSeconds)}) :
            t(`teacher.standing.${standing}`);
        legend.append(element('span', shown.sign, `sign sign-${standing}`), ` ${words}  `);
    }
    const wrap = element('div', undefined, 'table-wrap');
    wrap.append(made, legend);
    return wrap;
}

function adviceWords(report) {
    const advice = report.advice;
    if (advice.code === 'moveUp') {
        return t('teacher.advice.moveUp',
                 {questions: advice.questionsNeeded, share: percentWords(advice.passPercent)});
    }
    const row = advice.code === 'practise' ? report.rows[advice.row] : null;
    if (!row) return t('teacher.advice.answerMore', {questions: advice.questionsNeeded});
    const values = {
        lesson: groupWords(row),
        terms: row.terms,
        level: row.level,
        share: percentWords(share(row.rightFirst, row.questions)),
    };
    if (row.places === null) return t('teacher.advice.practise', values);
    return t('teacher.advice.practisePlaces',
             {...values, places: tPlural('teacher.advice.places', row.places)});
}

// The report drawn from its figures (GET /api/report?format=json).
function drawReport(target, report) {
    target.replaceChildren();
    if (report.lines === 0) {
        target.append(element('p', t('teacher.report.none')));
    } else {
        const totals = element('dl', undefined, 'totals');
        for (const [term, value] of [
                 ['rounds', numberWords(report.rounds)],
                 ['questions', numberWords(report.questions)],
                 ['firstDay', dayWords(report.firstDay)], ['lastDay', dayWords(report.lastDay)],
                 ['time', duration(report.tenthsAnswering)]]) {
            totals.append(element('dt', t(`teacher.report.${term}`)), element('dd', value));
        }
        target.append(totals);
        target.append(table(
            t('teacher.report.byLesson'),
            ['operation', 'terms', 'places', 'level', 'questions', 'rightFirst', 'skips', 'median']
                .map((heading) => t(`teacher.report.column.${heading}`)),
            report.rows.map(
                (row) => [groupWords(row), row.terms, row.places === null ? '-' : row.places,
                          row.level, numberWords(row.questions),
                          row.questions > 0 ? percentWords(share(row.rightFirst, row.questions)) :
                                              '-',
                          numberWords(row.skips),
                          row.medianTenths === null ? '-' : t('teacher.duration.tenths', {
                              seconds: numberWords(
                                  row.medianTenths / 10,
                                  {minimumFractionDigits: 1, maximumFractionDigits: 1}),
                          })]
                             .map(String))));
        for (const facts of report.facts) target.append(factGrid(facts, report.fluentSeconds));
        if (report.days.length > 0) {
            target.append(table(
                t('teacher.report.byDay'),
                ['day', 'rightFirst', 'questions'].map((h) => t(`teacher.report.column.${h}`)),
                report.days.map(
                    (day) =>
                        [dayWords(day.day), percentWords(share(day.rightFirst, day.questions)),
                         numberWords(day.questions)])));
        }
        if (report.missed.length > 0) {
            target.append(table(
                t('teacher.report.missed'),
                ['problem', 'times'].map((h) => t(`teacher.report.column.${h}`)),
                report.missed.map((miss) => [miss.problem, numberWords(miss.times)])));
        }
        target.append(element('p', adviceWords(report), 'advice'));
    }
    for (const [count, key] of [
             [report.linesPastGroups, 'linesPastGroups'], [report.missesPastMissed, 'missesPast'],
             [report.linesSkipped, 'linesSkipped']]) {
        if (count > 0) target.append(element('p', tPlural(`teacher.report.${key}`, count)));
    }
}

const downloadUrls = {};  // link id: the Blob URL it offers, freed when another replaces it
let reportName = null;  // the pupil whose report is open
let reportShown = null;  // the report's figures, drawn again in another language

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
    reportShown = report;
    drawReport($('report'), report);
    $('report-title').textContent = t('teacher.report.title', {name});
    $('letter-link').href = `/print?view=letters&name=${encodeURIComponent(name)}`;
    $('letter-link').textContent = t('print.link.letter', {name});
    openHistory(name);
    $('report-panel').hidden = false;
    $('worksheet-print').hidden = true;
    $('report-title').focus();
    $('change-pupil').value = name;

    // The record and the report's text, as the console prints it, are fetched on the
    // cookie, then offered as files the browser saves.
    const named = encodeURIComponent(name);
    await offerDownload('record-link', `/api/record?name=${named}`, 'text/csv', `${name}.csv`,
                        t('teacher.report.download', {name}));
    await offerDownload('report-text-link', `/api/report?name=${named}&format=text`, 'text/plain',
                        `${name}-report.txt`, t('teacher.report.downloadText', {name}));
}

// Offers what path gives as a file of type saved as fileName, by the link of id with words.
async function offerDownload(id, path, type, fileName, words) {
    const link = $(id);
    link.hidden = true;
    if (downloadUrls[id]) URL.revokeObjectURL(downloadUrls[id]);
    downloadUrls[id] = null;
    try {
        const text = await getText(path);
        downloadUrls[id] = URL.createObjectURL(new Blob([text], {type}));
        link.href = downloadUrls[id];
        link.download = fileName;
        link.textContent = words;
        link.hidden = false;
    } catch (error) {
        showError(error.message);
    }
}

let historyShown = null;  // the pupil's series on the page, drawn again in another language

function drawPupilHistory() {
    const target = $('pupil-history');
    target.replaceChildren(element('h3', t('teacher.history.title')));
    if (!historyShown) return;
    if (historyShown.weeks.length === 0) {
        target.append(element('p', t('teacher.report.none')));
        return;
    }
    target.append(
        factsByWeek(historyShown), rightFirstByWeek(historyShown), minutesByDay(historyShown));
}

async function openHistory(name) {
    historyShown = null;
    $('pupil-history').replaceChildren();
    let history;
    try {
        history = await getJson(`/api/history?name=${encodeURIComponent(name)}`);
    } catch (error) {
        showError(error.message);
        return;
    }
    if (reportName !== name) return;  // another pupil was opened meanwhile
    historyShown = history;
    drawPupilHistory();
}

let classHistoryShown = null;  // the class's series, drawn for the grid's operation

function drawClassHistory() {
    const target = $('class-history');
    target.replaceChildren();
    const weeks = classHistoryShown ? classHistoryShown.weeks : [];
    if (weeks.length === 0) return;
    target.append(classFactsByWeek(classHistoryShown, $('grid-type').value || 'addition'));
}

async function loadClassHistory() {
    try {
        classHistoryShown = await getJson('/api/history', true);
    } catch (error) {
        if (error.status !== 401) showError(error.message);
        return;
    }
    drawClassHistory();
}

// ---- The page's language ----

// Puts the page in the language chosen, and draws again what it shows.
async function chooseLanguage() {
    await setLanguage($('language').value, true);
    if (rules === null) return;
    rulesInWords();
    drawRows(null);
    loadGrid();
    drawClassHistory();
    if (reportShown !== null && reportName !== null) {
        drawReport($('report'), reportShown);
        $('report-title').textContent = t('teacher.report.title', {name: reportName});
        const link = $('record-link');
        if (!link.hidden) link.textContent = t('teacher.report.download', {name: reportName});
        const textLink = $('report-text-link');
        if (!textLink.hidden) {
            textLink.textContent = t('teacher.report.downloadText', {name: reportName});
        }
        drawPupilHistory();
    }
    if (rosterShown !== null) drawRoster(...rosterShown);
    fillDirectionChoices();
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
    $('worksheet-title').textContent = t('teacher.worksheet.title', {name: reportName});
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
    say(tPlural('teacher.sheets.made', pupils.length));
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
    await loadClassHistory();
    return true;
}

async function addPupil(event) {
    event.preventDefault();
    if (!$('add-form').reportValidity()) return;
    const name = $('add-name').value.trim();
    const pin = $('add-pin').value.trim();
    if (await change('POST', '/api/pupils', {name, pin}, t('teacher.list.added', {name}))) {
        $('add-name').value = '';
        $('add-pin').value = '';
    }
}

function chosenPupil() {
    say('');
    const name = $('change-pupil').value;
    if (!name) showError(t('teacher.list.choose'));
    return name || null;
}

async function renamePupil() {
    const name = chosenPupil();
    const newName = $('change-name').value.trim();
    if (!name) return;
    if (!newName) {
        showError(t('teacher.list.typeName'));
        $('change-name').focus();
        return;
    }
    if (await change(
            'PATCH', '/api/pupils', {name, newName}, t('teacher.list.renamed', {name, newName}))) {
        $('change-name').value = '';
        $('change-pupil').value = newName;
    }
}

async function setPin(pin) {
    const name = chosenPupil();
    if (!name) return;
    if (pin !== '' && !$('change-pin').checkValidity()) {
        showError(t('teacher.list.pinDigits', {digits: rules.pin.digits}));
        $('change-pin').focus();
        return;
    }
    const done = t(pin === '' ? 'teacher.list.pinCleared' : 'teacher.list.pinSet', {name});
    if (await change('PATCH', '/api/pupils', {name, pin}, done)) $('change-pin').value = '';
}

async function removePupil() {
    const name = chosenPupil();
    if (!name) return;
    if (!window.confirm(t('teacher.list.confirmRemove', {name}))) return;
    await change(
        'DELETE', `/api/pupils?name=${encodeURIComponent(name)}`, undefined,
        t('teacher.list.removed', {name}));
    if (reportName === name) $('report-panel').hidden = true;
}

// ---- A roster: many pupils at once ----

let previewed = null;  // the text last previewed, which Add the names previewed sends
let rosterShown = null;  // the preview or outcome shown: [result, applied]

function drawRoster(result, applied) {
    rosterShown = [result, applied];
    const rows = result.lines.map((line) => [
        numberWords(line.line), line.name, line.pin ? t('teacher.yes') : t('teacher.no'),
        line.refused === null ?
            t(applied ? 'teacher.roster.added' : 'teacher.roster.toAdd') :
            t('teacher.roster.refused', {reason: line.refused}),
    ]);
    const caption = applied ? t('teacher.roster.captionApplied', {added: result.added}) :
                              t('teacher.roster.caption', {
                                  toAdd: result.lines.filter((l) => l.refused === null).length,
                                  refused: result.lines.filter((l) => l.refused !== null).length,
                              });
    const headings = ['line', 'name', 'pin', 'outcome'].map((h) => t(`teacher.roster.column.${h}`));
    $('roster-preview').replaceChildren(table(caption, headings, rows));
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
    say(tPlural('teacher.roster.done', result.added));
    await loadClass();
    await loadGrid();
    await loadClassHistory();
}

// Sets what the page shows of the tutor's rules: the operations' choices and the bounds of
// each field.
function showRules() {
    rulesInWords();
    for (const id of ['worksheet-count', 'class-sheets-count']) {
        $(id).min = String(rules.worksheet.min);
        $(id).max = String(rules.worksheet.max);
        $(id).value = String(rules.worksheet.usual);
    }
    for (const id of ['add-pin', 'change-pin']) pinField($(id), rules.pin.digits);
}

// The words of the rules the page shows: the operations' names and a PIN's digits.
function rulesInWords() {
    const chosen = $('grid-type').value;
    $('grid-type').replaceChildren();
    for (const operation of rules.operations) {
        const option = element('option', operationWords(operation.name));
        option.value = operation.name;
        $('grid-type').append(option);
    }
    if (chosen) $('grid-type').value = chosen;
    $('add-pin-label').textContent = t('teacher.list.pin', {digits: rules.pin.digits});
}

// ---- Directing practice: the class's and each pupil's ----

let classDirection = null;  // as GET /api/class gives it
let directionsFilled = false;  // the forms are filled once, then again after each change

// What the pupil is set to practise, in a few words: "multiplication, facts 2,5, 20
// questions, 6 s"; the fluent time only when it is not the server's. "" for nothing set.
function practiceSetText(pupil) {
    const set = pupil.practice || {};
    const parts = [];
    if (set.operation) parts.push(operationWords(set.operation));
    if (set.facts) parts.push(t('teacher.set.facts', {set: set.facts}));
    if (set.questions) parts.push(t('teacher.set.questions', {n: set.questions}));
    if (set.fluentSeconds && set.fluentSeconds !== rules.direction.fluent.server) {
        parts.push(t('teacher.set.seconds', {n: set.fluentSeconds}));
    }
    return parts.join(', ');
}

// The class table's cell of what the pupil practises, with what the pupil is set to
// practise under it.
function showPractice(td, pupil) {
    const set = practiceSetText(pupil);
    if (set) td.append(' ', element('span', t('teacher.set.shown', {set}), 'practice-set'));
}

// Gives select these choices, keeping the one chosen; with keepOwn, a choice of its own
// that they lack (a number of questions written by hand) stays.
function setOptions(select, choices, keepOwn = false) {
    const chosen = select.value;
    if (keepOwn && chosen !== '' && !choices.some(([value]) => value === chosen)) {
        choices = [...choices, [chosen, chosen]];
    }
    select.replaceChildren(...choices.map(([value, words]) => {
        const option = element('option', words);
        option.value = value;
        return option;
    }));
    if (choices.some(([value]) => value === chosen)) select.value = chosen;
}

// The questions a session may have, in fives from the rules' least to their most.
function questionChoices() {
    const {min, max} = rules.direction.questions;
    const choices = [];
    for (let n = min; n <= max; n += 5) choices.push([String(n), String(n)]);
    return choices;
}

// The choices of both forms; a pupil's first choice of each is the class's, said.
function fillDirectionChoices() {
    const any = rules.direction.any;
    const operations = rules.operations.map((o) => [o.name, operationWords(o.name)]);
    const whole = classDirection || {operation: '', questions: ''};
    const asClass = (value) => t('teacher.direction.asClassIs', {value});
    setOptions($('class-operation'), [['', t('teacher.direction.any')], ...operations]);
    setOptions($('pupil-operation'), [
        ['', asClass(whole.operation && whole.operation !== any ?
                         operationWords(whole.operation) : t('teacher.direction.any'))],
        [any, t('teacher.direction.any')], ...operations]);
    setOptions($('class-questions'),
               [['', t('teacher.direction.noLimit')], ...questionChoices()], true);
    setOptions($('pupil-questions'), [
        ['', asClass(whole.questions && whole.questions !== any ?
                         whole.questions : t('teacher.direction.noLimit'))],
        [any, t('teacher.direction.noLimit')], ...questionChoices()], true);
    const usual = whole.fluent || rules.direction.fluent.server;
    $('class-seconds').placeholder = t('teacher.direction.usual', {n: rules.direction.fluent.server});
    $('pupil-seconds').placeholder = asClass(usual);
    $('pupil-facts').placeholder = asClass(whole.facts || t('teacher.direction.any'));
    for (const id of ['class-seconds', 'pupil-seconds']) {
        $(id).min = String(rules.direction.fluent.min);
        $(id).max = String(rules.direction.fluent.max);
    }
}

// Sets a select to value, with an option of its own when the choices lack it (a number
// of questions written by hand).
function chooseValue(select, value) {
    if (![...select.options].some((option) => option.value === value)) {
        const option = element('option', value);
        option.value = value;
        select.append(option);
    }
    select.value = value;
}

// Fills a form (prefix class or pupil) with a direction as the API gives it.
function fillDirection(prefix, direction) {
    const any = rules.direction.any;
    const open = (value) => prefix === 'class' && value === any ? '' : value;
    chooseValue($(`${prefix}-operation`), open(direction.operation));
    chooseValue($(`${prefix}-questions`), open(direction.questions));
    $(`${prefix}-facts`).value = direction.facts;
    $(`${prefix}-seconds`).value = direction.fluent > 0 ? String(direction.fluent) : '';
}

function fillChosenPupil() {
    const pupil = pupils.find((p) => p.name === $('pupil-who').value);
    if (pupil) fillDirection('pupil', pupil.direction);
}

// The class's direction and the pupils to choose from, as the table's data gives them;
// the forms are filled only when first drawn, so that a refresh keeps what is typed.
function showDirections(data) {
    classDirection = data.direction;
    fillDirectionChoices();
    setOptions($('pupil-who'), pupils.map((p) => [p.name, p.name]));
    if (!directionsFilled) {
        directionsFilled = true;
        fillDirection('class', classDirection);
        fillChosenPupil();
    }
}

// The form's direction as the API takes it.
function directionBody(prefix) {
    return {
        operation: $(`${prefix}-operation`).value,
        facts: $(`${prefix}-facts`).value.trim(),
        questions: $(`${prefix}-questions`).value,
        fluent: $(`${prefix}-seconds`).value === '' ? 0 : Number($(`${prefix}-seconds`).value),
    };
}

async function setDirection(event, prefix) {
    event.preventDefault();
    if (!$(`${prefix}-seconds`).reportValidity()) return;
    const name = $('pupil-who').value;
    if (prefix === 'pupil' && !name) return;
    const sent = prefix === 'class' ?
        change('PATCH', '/api/class', directionBody('class'), t('teacher.direction.classDone')) :
        change('PATCH', '/api/pupils', {name, ...directionBody('pupil')},
               t('teacher.direction.pupilDone', {name}));
    if (await sent) {
        fillDirection('class', classDirection);
        fillChosenPupil();
    }
}

function setUpDirections() {
    fillDirectionChoices();
    $('class-direction').addEventListener('submit', (event) => setDirection(event, 'class'));
    $('pupil-direction').addEventListener('submit', (event) => setDirection(event, 'pupil'));
    $('pupil-who').addEventListener('change', fillChosenPupil);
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
    say(t('teacher.signedOut'));
}

document.addEventListener('DOMContentLoaded', async () => {
    try {
        await startLanguages();
        if (linkToken) await send('POST', '/api/teacher/signin', {token: linkToken});
        rules = await tutorRules();
    } catch (error) {
        showError(error.message);
        return;
    }
    showRules();
    setUpDirections();
    makeSortable();
    $('grid-type').addEventListener('change', () => {
        loadGrid();
        drawClassHistory();
    });
    $('language').addEventListener('change', chooseLanguage);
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
    loadClass().then(loadGrid).then(loadClassHistory);
});
