// The pupil's page: sign in by name (and PIN), choose practice, a lesson or a review, then
// play the session the server steps through. Everything shown is the server's own words.
'use strict';

// Sends one API request; resolves with the parsed body, or throws as send does.
async function api(method, path, body) {
    return (await send(method, path, body)).json();
}

// Shows one section of the page and hides the others.
function showSection(id) {
    for (const section of ['signin', 'choose', 'lesson-settings', 'session']) {
        $(section).hidden = section !== id;
    }
}

let me = null;  // {name, due} of the pupil signed in

// ---- Signing in ----

let chosenName = null;

async function showNames() {
    me = null;
    $('who').hidden = true;
    showSection('signin');
    $('pin-form').hidden = true;
    const list = $('names');
    list.replaceChildren();
    let pupils;
    try {
        pupils = (await api('GET', '/api/pupils')).pupils;
    } catch (error) {
        showError(error.message);
        return;
    }
    $('no-pupils').hidden = pupils.length > 0;
    for (const pupil of pupils) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'name';
        button.textContent = pupil.name;
        button.setAttribute('aria-pressed', 'false');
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
    $('pin-for').textContent = `${pupil.name}, type your PIN and press Enter.`;
    $('pin').value = '';
    $('pin-form').hidden = false;
    $('pin').focus();
}

async function signIn(name, pin) {
    try {
        await api('POST', '/api/login', pin ? {name, pin} : {name});
    } catch (error) {
        showError(error.message);
        if (!$('pin-form').hidden) {
            $('pin').value = '';
            $('pin').focus();
        }
        return;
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
            await showNames();
        } else {
            showError(error.message);
        }
        return;
    }
    if (!keepMessage) showError('');
    $('who').textContent = `Signed in as ${me.name}`;
    $('who').hidden = false;
    const due = Number(me.due) || 0;
    $('review').textContent = `Review (${due} due)`;
    $('review').disabled = due === 0;
    showSection('choose');
    $('practise').focus();
}

async function signOut() {
    try {
        await api('POST', '/api/logout', {});
    } catch (error) {
        showError(error.message);
    }
    await showNames();
}

// ---- The lesson's settings ----

let lessonChoices = null;

function addOption(select, value, text) {
    const option = document.createElement('option');
    option.value = String(value);
    option.textContent = text;
    select.append(option);
}

function setBounds(input, min, max) {
    input.min = String(min);
    input.max = String(max);
    const value = Number(input.value);
    if (!Number.isInteger(value) || value < min || value > max) input.value = String(min);
}

// The level's and the places' bounds follow the kind of numbers chosen.
function followKind() {
    const kind = lessonChoices.numbers.find((k) => k.name === $('numbers').value);
    setBounds($('level'), kind.lowestLevel, kind.levels);
    $('level-range').textContent = `${kind.lowestLevel} to ${kind.levels}`;
    $('places-line').hidden = !kind.places;
    $('places').disabled = !kind.places;
    if (kind.places) setBounds($('places'), kind.places.min, kind.places.max);
}

async function showLessonSettings() {
    showError('');
    if (!lessonChoices) {
        try {
            lessonChoices = await api('GET', '/api/lesson');
        } catch (error) {
            showError(error.message);
            return;
        }
        for (const kind of lessonChoices.numbers) addOption($('numbers'), kind.name, kind.name);
        for (const type of lessonChoices.types) addOption($('type'), type, type);
        const hints = lessonChoices.hints;
        for (let mode = hints.min; mode <= hints.max; mode++) {
            addOption($('hints'), mode, hints.names[mode - hints.min] || String(mode));
        }
        $('hints').value = String(hints.usual);
        setBounds($('terms'), lessonChoices.terms.min, lessonChoices.terms.max);
        followKind();
    }
    showSection('lesson-settings');
    $('numbers').focus();
}

function startLesson(event) {
    event.preventDefault();
    const form = $('lesson-form');
    if (!form.reportValidity()) return;
    const settings = {
        numbers: $('numbers').value,
        type: $('type').value,
        terms: Number($('terms').value),
        level: Number($('level').value),
        hints: Number($('hints').value),
    };
    if (!$('places').disabled) settings.places = Number($('places').value);
    start('/api/lesson', settings);
}

// ---- A session ----

function setFluency(fluent, facts) {
    $('fluency').hidden = false;
    $('fluent-bar').max = facts;
    $('fluent-bar').value = fluent;
    $('fluent-label').textContent = `${fluent} of ${facts}`;
}

// A message of several lines (a round's end and its advice) keeps its lines.
function addMessage(text, kind) {
    const paragraph = document.createElement('p');
    paragraph.className = kind;
    const lines = String(text).split('\n');
    lines.forEach((line, i) => {
        if (i > 0) paragraph.append(document.createElement('br'));
        paragraph.append(line);
    });
    $('messages').append(paragraph);
}

