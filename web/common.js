// What both pages share: finding an element, one request to the API and its refusal in
// the server's own words, the tutor's rules as the API gives them, and a message shown as
// a sentence.
'use strict';

const $ = (id) => document.getElementById(id);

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
