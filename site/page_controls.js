// The page's controls: the picker, one program run at a time on the screen,
// the keys typed, pasted or sent from the page's buttons, and the status line.
import { ProgramRun } from './program_run.js';
import { Screen, rows } from './screen.js';

const picker = document.getElementById('program');
const runButton = document.getElementById('run');
const status = document.getElementById('status');
const canvas = document.getElementById('screen');
const pageText = document.getElementById('page-text');

const textRows = Array.from({ length: rows }, () => pageText.appendChild(document.createElement('div')));
const screen = new Screen(canvas, textRows);

// What the browser tests and the figures watch and use: the run's state,
// how often it waited, its end, and a start of any module beside the site's.
const page = { screen, run: null, state: 'loading', waits: 0, code: null, start };
window.consolePage = page;

function start(name) {
  page.run?.abandon();
  screen.clear();
  page.code = null;
  page.state = 'running';
  status.value = `${name} is running`;
  const run = new ProgramRun(name, screen, {
    onWait: () => {
      ++page.waits;
      page.state = 'waiting';
    },
    onEnd: (code, message) => {
      page.code = code;
      page.state = 'ended';
      const said = message ? ` — ${message.trim()}` : '';
      const what = code === null ? 'stopped' : `ended with code ${code}${code === 130 ? ' (break)' : ''}`;
      status.value = `${name} ${what}${said}`;
    },
  });
  page.run = run;
  run.start().catch((error) => {
    if (page.run !== run) {
      return; // given up for another already
    }
    page.state = 'ended';
    status.value = `${name} could not start: ${error.message}`;
  });
  canvas.focus();
}

function send(event) {
  if (page.run && page.state !== 'ended') {
    page.state = 'running';
    page.run.push(event);
  }
}

function keyDown(event) {
  // The system's own shortcuts stay the system's, and every key is the
  // browser's again once the run has ended. A virtual keyboard's keys are
  // "Unidentified" here: their text comes as input below.
  if (event.metaKey || event.isComposing || event.key === 'Unidentified' || page.state === 'ended') {
    return;
  }
  event.preventDefault();
  send({
    code: event.code,
    key: event.key,
    shift: event.shiftKey,
    ctrl: event.ctrlKey,
    alt: event.altKey,
  });
}

// Text that arrives as characters, each the key that types it.
function typeText(text) {
  for (const character of text.replace(/\r\n?/g, '\n')) {
    const key = { '\n': 'Enter', '\t': 'Tab' }[character] ?? character;
    send({ code: '', key, shift: false, ctrl: false, alt: false });
  }
}

canvas.addEventListener('keydown', keyDown);

// A touch screen's keyboard types into the hidden text area.
const touchKeys = document.getElementById('touch-keys');
canvas.addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'touch') {
    event.preventDefault();
    touchKeys.focus();
  }
});
touchKeys.addEventListener('keydown', keyDown);
// The area is emptied after each input, so what it holds is what was typed;
// a keyboard that composes words gives them when the composition ends.
function takeTyped() {
  typeText(touchKeys.value);
  touchKeys.value = '';
}
touchKeys.addEventListener('input', (event) => {
  if (event.isComposing) {
    return;
  }
  if (event.inputType === 'deleteContentBackward') {
    send({ code: 'Backspace', key: 'Backspace', shift: false, ctrl: false, alt: false });
    touchKeys.value = '';
    return;
  }
  takeTyped();
});
touchKeys.addEventListener('compositionend', takeTyped);

// Pasted text arrives as the keys that type it, in order.
canvas.addEventListener('paste', (event) => {
  event.preventDefault();
  typeText(event.clipboardData.getData('text'));
});

document.getElementById('keys').addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (!button) {
    return;
  }
  const { code, key } = button.dataset;
  send({ code, key, shift: false, ctrl: 'ctrl' in button.dataset, alt: 'alt' in button.dataset });
  canvas.focus();
});

picker.addEventListener('change', () => {
  history.replaceState(null, '', `#${picker.value}`);
  start(picker.value);
});
runButton.addEventListener('click', () => start(picker.value));

const named = decodeURIComponent(location.hash.slice(1));
if ([...picker.options].some((option) => option.value === named)) {
  picker.value = named;
}
start(picker.value);