function showQuestion(event) {
    $('question-number').textContent = `Question ${event.number}`;
    $('problem').textContent = event.problem;
    const hints = $('hints-list');
    hints.replaceChildren();
    for (const hint of event.hints || []) {
        const item = document.createElement('li');
        item.textContent = hint;
        hints.append(item);
    }
}

// Shows what the server's step gives, then offers what the session waits for.
function showStep(step) {
    $('messages').replaceChildren();
    for (const event of step.events || []) {
        switch (event.type) {
            case 'round':
                $('round-line').textContent = event.text;
                if (Number.isInteger(event.fluent) && Number.isInteger(event.facts)) {
                    setFluency(event.fluent, event.facts);
                } else {
                    $('fluency').hidden = true;
                }
                break;
            case 'question':
                showQuestion(event);
                break;
            case 'copy':
                // A number to copy stands where a problem would, in the console's words.
                $('question-number').textContent = `Copy ${event.number}`;
                $('problem').textContent = event.text;
                $('hints-list').replaceChildren();
                break;
            case 'reply':
                addMessage(event.text, event.right ? 'reply right' : 'reply');
                break;
            case 'note':
                addMessage(event.text, 'note');
                break;
            case 'remember':
                addMessage(event.text, 'remember');
                break;
            case 'roundEnd':
                addMessage(event.text, 'round-end');
                break;
            case 'end':
                break;
            default:
                if (typeof event.text === 'string') addMessage(event.text, 'note');
        }
    }
    const waiting = step.waiting || 'nothing';
    $('answer-form').hidden = waiting !== 'answer';
    $('round-buttons').hidden = waiting !== 'continue';
    $('done-line').hidden = waiting !== 'nothing';
    if (waiting === 'answer') {
        $('answer').value = '';
        $('answer').focus();
        return;
    }
    // The round or the session is over: its last problem is answered and goes.
    $('problem').textContent = '';
    $('question-number').textContent = '';
    $('hints-list').replaceChildren();
    $(waiting === 'continue' ? 'continue' : 'done').focus();
}

let busy = false;  // one request at a time: a second Enter must not answer twice

// While a request is out the session says so to assistive technology (aria-busy).
function setBusy(on) {
    busy = on;
    $('session').setAttribute('aria-busy', String(on));
}

// Sends the child's input and shows the step the server gives back.
async function postStep(path, body) {
    if (busy) return;
    setBusy(true);
    try {
        const step = await api('POST', path, body);
        showError('');
        showStep(step);
    } catch (error) {
        showError(error.message);
        if (error.status === 401) {
            await showNames();
        } else if (error.status === 409 && path === '/api/answer') {
            await showChoices(true);  // the session is over or went on elsewhere
        } else if (!$('answer-form').hidden) {
            $('answer').focus();
        }
    } finally {
        setBusy(false);
    }
}

async function start(path, body) {
    $('round-line').textContent = '';
    $('fluency').hidden = true;
    $('problem').textContent = '';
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
        showError(error.message);
        if (error.status === 401) await showNames();
    } finally {
        setBusy(false);
    }
}

function answer(event) {
    event.preventDefault();
    const text = $('answer').value.trim();
    if (text === '') {
        $('answer').focus();
        return;
    }
    postStep('/api/answer', {text});
}

document.addEventListener('DOMContentLoaded', () => {
    $('pin-form').addEventListener('submit', (event) => {
        event.preventDefault();
        if (chosenName !== null) signIn(chosenName, $('pin').value.trim());
    });
    $('practise').addEventListener('click', () => start('/api/practice', {}));
    $('lesson').addEventListener('click', showLessonSettings);
    $('review').addEventListener('click', () => start('/api/review', {}));
    $('sign-out').addEventListener('click', signOut);
    $('numbers').addEventListener('change', followKind);
    $('lesson-form').addEventListener('submit', startLesson);
    $('lesson-back').addEventListener('click', () => showChoices());
    $('answer-form').addEventListener('submit', answer);
    $('skip').addEventListener('click', () => postStep('/api/answer', {skip: true}));
    $('stop').addEventListener('click', () => postStep('/api/answer', {stop: true}));
    $('continue').addEventListener('click', () => postStep('/api/answer', {continue: true}));
    $('round-stop').addEventListener('click', () => postStep('/api/answer', {stop: true}));
    $('done').addEventListener('click', () => showChoices());
    tutorRules()
        .then((rules) => {
            $('pin').maxLength = rules.pin.digits;
            $('answer').maxLength = rules.longestAnswer;
        })
        .catch((error) => showError(error.message));
    showChoices();
});
