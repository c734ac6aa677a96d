// The teacher's printouts: the class report on one A4 landscape page (the class table with
// its flags and the class's facts known by week), and a one-page letter to each pupil's
// family. Every word comes from the pupils' catalogs (/i18n/LANG.json, keys print.*), in
// the language the pupils' page would choose; the figures come from the teacher's API.
//   /print                      the class report
//   /print?view=letters         a letter to every family, one a page
//   /print?view=letters&name=N  the letter to one pupil's family
'use strict';

// ---- Words ----

// The catalogs and the language are the pages' own (common.js); numbers, days and lists as
// the language writes them.
const number = (n) => numberWords(n);
// part of whole as the language writes a whole percent, rounded half up.
const percent = (part, whole) => percentWords(share(part, whole));
const longDate = (iso) => dayWords(iso, {dateStyle: 'long'});
const shortDate = (iso) => dayWords(iso, {day: 'numeric', month: 'short'});
const list = (items) => format(Intl.ListFormat, {type: 'conjunction'}).format(items);

// Today as the browser's calendar has it, as an ISO day.
function todayIso() {
    const now = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

// ---- Building blocks ----

// A table of headings and rows of cells, the first cell of each row its heading.
function printTable(caption, headings, rows, className) {
    const made = element('table', undefined, className);
    if (caption) made.append(element('caption', caption));
    const head = element('thead');
    const headRow = element('tr');
    for (const heading of headings) {
        const th = element('th', heading.text);
        th.scope = 'col';
        if (heading.className) th.className = heading.className;
        headRow.append(th);
    }
    head.append(headRow);
    const body = element('tbody');
    for (const row of rows) {
        const tr = element('tr');
        if (row.className) tr.className = row.className;
        row.cells.forEach((text, i) => {
            const cell = element(i === 0 ? 'th' : 'td', text, headings[i].className);
            if (i === 0) cell.scope = 'row';
            tr.append(cell);
        });
        body.append(tr);
    }
    made.append(head, body);
    return made;
}

// Shrinks the type of a printed page until its content fits the page's height, so that a
// class of 30, or a long letter, stays on one sheet.
function fitPage(page) {
    const content = page.querySelector('.page-content');
    let size = 100;
    while (content.scrollHeight > page.clientHeight && size > 50) {
        size -= 2.5;
        content.style.fontSize = `${size}%`;
    }
}

// ---- The class report ----

const flagWords = (flag) => {
    if (flag.flag === 'idle') {
        return flag.schoolDays === null ? t('print.flag.never') :
                                          t('print.flag.idle', {days: number(flag.schoolDays)});
    }
    if (flag.flag === 'rightFirst') {
        return t('print.flag.rightFirst',
                 {percent: percent(flag.rightFirst, flag.questions), under: percent(flag.under, 100)});
    }
    if (flag.flag === 'noNewFact') return t('print.flag.noNewFact', {weeks: number(flag.days / 7)});
    return flag.flag;
};

// The operation the most pupils practise, the first on a tie; null for none.
function mostPractised(pupils, operations) {
    let best = null;
    let bestCount = 0;
    for (const operation of operations) {
        const count = pupils.filter((p) => p.practises === operation).length;
        if (count > bestCount) {
            best = operation;
            bestCount = count;
        }
    }
    return best;
}

// The history of the class, or of the pupil of that name, as GET /api/history gives it.
async function historyOf(name) {
    const path = name === undefined ? '/api/history' : `/api/history?name=${encodeURIComponent(name)}`;
    return (await send('GET', path)).json();
}

function classReport(data, history, rules) {
    // A pupil whose record can't be read first, then the flagged, as the class table.
    const needs = (p) => p.error ? Infinity : (p.flags || []).length;
    const pupils = [...data.pupils].sort(
        (a, b) => needs(b) - needs(a) ||
            a.name.toLocaleLowerCase().localeCompare(b.name.toLocaleLowerCase(), language));
    const page = element('section', undefined, 'printed-page report-page');
    page.setAttribute('aria-labelledby', 'report-heading');
    const content = element('div', undefined, 'page-content');
    const heading = element('h2', t('print.class.heading', {date: longDate(todayIso())}));
    heading.id = 'report-heading';
    const flagged = pupils.filter((p) => needs(p) > 0).length;
    const summary = element('p', t('print.class.summary', {flagged: number(flagged), pupils: number(pupils.length)}));
    const headings = [
        {text: t('print.col.name')}, {text: t('print.col.help')},
        {text: t('print.col.days'), className: 'number'},
        {text: t('print.col.minutes'), className: 'number'},
        {text: t('print.col.rightFirst'), className: 'number'}, {text: t('print.col.practises')},
        {text: t('print.col.known'), className: 'number'}, {text: t('print.col.last')},
    ];
    const rows = pupils.map((p) => p.error ? {
        className: 'flagged',
        cells: [p.name, t('teacher.row.unread', {reason: p.error}), '-', '-', '-', '-', '-', '-'],
    } : {
        className: needs(p) > 0 ? 'flagged' : '',
        cells: [
            p.name, (p.flags || []).map(flagWords).join('; '), number(p.daysThisWeek),
            number(p.minutesThisWeek),
            p.questionsThisWeek > 0 ? percent(p.rightFirstThisWeek, p.questionsThisWeek) : '-',
            p.practises ? operationWords(p.practises) : '-',
            p.factsKnown === null ? '-' :
                                    t('print.class.known', {known: number(p.factsKnown),
                                                            facts: number(rules.facts.perOperation)}),
            p.lastPractised ? shortDate(p.lastPractised) : t('print.never'),
        ],
    });
    const body = element('div', undefined, 'report-body');
    body.append(printTable(t('print.class.caption'), headings, rows, 'class-report-table'));
    const operation = mostPractised(pupils, rules.operations.map((o) => o.name));
    if (operation && history && history.weeks.length > 0) {
        body.append(classFactsByWeek(history, operation));
    }
    content.append(heading, summary, body);
    page.append(content);
    return page;
}

// ---- The letters ----

// A fact of the grid, row a and column b, as the language writes it.
function factText(operation, a, b) {
    const sign = t(`sign.${operation}`);
    if (operation === 'subtraction') return `${number(a + b)} ${sign} ${number(b)}`;
    if (operation === 'division') return `${number(a * b)} ${sign} ${number(b)}`;
    return `${number(a)} ${sign} ${number(b)}`;
}

// The facts of operation to practise next: those begun first, then those not yet asked,
// at most count of them.
function nextFacts(facts, count) {
    const found = {learning: [], fastOnce: [], new: []};
    facts.rows.forEach((standings, a) => standings.forEach((standing, b) => {
        if (found[standing]) found[standing].push(factText(facts.type, a + 1, b + 1));
    }));
    return [...found.learning, ...found.fastOnce, ...found.new].slice(0, count);
}

// The set of facts the teacher chose, in words; "" for none.
function setWords(factSet) {
    if (!factSet) return '';
    const parts = factSet.split(',').filter((p) => p !== '');
    return list(parts.map((p) => /^\d+$/.test(p) ? number(Number(p)) : t(`print.set.${p}`)));
}

const NEXT_FACTS = 6;

function letter(pupil, report, history, rules) {
    const page = element('section', undefined, 'printed-page letter-page');
    const id = `letter-${Math.random().toString(36).slice(2)}`;
    page.setAttribute('aria-labelledby', id);
    const content = element('div', undefined, 'page-content');
    const heading = element('h2', t('print.letter.title', {name: pupil.name}));
    heading.id = id;
    content.append(heading, element('p', longDate(todayIso()), 'letter-date'),
                   element('p', t('print.letter.greeting', {name: pupil.name})));
    if (report.lines === 0 || report.questions === 0) {
        content.append(element('p', t('print.letter.none', {name: pupil.name})));
    } else {
        content.append(element('p', t('print.letter.intro', {
            name: pupil.name, first: longDate(report.firstDay), last: longDate(report.lastDay)})));
        const rightFirst = report.rows.reduce((sum, row) => sum + row.rightFirst, 0);
        const asked = report.rows.reduce((sum, row) => sum + row.questions, 0);
        content.append(element('p', [
            tPlural('print.letter.days', report.days.length,
                    {name: pupil.name, n: number(report.days.length)}),
            t('print.letter.sums', {
                questions: number(report.questions),
                minutes: number(Math.round(report.tenthsAnswering / 600)),
            }),
            asked > 0 ? t('print.letter.rightFirst', {percent: percent(rightFirst, asked)}) : '',
        ].filter((s) => s !== '').join(' ')));

        content.append(element('h3', t('print.letter.practised', {name: pupil.name})));
        const practised = element('ul');
        for (const row of report.rows) {
            practised.append(element('li', t('print.letter.row', {
                kind: t(`kind.${row.numbers}`), type: t(`type.${row.type}`),
                questions: number(row.questions),
                percent: row.questions > 0 ? percent(row.rightFirst, row.questions) : '-',
            })));
        }
        content.append(practised);

        const begun = report.facts.filter((f) => f.fluent + f.onTheirWay > 0);
        if (begun.length > 0) {
            content.append(element('h3', t('print.letter.known')));
            const known = element('ul');
            for (const facts of begun) {
                known.append(element('li', t('print.letter.knownLine', {
                    type: t(`type.${facts.type}`), known: number(facts.fluent),
                    facts: number(facts.facts), onTheirWay: number(facts.onTheirWay),
                })));
            }
            content.append(known);
        }
        if (history && history.weeks.length > 0) {
            content.append(factsByWeek(history, `${id}-facts-by-week`));
        }
    }

    content.append(element('h3', t('print.letter.next')));
    const next = element('ul');
    // What the teacher set the pupil to practise comes first, else what the pupil practised.
    const set = pupil.practice || {};
    const chosen = setWords(set.facts !== undefined ? set.facts : pupil.factSet);
    if (chosen) next.append(element('li', t('print.letter.nextSet', {facts: chosen})));
    const operation =
        set.operation || pupil.practises || (report.facts[0] ? report.facts[0].type : null);
    const facts = report.facts.find((f) => f.type === operation);
    if (facts) {
        const upcoming = nextFacts(facts, NEXT_FACTS);
        next.append(element('li', upcoming.length > 0 ?
            t('print.letter.nextFacts', {type: t(`type.${operation}`), facts: list(upcoming)}) :
            t('print.letter.allKnown', {type: t(`type.${operation}`)})));
    }
    next.append(element('li', t('print.letter.tip')));
    content.append(next, element('p', t('print.letter.closing'), 'letter-closing'),
                   element('p', t('print.letter.signature'), 'letter-signature'));
    page.append(content);
    return page;
}

// ---- The page ----

// The paper of each view, which the pages' sizes in app.css fit.
const PAPER = {
    report: '@page { size: A4 landscape; margin: 10mm; }',
    letters: '@page { size: A4 portrait; margin: 15mm; }',
};

function usePaper(which) {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(PAPER[which]);
    document.adoptedStyleSheets = [sheet];
}

const view = new URLSearchParams(window.location.search);

async function draw() {
    const pages = $('pages');
    showError('');
    $('no-token').hidden = true;
    let rules;
    let data;
    try {
        rules = await tutorRules();
        data = await (await send('GET', '/api/class')).json();
    } catch (error) {
        if (error.status === 401) {
            $('no-token').hidden = false;
            pages.replaceChildren();
        } else {
            showError(error.message);
        }
        return;
    }
    const drawn = [];
    try {
        if (view.get('view') === 'letters') {
            usePaper('letters');
            $('print-title').textContent = t('print.title.letters');
            const wanted = view.get('name');
            const pupils = wanted === null ? data.pupils : data.pupils.filter((p) => p.name === wanted);
            if (pupils.length === 0) pages.replaceChildren(element('p', t('print.letters.none')));
            // One after another: a class's letters ask the server one pupil at a time.
            const unread = [];
            for (const pupil of pupils) {
                const named = encodeURIComponent(pupil.name);
                try {
                    const report =
                        await (await send('GET', `/api/report?name=${named}&format=json`)).json();
                    drawn.push(letter(pupil, report, await historyOf(pupil.name), rules));
                } catch (error) {
                    // The record can't be read: that letter waits, the others are printed.
                    if (error.status !== 500) throw error;
                    unread.push(`${pupil.name}: ${error.message}`);
                }
            }
            showError(unread.join('; '));
        } else {
            usePaper('report');
            $('print-title').textContent = t('print.title.class');
            drawn.push(classReport(data, await historyOf(), rules));
        }
    } catch (error) {
        showError(error.message);
        return;
    }
    document.title = $('print-title').textContent;
    if (drawn.length > 0) pages.replaceChildren(...drawn);
    for (const page of drawn) fitPage(page);
    document.body.dataset.ready = 'true';
}

document.addEventListener('DOMContentLoaded', async () => {
    try {
        await startLanguages();
    } catch (error) {
        showError(error.message);
        return;
    }
    // A letter may go to a family of another language than the teacher's: chosen here, it
    // is not kept.
    $('language').addEventListener('change', async () => {
        delete document.body.dataset.ready;
        await setLanguage($('language').value, false);
        await draw();
    });
    $('print-button').addEventListener('click', () => window.print());
    await draw();
});
