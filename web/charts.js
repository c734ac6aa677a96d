// What the teacher's pages share: elements and tables, the words of shares and operations,
// and the charts of a record over time, each an SVG named by its title with a sentence of
// where it ends and a table of its figures behind it for a screen reader.
'use strict';

// part of whole in whole percent, rounded half up.
const share = (part, whole) => Math.round((100 * part) / whole);

// A whole percent as the language writes it.
const percentWords = (percent) => numberWords(percent / 100, {style: 'percent'});

// An operation of the API (addition, ..., mixed) in the language's words.
const operationWords = (name) => t(`teacher.operation.${name}`);

function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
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


// ---- History: charts drawn from the record ----

const SVG = 'http://www.w3.org/2000/svg';
// A chart's box in its own units: the plot, with room for the axes' words and the lines'
// names at their ends.
const CHART = {width: 640, height: 240, left: 52, right: 130, top: 14, bottom: 34};
const PLOT_WIDTH = CHART.width - CHART.left - CHART.right;
const PLOT_HEIGHT = CHART.height - CHART.top - CHART.bottom;
// Each operation's line: its dashes, and a colour by its class (op-NAME), so that no line is
// told by colour alone.
const DASHES = {addition: '', subtraction: '8 4', multiplication: '2 4', division: '10 4 2 4'};
const DAY_MS = 24 * 60 * 60 * 1000;
const TENTHS_A_MINUTE = 600;

function svg(tag, attributes = {}, ...children) {
    const made = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
    made.append(...children);
    return made;
}

// The least of a few round steps times a power of ten at or above value (at least 1).
function roundUp(value) {
    for (let power = 1;; power *= 10) {
        for (const step of [1, 1.2, 1.6, 2, 3, 4, 5, 6, 8]) {
            if (step * power >= value) return step * power;
        }
    }
}

// The x of point i of count points across the plot, and the y of value of max.
const xAt = (i, count) =>
    CHART.left + (count <= 1 ? PLOT_WIDTH / 2 : (i * PLOT_WIDTH) / (count - 1));
const yAt = (value, max) => CHART.top + PLOT_HEIGHT - (value * PLOT_HEIGHT) / max;

// The axes: lines across at 0, half and max, each with its value, and the first and last
// of the labels along the bottom.
function axes(max, first, last, format = numberWords) {
    const drawn = [];
    for (const value of [0, max / 2, max]) {
        const y = yAt(value, max);
        drawn.push(
            svg('line', {x1: CHART.left, x2: CHART.left + PLOT_WIDTH, y1: y, y2: y, class: 'rule'}),
            svg('text', {x: CHART.left - 6, y: y + 4, 'text-anchor': 'end'}, format(value)));
    }
    const bottom = CHART.height - 10;
    drawn.push(svg('text', {x: CHART.left, y: bottom}, first));
    if (last !== first) {
        drawn.push(svg('text', {x: CHART.left + PLOT_WIDTH, y: bottom, 'text-anchor': 'end'}, last));
    }
    return drawn;
}

const axisDay = (iso) => dayWords(iso, {day: 'numeric', month: 'short', year: '2-digit'});

// A chart and the table of its figures: the picture is named by its title and described by
// a sentence of what it shows now; the table, for a screen reader, has the same title.
function chart(id, title, sentence, drawing, headings, rows) {
    const figure = element('figure', undefined, 'chart');
    const caption = element('figcaption', title);
    caption.id = `${id}-title`;
    const said = element('p', sentence, 'chart-sentence');
    said.id = `${id}-sentence`;
    const picture = svg('svg', {
        viewBox: `0 0 ${CHART.width} ${CHART.height}`,
        role: 'img',
        'aria-labelledby': caption.id,
        'aria-describedby': said.id,
    });
    picture.append(...drawing);
    const figures = element('div', undefined, 'sr-only');
    figures.append(table(title, headings, rows).querySelector('table'));
    figure.append(caption, picture, said, figures);
    return figure;
}

// The polyline of operation through values of max, with a dot at each point where there
// are few.
function line(values, max, operation) {
    const points = values.map((v, i) => `${xAt(i, values.length)},${yAt(v, max)}`);
    const drawn = [svg('polyline', {
        points: points.join(' '),
        class: `line op-${operation}`,
        'stroke-dasharray': DASHES[operation],
    })];
    if (values.length <= 26) {
        values.forEach((v, i) => drawn.push(svg(
            'circle',
            {cx: xAt(i, values.length), cy: yAt(v, max), r: 4, class: `dot op-${operation}`})));
    }
    return drawn;
}

// Lines' names ({operation, name, value}) beside the lines' last points of max, moved
// apart where they would overlap.
const NAME_GAP = 16;
function lineNames(names, max) {
    const placed = names.map((n) => ({...n, y: yAt(n.value, max) + 5}))
                       .sort((a, b) => a.y - b.y);
    placed.forEach((n, i) => {
        if (i > 0) n.y = Math.max(n.y, placed[i - 1].y + NAME_GAP);
    });
    const over = placed.length > 0 ? placed[placed.length - 1].y - (CHART.top + PLOT_HEIGHT + 5) : 0;
    return placed.map((n) => svg('text', {
        x: CHART.left + PLOT_WIDTH + 8,
        y: n.y - Math.max(over, 0),
        class: `line-name op-${n.operation}`,
    }, n.name));
}

