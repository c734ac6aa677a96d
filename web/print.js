// The teacher's printouts: the class report on one A4 landscape page (the class table with
// its flags and the class's facts known by week), and a one-page letter to each pupil's
// family. Every word comes from the pupils' catalogs (/i18n/LANG.json, keys print.*), in
// the language the pupils' page would choose; the figures come from the teacher's API.
//   /print                      the class report
//   /print?view=letters         a letter to every family, one a page
//   /print?view=letters&name=N  the letter to one pupil's family
'use strict';

// ---- Words ----

const LANGUAGES = ['en', 'de', 'fr', 'es'];
const LANGUAGE_COOKIE = 'uxa-language';
let language = 'en';
let words = {};

// The catalog's words for key, each {name} replaced by values[name]; the key itself when the
// catalog lacks it. The pages' shared catalog loading can take its place as it is.
function t(key, values = {}) {
    const text = Object.prototype.hasOwnProperty.call(words, key) ? words[key] : key;
    return text.replace(/\{([a-zA-Z]+)\}/g, (whole, name) =>
        Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole);
}

// The words of key.one or key.other as the language counts n.
function tPlural(key, n, values = {}) {
    const form = new Intl.PluralRules(language).select(n);
    const chosen = Object.prototype.hasOwnProperty.call(words, `${key}.${form}`) ? form : 'other';
    return t(`${key}.${chosen}`, {n: number(n), ...values});
}

// The language the pupils' page keeps in its cookie, else the browser's first we have.
function firstLanguage() {
    const kept = /(?:^|;\s*)uxa-language=([a-z]+)/.exec(document.cookie);
    if (kept && LANGUAGES.includes(kept[1])) return kept[1];
    for (const wanted of navigator.languages || [navigator.language || 'en']) {
        const base = String(wanted).toLowerCase().split('-')[0];
        if (LANGUAGES.includes(base)) return base;
    }
    return 'en';
}

const catalogs = {};
async function loadCatalog(lang) {
    if (!catalogs[lang]) catalogs[lang] = await (await send('GET', `/i18n/${lang}.json`)).json();
    return catalogs[lang];
}

const number = (n) => new Intl.NumberFormat(language).format(n);
// part of whole as the language writes a whole percent, rounded half up.
const percent = (part, whole) =>
    new Intl.NumberFormat(language, {style: 'percent'}).format(Math.round((100 * part) / whole) / 100);
// A local day "2027-01-04" as the language writes it.
const longDate = (iso) => new Intl.DateTimeFormat(language, {dateStyle: 'long', timeZone: 'UTC'})
                              .format(new Date(`${iso}T00:00:00Z`));
const shortDate = (iso) =>
    new Intl.DateTimeFormat(language, {day: 'numeric', month: 'short', timeZone: 'UTC'})
        .format(new Date(`${iso}T00:00:00Z`));
const list = (items) => new Intl.ListFormat(language, {type: 'conjunction'}).format(items);

// Today as the browser's calendar has it, as an ISO day.
function todayIso() {
    const now = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

// ---- Building blocks ----

function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined && text !== null) made.textContent = text;
    if (className) made.className = className;
    return made;
}

const SVG = 'http://www.w3.org/2000/svg';
function svg(tag, attributes = {}) {
    const made = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
    return made;
}

