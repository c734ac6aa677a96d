// The teacher's page: the class at a glance, a pupil's report, worksheets and the class
// list. Every request carries the token that uxa printed in the teacher's address.
'use strict';

const TOKEN_KEY = 'uxa-teacher-token';
const OPERATIONS = ['addition', 'subtraction', 'multiplication', 'division'];

// The token arrives once in the address; it is kept for this tab only and taken out of the
// address bar, so it is neither left on screen nor in the history.
function takeToken() {
    const url = new URL(window.location.href);
    const fromUrl = url.searchParams.get('token');
    if (fromUrl) {
        sessionStorage.setItem(TOKEN_KEY, fromUrl);
        url.searchParams.delete('token');
        history.replaceState(null, '', url.pathname + url.search + url.hash);
    }
    return sessionStorage.getItem(TOKEN_KEY);
}

const token = takeToken();

// Sends one API request with the token, as send does.
const request = (method, path, body) =>
    send(method, path, body, {Authorization: `Bearer ${token}`});

const getJson = async (path) => (await request('GET', path)).json();
const getText = async (path) => (await request('GET', path)).text();

function say(text) {
    $('done-note').textContent = text;
}

function cell(row, text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    row.append(td);
    return td;
}

// ---- The class ----

let pupils = [];

async function loadClass() {
    let data;
    try {
        data = await getJson('/api/class');
    } catch (error) {
        showError(error.message);
        return;
    }
    pupils = data.pupils;
    const rows = $('class-rows');
    rows.replaceChildren();
    for (const pupil of pupils) {
        const row = document.createElement('tr');
        const nameCell = document.createElement('th');
        nameCell.scope = 'row';
        const open = document.createElement('button');
        open.type = 'button';
        open.className = 'link-button';
        open.textContent = pupil.name;
        open.addEventListener('click', () => openReport(pupil.name));
        nameCell.append(open);
        row.append(nameCell);
        cell(row, pupil.pin ? 'yes' : 'no');
        cell(row, pupil.lastPractised || 'never', 'date');
        cell(row, String(pupil.answersThisWeek), 'number');
        // The share is of the week's questions: first attempts answered, skips aside.
        const questions = pupil.questionsThisWeek;
        const right = pupil.rightFirstThisWeek;
        cell(
            row,
            questions > 0 ? `${right} of ${questions} (${Math.round((100 * right) / questions)}%)` :
                            '-',
            'number');
        for (const operation of OPERATIONS) {
            const fluent = pupil.facts && Number.isInteger(pupil.facts[operation]) ?
                pupil.facts[operation] :
                0;
            cell(row, `${fluent}/100`, 'number');
        }
        cell(row, pupil.level ? `${pupil.level.group}, level ${pupil.level.level}` : '-');
        rows.append(row);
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

const FACT_WORDS = {
    addition: 'row a, column b: a + b',
    subtraction: 'row a, column b: (a + b) - b',
    multiplication: 'row a, column b: a X b',
    division: 'row a, column b: (a X b) / b',
};

async function loadGrid() {
    const type = $('grid-type').value;
    let grid;
    try {
        grid = await getJson(`/api/grid?type=${encodeURIComponent(type)}`);
    } catch (error) {
        showError(error.message);
        return;
    }
    const rule = FACT_WORDS[type];
    $('grid-caption').textContent =
        `Pupils fluent in each ${type} fact, of ${grid.pupils} (${rule})`;
    const body = $('grid-rows');
    body.replaceChildren();
    const head = document.createElement('tr');
    const corner = document.createElement('th');
    corner.scope = 'col';
    corner.textContent = `a \\ b`;
    head.append(corner);
    for (let b = 1; b <= 10; b++) {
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

const SIGN_CLASS = {
    '#': 'sign-fluent',
    '+': 'sign-right',
    'x': 'sign-missed',
    '.': 'sign-never'
};

function sign(character) {
    const span = document.createElement('span');
    span.className = `sign ${SIGN_CLASS[character]}`;
    span.textContent = character;
    return span;
}

// Appends one line of the report. A fact grid's row (" 7 |  #  +  x  .") and the legend
// under the grid get their signs drawn as coloured cells; the text stays as it was.
function reportLine(target, line) {
    const gridRow = /^(\s*\d+ \|)((?:\s+[#+x.])+)(\s*)$/.exec(line);
    const legend = /^# fluent/.test(line);
    if (!gridRow && !legend) {
        target.append(line, '\n');
        return;
    }
    const start = gridRow ? gridRow[1].length : 0;
    target.append(line.slice(0, start));
    for (const character of line.slice(start)) {
        // In the legend, a sign stands at the start or after two blanks.
        target.append(character in SIGN_CLASS ? sign(character) : character);
    }
    target.append('\n');
}

let recordUrl = null;   // the Blob URL of the record shown, freed when another replaces it
let reportName = null;  // the pupil whose report is open

async function openReport(name) {
    showError('');
    say('');
    reportName = name;
    let text;
    try {
        text = await getText(`/api/report?name=${encodeURIComponent(name)}`);
    } catch (error) {
        showError(error.message);
        return;
    }
    const report = $('report');
    report.replaceChildren();
    for (const line of text.replace(/\n$/, '').split('\n')) reportLine(report, line);
    $('report-title').textContent = `Report: ${name}`;
    $('report-panel').hidden = false;
    $('worksheet-print').hidden = true;
    $('report-title').focus();
    $('change-pupil').value = name;

    // The record is fetched with the token, then offered as a file the browser saves.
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

// A worksheet's text is its problems, a form feed, then its key.
function splitWorksheet(text) {
    const at = text.indexOf('\f');
    return at < 0 ? [text, ''] : [text.slice(0, at), text.slice(at + 1)];
}

function sheet(heading, text) {
    const page = document.createElement('article');
    page.className = 'sheet';
    if (heading) {
        const h3 = document.createElement('h3');
        h3.textContent = heading;
        page.append(h3);
    }
    const pre = document.createElement('pre');
    pre.textContent = text.replace(/\n+$/, '');
    page.append(pre);
    return page;
}

function count(id) {
    const input = $(id);
    return input.reportValidity() ? Number(input.value) : null;
}

async function makeWorksheet(event) {
    event.preventDefault();
    const n = count('worksheet-count');
    if (n === null || reportName === null) return;
    showError('');
    let text;
    try {
        text = await getText(`/api/worksheet?name=${encodeURIComponent(reportName)}&count=${n}`);
    } catch (error) {
        showError(error.message);
        return;
    }
    const [problems, key] = splitWorksheet(text);
    $('worksheet-sheets')
        .replaceChildren(sheet(reportName, problems), sheet(`${reportName}: key`, key));
    $('worksheet-title').textContent = `Worksheet: ${reportName}`;
    $('worksheet-print').hidden = false;
    $('worksheet-title').focus();
}

async function makeClassSheets(event) {
    event.preventDefault();
    const n = count('class-sheets-count');
    if (n === null) return;
    showError('');
    const problemPages = [];
    const keyPages = [];
    for (const pupil of pupils) {
        let text;
        try {
            text =
                await getText(`/api/worksheet?name=${encodeURIComponent(pupil.name)}&count=${n}`);
        } catch (error) {
            showError(`${pupil.name}: ${error.message}`);
            return;
        }
        const [problems, key] = splitWorksheet(text);
        problemPages.push(sheet(pupil.name, problems));
        keyPages.push(sheet(`${pupil.name}: key`, key));
    }
    $('class-print-sheets').replaceChildren(...problemPages, ...keyPages);
    $('class-print').hidden = false;
    $('class-print-title').focus();
    say(`Worksheets made for ${pupils.length} pupils.`);
}

// Prints one section alone: the print style hides the rest of the page.
function printSection(id) {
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
    if (pin !== '' && !/^[0-9]{4}$/.test(pin)) {
        showError('A PIN is 4 digits.');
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

document.addEventListener('DOMContentLoaded', () => {
    if (!token) {
        $('no-token').hidden = false;
        return;
    }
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
    loadClass().then(loadGrid);
});