// A pupil's facts known by week, a line for each operation practised, of history as GET
// /api/history?name= gives it (some weeks); id names the chart's parts, one of a page.
function factsByWeek(history, id = 'facts-by-week') {
    const weeks = history.weeks;
    const max = history.factsPerOperation;
    const shown = history.practised.length > 0 ? history.practised : ['addition'];
    const drawing = axes(max, axisDay(weeks[0].week), axisDay(weeks[weeks.length - 1].week));
    const last = weeks[weeks.length - 1];
    for (const operation of shown) {
        drawing.push(...line(weeks.map((w) => w.known[operation]), max, operation));
    }
    drawing.push(...lineNames(
        shown.map((operation) => ({
                      operation,
                      name: operationWords(operation),
                      value: last.known[operation],
                  })),
        max));
    const known = new Intl.ListFormat(language, {type: 'conjunction'})
                      .format(shown.map((operation) => t('teacher.history.operationKnown', {
                          operation: operationWords(operation),
                          known: numberWords(last.known[operation]),
                          facts: numberWords(max),
                      })));
    return chart(
        id, t('teacher.history.factsByWeek'),
        t('teacher.history.factsSentence', {week: dayWords(last.week), known}), drawing,
        [t('teacher.history.week'), ...shown.map(operationWords)],
        weeks.map((w) => [dayWords(w.week), ...shown.map((o) => numberWords(w.known[o]))]));
}

// A bar of value of max at x, width wide.
function bar(x, width, value, max, className) {
    const top = yAt(value, max);
    return svg('rect', {x, y: top, width, height: CHART.top + PLOT_HEIGHT - top, class: className});
}

function rightFirstByWeek(history) {
    const weeks = history.weeks;
    const slot = PLOT_WIDTH / weeks.length;
    const drawing = axes(
        100, axisDay(weeks[0].week), axisDay(weeks[weeks.length - 1].week), percentWords);
    weeks.forEach((w, i) => {
        if (w.questions > 0) {
            drawing.push(bar(
                CHART.left + i * slot + slot * 0.1, slot * 0.8, share(w.rightFirst, w.questions),
                100, 'bar'));
        }
    });
    const asked = weeks.filter((w) => w.questions > 0);
    const last = asked[asked.length - 1];
    const sentence = last ? t('teacher.history.rightFirstSentence', {
        week: dayWords(last.week),
        share: percentWords(share(last.rightFirst, last.questions)),
        questions: numberWords(last.questions),
    }) :
                            t('teacher.history.noQuestions');
    return chart(
        'right-first-by-week', t('teacher.history.rightFirstByWeek'), sentence, drawing,
        [t('teacher.history.week'), t('teacher.report.column.rightFirst'),
         t('teacher.report.column.questions')],
        asked.map((w) => [dayWords(w.week), percentWords(share(w.rightFirst, w.questions)),
                          numberWords(w.questions)]));
}

// The days since 1970 of a day the API gives.
function dayNumber(iso) {
    const [year, month, day] = iso.split('-').map(Number);
    return Date.UTC(year, month - 1, day) / DAY_MS;
}

const minutesOf = (tenths) =>
    numberWords(tenths / TENTHS_A_MINUTE, {maximumFractionDigits: 1});

function minutesByDay(history) {
    const days = history.days;
    const first = dayNumber(days[0].day);
    const span = dayNumber(days[days.length - 1].day) - first + 1;
    const slot = PLOT_WIDTH / span;
    const most = Math.max(...days.map((d) => d.tenths));
    const max = roundUp(most / TENTHS_A_MINUTE) * TENTHS_A_MINUTE;
    const drawing = axes(
        max, axisDay(days[0].day), axisDay(days[days.length - 1].day), minutesOf);
    for (const day of days) {
        const at = dayNumber(day.day) - first;
        drawing.push(bar(
            CHART.left + at * slot + (slot > 4 ? slot * 0.1 : 0), slot > 4 ? slot * 0.8 : slot,
            day.tenths, max, 'bar'));
    }
    const tenths = days.reduce((sum, d) => sum + d.tenths, 0);
    return chart(
        'minutes-by-day', t('teacher.history.minutesByDay'),
        t('teacher.history.minutesSentence',
          {days: numberWords(days.length), minutes: minutesOf(tenths)}),
        drawing,
        [t('teacher.report.column.day'), t('teacher.history.minutes'),
         t('teacher.column.answers')],
        days.map((d) => [dayWords(d.day), minutesOf(d.tenths), numberWords(d.answers)]));
}

// The class's facts of operation known by week: the median's line in the band from the
// fewest to the most, of history as GET /api/history gives it (some weeks).
function classFactsByWeek(history, operation) {
    const weeks = history.weeks;
    const max = history.factsPerOperation;
    const drawing = axes(max, axisDay(weeks[0].week), axisDay(weeks[weeks.length - 1].week));
    const spread = weeks.map((w) => w.known[operation]);
    const along = (pick) => spread.map((s, i) => `${xAt(i, weeks.length)},${yAt(pick(s), max)}`);
    drawing.push(svg('polygon', {
        points: [...along((s) => s.high), ...along((s) => s.low).reverse()].join(' '),
        class: 'band',
    }));
    const last = weeks[weeks.length - 1];
    const now = last.known[operation];
    drawing.push(...line(spread.map((s) => s.median), max, operation));
    drawing.push(
        ...lineNames([{operation, name: t('teacher.history.median'), value: now.median}], max));
    return chart(
        'class-facts-by-week', t('teacher.history.classByWeek', {operation: operationWords(operation)}),
        t('teacher.history.classSentence', {
            week: dayWords(last.week),
            median: numberWords(now.median),
            low: numberWords(now.low),
            high: numberWords(now.high),
            pupils: numberWords(last.pupils),
        }),
        drawing,
        ['week', 'pupils', 'low', 'median', 'high'].map((h) => t(`teacher.history.column.${h}`)),
        weeks.map((w) => [dayWords(w.week), numberWords(w.pupils),
                          ...['low', 'median', 'high'].map((k) => numberWords(w.known[operation][k]))]));
}