// A table of headings and rows of cells, the first cell of each row its heading.
function table(caption, headings, rows, className) {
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

// A chart of facts known week by week: for each series a line (and, with low and high, the
// band between them), drawn as SVG with an accessible name, and a table of the same figures
// behind it for a screen reader. weeks: [{week, series: [{value, low, high}]}]; series:
// [{name}] in the same order.
function weeksChart(title, weeks, series, most) {
    const figure = element('figure', undefined, 'print-chart');
    const width = 600;
    const height = 220;
    const left = 40;
    const right = 12;
    const top = 12;
    const bottom = 28;
    const x = (i) => left + (weeks.length === 1 ? (width - left - right) / 2 :
                                                   (i * (width - left - right)) / (weeks.length - 1));
    const y = (value) => top + (height - top - bottom) * (1 - value / most);
    const last = weeks[weeks.length - 1];
    const said = series.map((s, j) => `${s.name}: ${number(last.series[j].value)}`);
    const picture = svg('svg', {viewBox: `0 0 ${width} ${height}`, role: 'img'});
    picture.setAttribute(
        'aria-label',
        `${title}. ${t('print.chart.latest', {week: longDate(last.week), values: list(said)})}`);
    for (const step of [0, 0.25, 0.5, 0.75, 1]) {
        const value = Math.round(most * step);
        picture.append(svg('line', {x1: left, x2: width - right, y1: y(value), y2: y(value),
                                    class: 'print-chart-grid'}));
        const label = svg('text', {x: left - 6, y: y(value) + 4, class: 'print-chart-label', 'text-anchor': 'end'});
        label.textContent = number(value);
        picture.append(label);
    }
    // At most 8 week labels, the last always among them.
    const every = Math.max(1, Math.ceil(weeks.length / 8));
    weeks.forEach((week, i) => {
        if ((weeks.length - 1 - i) % every !== 0) return;
        const label = svg('text', {x: x(i), y: height - 8, class: 'print-chart-label', 'text-anchor': 'middle'});
        label.textContent = shortDate(week.week);
        picture.append(label);
    });
    series.forEach((s, j) => {
        if (weeks.some((week) => week.series[j].low !== undefined)) {
            const upper = weeks.map((week, i) => `${x(i)},${y(week.series[j].high)}`);
            const lower = weeks.map((week, i) => `${x(i)},${y(week.series[j].low)}`).reverse();
            picture.append(svg('polygon', {points: [...upper, ...lower].join(' '),
                                           class: `print-chart-band print-chart-series-${j}`}));
        }
        const points = weeks.map((week, i) => `${x(i)},${y(week.series[j].value)}`).join(' ');
        picture.append(svg('polyline', {points, class: `print-chart-line print-chart-series-${j}`}));
        weeks.forEach((week, i) => picture.append(svg('circle', {
            cx: x(i), cy: y(week.series[j].value), r: 3, class: `print-chart-dot print-chart-series-${j}`})));
    });
    const caption = element('figcaption', title);
    const legend = element('p', undefined, 'print-chart-legend');
    series.forEach((s, j) => {
        const key = element('span', undefined, `print-chart-key print-chart-series-${j}`);
        key.setAttribute('aria-hidden', 'true');
        legend.append(key, ` ${s.name}  `);
    });
    const headings = [{text: t('print.chart.week')}];
    for (const s of series) {
        headings.push({text: s.name, className: 'number'});
        if (s.range) headings.push({text: t('print.chart.range', {name: s.name}), className: 'number'});
    }
    const rows = weeks.map((week) => {
        const cells = [longDate(week.week)];
        week.series.forEach((point, j) => {
            cells.push(number(point.value));
            if (series[j].range) {
                cells.push(t('print.chart.fromTo', {low: number(point.low), high: number(point.high)}));
            }
        });
        return {cells};
    });
    const behind = table(title, headings, rows, 'sr-only');
    figure.append(caption, picture, legend, behind);
    return figure;
}

// Shrinks the type of a printed page until its content fits the page's height, so that a
// class of 30, or a long letter, stays on one sheet.
function fitPage(page) {
    const content = page.querySelector('.page-content');
    let size = 100;
    while (content.scrollHeight > page.clientHeight && size > 55) {
        size -= 5;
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

// The teacher's API's history of the class or of one pupil, when the server gives one.
async function historyOf(name) {
    const path = name === undefined ? '/api/history' : `/api/history?name=${encodeURIComponent(name)}`;
    try {
        return await (await send('GET', path)).json();
    } catch (error) {
        if (error.status === 404) return null;
        throw error;
    }
}

// The class's facts known of operation by week, as the chart takes them; [] for none.
function classWeeks(history, operation) {
    if (!history || !Array.isArray(history.weeks)) return [];
    return history.weeks.filter((week) => week.known && week.known[operation])
        .map((week) => {
            const known = week.known[operation];
            return {week: week.week, series: [{value: known.median, low: known.low, high: known.high}]};
        });
}

function classReport(data, history, rules) {
    const pupils = [...data.pupils].sort(
        (a, b) => (b.flags || []).length - (a.flags || []).length ||
            a.name.toLocaleLowerCase().localeCompare(b.name.toLocaleLowerCase(), language));
    const page = element('section', undefined, 'printed-page report-page');
    page.setAttribute('aria-labelledby', 'report-heading');
    const content = element('div', undefined, 'page-content');
    const heading = element('h2', t('print.class.heading', {date: longDate(todayIso())}));
    heading.id = 'report-heading';
    const flagged = pupils.filter((p) => (p.flags || []).length > 0).length;
    const summary = element('p', t('print.class.summary', {flagged: number(flagged), pupils: number(pupils.length)}));
    const headings = [
        {text: t('print.col.name')}, {text: t('print.col.help')},
        {text: t('print.col.days'), className: 'number'},
        {text: t('print.col.minutes'), className: 'number'},
        {text: t('print.col.rightFirst'), className: 'number'}, {text: t('print.col.practises')},
        {text: t('print.col.known'), className: 'number'}, {text: t('print.col.last')},
    ];
    const rows = pupils.map((p) => ({
        className: (p.flags || []).length > 0 ? 'flagged' : '',
        cells: [
            p.name, (p.flags || []).map(flagWords).join('; '), number(p.daysThisWeek),
            number(p.minutesThisWeek),
            p.questionsThisWeek > 0 ? percent(p.rightFirstThisWeek, p.questionsThisWeek) : '-',
            p.practises ? t(`type.${p.practises}`) : '-',
            p.factsKnown === null ? '-' :
                                    t('print.class.known', {known: number(p.factsKnown),
                                                            facts: number(rules.facts.perOperation)}),
            p.lastPractised ? shortDate(p.lastPractised) : t('print.never'),
        ],
    }));
    const body = element('div', undefined, 'report-body');
    body.append(table(t('print.class.caption'), headings, rows, 'class-report-table'));
    const operation = mostPractised(pupils, rules.operations.map((o) => o.name));
    const weeks = operation ? classWeeks(history, operation) : [];
    if (weeks.length > 0) {
        const name = t(`type.${operation}`);
        body.append(weeksChart(
            t('print.chart.class', {operation: name}), weeks,
            [{name: t('print.chart.median'), range: true}], rules.facts.perOperation));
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

// The pupil's facts known of each operation by week, as the chart takes them; [] for none.
function pupilWeeks(history, operations) {
    if (!history || !Array.isArray(history.weeks) || operations.length === 0) return [];
    return history.weeks.filter((week) => week.known)
        .map((week) => ({week: week.week, series: operations.map((o) => ({value: week.known[o] || 0}))}));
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
            tPlural('print.letter.days', report.days.length, {name: pupil.name}),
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
        const operations = history && Array.isArray(history.practised) ?
            rules.operations.map((o) => o.name).filter((o) => history.practised.includes(o)) :
            [];
        const weeks = pupilWeeks(history, operations);
        if (weeks.length > 0) {
            content.append(weeksChart(
                t('print.letter.chart'), weeks, operations.map((o) => ({name: t(`type.${o}`)})),
                rules.facts.perOperation));
        }
    }

    content.append(element('h3', t('print.letter.next')));
    const next = element('ul');
    const chosen = setWords(pupil.factSet);
    if (chosen) next.append(element('li', t('print.letter.nextSet', {facts: chosen})));
    const operation = pupil.practises || (report.facts[0] ? report.facts[0].type : null);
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
            for (const pupil of pupils) {
                const named = encodeURIComponent(pupil.name);
                const report = await (await send('GET', `/api/report?name=${named}&format=json`)).json();
                drawn.push(letter(pupil, report, await historyOf(pupil.name), rules));
            }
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

async function useLanguage(lang) {
    words = await loadCatalog(lang);
    language = lang;
    document.documentElement.lang = lang;
    for (const labelled of document.querySelectorAll('[data-t]')) {
        labelled.textContent = t(labelled.dataset.t);
    }
    $('language').value = lang;
}

document.addEventListener('DOMContentLoaded', async () => {
    try {
        await Promise.all(LANGUAGES.map(loadCatalog));
        for (const lang of LANGUAGES) {
            const option = element('option', catalogs[lang]['language.name']);
            option.value = lang;
            $('language').append(option);
        }
        await useLanguage(firstLanguage());
    } catch (error) {
        showError(error.message);
        return;
    }
    // A letter may go to a family of another language than the teacher's: chosen here, it
    // is not kept.
    $('language').addEventListener('change', async () => {
        delete document.body.dataset.ready;
        await useLanguage($('language').value);
        await draw();
    });
    $('print-button').addEventListener('click', () => window.print());
    await draw();
});
