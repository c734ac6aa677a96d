// What both pages share: finding an element, one request to the API and its refusal in
// the server's own words, the tutor's rules as the API gives them, a message shown as a
// sentence, and the words of the page's language with its way of writing numbers.
'use strict';

const $ = (id) => document.getElementById(id);

// ---- Words ----

const LANGUAGES = ['en', 'de', 'fr', 'es'];
const LANGUAGE_COOKIE = 'uxa-language';
const catalogs = {};  // language -> {key: words}
let language = 'en';
let words = {};

// The catalog's words for key, each {name} replaced by values[name]; the key itself when
// the catalog lacks it, so that a missing word shows rather than hides.
function t(key, values = {}) {
    const text = Object.prototype.hasOwnProperty.call(words, key) ? words[key] : key;
    return text.replace(/\{([a-zA-Z]+)\}/g, (whole, name) =>
        Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole);
}

// The words of key.one or key.other as the language counts n.
function tPlural(key, n, values = {}) {
    const form = new Intl.PluralRules(language).select(n);
    const chosen = Object.prototype.hasOwnProperty.call(words, `${key}.${form}`) ? form : 'other';
    return t(`${key}.${chosen}`, {n, ...values});
}

async function loadCatalog(lang) {
    if (!catalogs[lang]) catalogs[lang] = await (await send('GET', `/i18n/${lang}.json`)).json();
    return catalogs[lang];
}

// The cookie's language, else the first of the browser's (its Accept-Language) we have.
function firstLanguage() {
    const kept = /(?:^|;\s*)uxa-language=([a-z]+)/.exec(document.cookie);
    if (kept && LANGUAGES.includes(kept[1])) return kept[1];
    for (const wanted of navigator.languages || [navigator.language || 'en']) {
        const base = String(wanted).toLowerCase().split('-')[0];
        if (LANGUAGES.includes(base)) return base;
    }
    return 'en';
}

// Puts every fixed text of the page in the language's words: each element's data-t key
// (the title's too), and the aria-label of each data-t-label key.
function applyWords() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-t]')) {
        element.textContent = t(element.dataset.t);
    }
    for (const element of document.querySelectorAll('[data-t-label]')) {
        element.setAttribute('aria-label', t(element.dataset.tLabel));
    }
}

async function setLanguage(lang, keep) {
    words = await loadCatalog(lang);
    language = lang;
    if (keep) {
        document.cookie =
            `${LANGUAGE_COOKIE}=${lang}; path=/; max-age=31536000; SameSite=Strict`;
    }
    applyWords();
    $('language').value = lang;
}

// Loads every catalog, offers each language by its own name in the chooser #language,
// and puts the page in the language the cookie or the browser asks for.
async function startLanguages() {
    await Promise.all(LANGUAGES.map(loadCatalog));
    $('language').replaceChildren(...LANGUAGES.map((lang) => {
        const option = document.createElement('option');
        option.value = lang;
        option.textContent = catalogs[lang]['language.name'];
        return option;
    }));
    await setLanguage(firstLanguage(), false);
}

// Intl's formats, made once for each language and options: a chart of a year formats a
// thousand numbers and days, and making a format costs more than using it.
const formats = new Map();
function format(Kind, options) {
    const key = `${Kind.name} ${language} ${JSON.stringify(options)}`;
    if (!formats.has(key)) formats.set(key, new Kind(language, options));
    return formats.get(key);
}

// A number as the language writes it; options as Intl.NumberFormat takes them.
function numberWords(n, options = {}) {
    return format(Intl.NumberFormat, options).format(n);
}

// A day the API gives (2027-01-04) as the language writes it; options as
// Intl.DateTimeFormat takes them, a medium date unless given.
function dayWords(iso, options = {dateStyle: 'medium'}) {
    const [year, month, day] = iso.split('-').map(Number);
    return format(Intl.DateTimeFormat, {...options, timeZone: 'UTC'})
        .format(new Date(Date.UTC(year, month - 1, day)));
}

// Sends one API request, with a JSON body when body is given. Resolves with the reply when
// it is ok; else throws an Error whose message is the server's own words, whose status is
// the HTTP status (0 when the tutor can't be reached) and whose retryAfter is the seconds
// its Retry-After asks to wait (0 for none).
async function send(method, path, body, headers = {}) {
    const init = {method, headers: {...headers}, credentials: 'same-origin'};
    if (body !== undefined) {
        init.headers['Content-Type'] = 'application/json';
        init.body = JSON.stringify(body);
    }
    let reply;
    try {
        reply = await fetch(path, init);
    } catch {
        throw Object.assign(
            new Error('The tutor cannot be reached. Is it still running?'), {status: 0});
    }
    if (!reply.ok) {
        let words = `the tutor answered ${reply.status}`;
        try {
            const data = await reply.json();
            if (data && typeof data.error === 'string') words = data.error;
        } catch {
            // not JSON: the status says it
        }
        const retryAfter = Number(reply.headers.get('Retry-After')) || 0;
        throw Object.assign(new Error(words), {status: reply.status, retryAfter});
    }
    return reply;
}

function showError(message) {
    const text = message ? message.charAt(0).toUpperCase() + message.slice(1) : '';
    $('error').textContent = text && !/[.!?]$/.test(text) ? `${text}.` : text;
}

// The rules the pages show (GET /api/rules): the operations, the facts, a PIN's digits,
// the longest name and answer, a worksheet's bounds. Asked for once; asked again after a
// failure.
let rulesAsked = null;
function tutorRules() {
    if (!rulesAsked) {
        rulesAsked = send('GET', '/api/rules').then((reply) => reply.json());
        rulesAsked.catch(() => {
            rulesAsked = null;
        });
    }
    return rulesAsked;
}

// A field that takes a PIN of the given digits.
function pinField(input, digits) {
    input.maxLength = digits;
    input.pattern = `[0-9]{${digits}}`;
}
