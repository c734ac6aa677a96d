// Worksheets drawn from their data (GET /api/worksheet?format=json), in the page's words: a
// child's sheet holds the name, a line for the date and the problems, nothing else; the key
// holds the answers and hints, and in its footer the seed that draws the same sheet again.
// Printed, two children's sheets share an A4 page where both fit, and the keys follow them.
'use strict';

// A4 portrait less its margins, and the height of half of it less the cut between halves.
const SHEET_PAPER = '@page { size: A4 portrait; margin: 12mm; }';
const HALF_PAGE_MM = 130;

function sheetElement(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
}

// The blank a problem leaves for its answer.
function answerBlank(problem) {
    return problem.remainder ? ` = ______ ${t('print.sheet.remainder')} ______` : ' = ______';
}

// A child's sheet of data.
function childSheet(data) {
    const page = sheetElement('article', undefined, 'sheet child-sheet');
    const head = sheetElement('p', undefined, 'sheet-head');
    head.append(sheetElement('span', `${t('print.sheet.name')}: ${data.name}`),
                sheetElement('span', `${t('print.sheet.date')}: ____________`));
    const problems = sheetElement('ol', undefined, 'sheet-problems');
    for (const problem of data.problems) {
        problems.append(sheetElement('li', `${problem.problem}${answerBlank(problem)}`));
    }
    page.append(head, problems);
    return page;
}

// The key of a sheet of data, the seed in its footer.
function keySheet(data) {
    const page = sheetElement('article', undefined, 'sheet key-sheet');
    page.append(sheetElement('h3', t('teacher.worksheet.key', {name: data.name})));
    const answers = sheetElement('ol', undefined, 'sheet-answers');
    for (const problem of data.problems) {
        const item = sheetElement('li', problem.answer);
        for (const hint of problem.hints) item.append(sheetElement('span', hint, 'sheet-hint'));
        answers.append(item);
    }
    page.append(answers, sheetElement('footer', t('print.sheet.seed', {seed: data.seed}), 'sheet-seed'));
    return page;
}

// The height of a sheet as it prints, in millimetres: laid out at the page's width, out of
// sight.
function printedHeight(sheet) {
    const measure = sheetElement('div', undefined, 'sheet-measure');
    measure.append(sheet);
    document.body.append(measure);
    const millimetres = (sheet.getBoundingClientRect().height * 25.4) / 96;
    measure.remove();
    return millimetres;
}

// The printed pages of the sheets of data, in order: the children's sheets two a page where
// both fit half a page, else one; then the keys, as many a page as fit.
function sheetPages(sheets) {
    const pages = [];
    let open = null;  // a page with one half-page sheet, waiting for a second
    for (const data of sheets) {
        const sheet = childSheet(data);
        const half = printedHeight(sheet) <= HALF_PAGE_MM;
        if (half && open) {
            open.append(sheet);
            open = null;
            continue;
        }
        const page = sheetElement('div', undefined, 'sheet-page');
        page.append(sheet);
        pages.push(page);
        open = half ? page : null;
    }
    for (const page of pages) {
        for (const sheet of page.children) sheet.classList.toggle('half', page.children.length > 1);
    }
    const keys = sheetElement('div', undefined, 'sheet-page key-pages');
    keys.append(...sheets.map(keySheet));
    return [...pages, keys];
}

// Sets the paper the sheets are laid out for, for the next print.
function useSheetPaper() {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(SHEET_PAPER);
    document.adoptedStyleSheets = [sheet];
}
