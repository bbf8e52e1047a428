// The page's controls: the picker, one program run at a time on the screen,
// the keys typed, pasted or sent from the page's buttons, and the status line.
import { Announcer } from './announcer.js';
import { codePoints } from './font.js';
import { ProgramRun } from './program_run.js';
import { Screen, rows } from './screen.js';
import { TracePanel } from './trace_panel.js';

const picker = document.getElementById('program');
const runButton = document.getElementById('run');
const status = document.getElementById('status');
const canvas = document.getElementById('screen');
const pageText = document.getElementById('page-text');
const leaveHint = document.getElementById('leave-hint');

const textRows = Array.from({ length: rows }, () => pageText.appendChild(document.createElement('div')));
const screen = new Screen(canvas, textRows);
const announcer = new Announcer(document.getElementById('said'));

// What the browser tests and the figures watch and use: the run's state
// (loading, running, waiting, paused, ended), how often it waited, its end,
// the trace panel, and a start of any module beside the site's.
const page = { screen, run: null, state: 'loading', waits: 0, code: null, start, trace: null };
window.consolePage = page;

const tracePanel = new TracePanel({
  screen,
  send,
  onResume: () => enter('running'),
});
page.trace = tracePanel;

// The status line names what the run does: runs, waits for a key, or is
// paused. A run that goes from a key to its next wait within a moment is not
// said to run in between, so that a screen reader is not told so at every key.
const runningSaidAfterMs = 300;
let runningTimer = null;
const saying = {
  running: (name) => `${name} is running`,
  waiting: (name) => `${name} waits for a key`,
  paused: (name) => `${name} is paused before its next operation`,
};

function enter(state) {
  const fromWait = page.state === 'waiting';
  page.state = state;
  clearTimeout(runningTimer);
  const said = saying[state](page.run.name);
  if (state === 'running' && fromWait) {
    runningTimer = setTimeout(() => say(said), runningSaidAfterMs);
  } else {
    say(said);
  }
}

function say(text) {
  if (status.value !== text) {
    status.value = text;
  }
}

function start(name) {
  page.run?.abandon();
  screen.clear();
  announcer.clear();
  page.code = null;
  const run = new ProgramRun(name, screen, {
    onWait: () => {
      ++page.waits;
      enter('waiting');
      announcer.tell(screen);
    },
    onEnd: (code, message) => {
      clearTimeout(runningTimer);
      page.code = code;
      page.state = 'ended';
      screen.stop();
      tracePanel.ended();
      announcer.tell(screen);
      const said = message ? ` — ${message.trim()}` : '';
      const what = code === null ? 'stopped' : `ended with code ${code}${code === 130 ? ' (break)' : ''}`;
      status.value = `${name} ${what}${said}`;
    },
    onFail: (what) => {
      clearTimeout(runningTimer);
      page.state = 'ended';
      screen.stop();
      tracePanel.ended();
      status.value = what;
    },
    trace: {
      wanted: () => tracePanel.wanted(),
      lines: (text, bytes) => tracePanel.lines(text, bytes),
      paused: (operation, cell) => {
        enter('paused');
        tracePanel.paused(operation, cell);
        announcer.tell(screen);
      },
      explained: (text) => tracePanel.requestsExplained(text),
    },
  });
  page.run = run;
  page.state = 'loading';
  enter('running');
  tracePanel.newRun(name, run);
  run.start().catch(() => run.fail(run.couldNotStart()));
  canvas.focus();
}

// Ctrl+Pause is Ctrl-Break, by its key or its place.
const isBreak = (event) => event.ctrl && (event.key === 'Cancel' || event.code === 'Pause');

// Keys typed while the run is paused wait for it in order; a Ctrl-Break
// leaves the pause.
function send(event) {
  if (page.run && page.state !== 'ended') {
    if (page.state !== 'paused') {
      enter('running');
    }
    page.run.push(event);
    if (isBreak(event)) {
      tracePanel.breakTyped();
    }
  }
}

// Keys that are the browser's, whatever the program would make of them:
// its zoom, which the PC's table gives nothing for. By the character typed,
// which German and Italian type on other keys (+ on BracketRight, - on
// Slash) and French - on Digit6, or by the US keys' places.
const zoomCharacters = ['+', '=', '-', '0'];
const zoomPlaces = ['Equal', 'Minus', 'Digit0'];
function zoomKey(event) {
  const zoom = zoomCharacters.includes(event.key) || zoomPlaces.includes(event.code);
  return event.ctrlKey && !event.altKey && zoom;
}

// A letter key by the letter the layout types there, else by its place (a
// layout whose letters are not Latin), as the PC's table takes Ctrl-letters.
const isLetter = (event, letter) =>
  /^[a-z]$/i.test(event.key) ? event.key.toLowerCase() === letter : event.code === `Key${letter.toUpperCase()}`;

// The keys that paste by a terminal's habit; Ctrl+V stays the PC's 16h.
const pastesAlways = (event) => event.ctrlKey && event.shiftKey && !event.altKey && isLetter(event, 'v');
const pastesText = (event) => event.shiftKey && !event.ctrlKey && !event.altKey && event.code === 'Insert';

// Shift+Insert pastes what the clipboard holds; with nothing there it is
// the PC's Shift-Ins. The browser's paste comes in the same task as the key.
let insertKey = null;

// The way out of the screen, by the full stop typed: AZERTY's is Shift and
// the key of US's comma.
const leavesScreen = (event) => event.ctrlKey && !event.altKey && !event.metaKey && event.key === '.';

// Out of the screen to the hint under it: from there Tab goes on past the
// screen and Shift+Tab back before it, the screen passed over meanwhile.
function leaveScreen() {
  canvas.tabIndex = -1;
  leaveHint.focus();
}
// The browser has chosen where the focus goes before the hint loses it.
leaveHint.addEventListener('blur', () => {
  canvas.tabIndex = 0;
});

// Alt held while digits are typed on the keypad gives the code they make,
// as the PC does, once Alt is let go; nothing for 0. Any other key but a
// modifier ends the number unmade.
let altDigits = null;
const modifierKeys = ['Alt', 'AltGraph', 'Control', 'Shift'];

function altKeypadDigit(event) {
  const digit = /^Numpad([0-9])$/.exec(event.code);
  if (digit && event.altKey && !event.ctrlKey) {
    altDigits = ((altDigits ?? 0) * 10 + Number(digit[1])) % 256;
    return true;
  }
  if (!modifierKeys.includes(event.key)) {
    altDigits = null;
  }
  return false;
}

function keyUp(event) {
  if (event.key !== 'Alt' || altDigits === null) {
    return;
  }
  event.preventDefault(); // a menu the browser opens on Alt's release
  const code = altDigits;
  altDigits = null;
  if (code !== 0) {
    send({ code: '', key: String.fromCodePoint(codePoints[code]), shift: false, ctrl: false, alt: false });
  }
}

function keyDown(event) {
  if (leavesScreen(event)) {
    event.preventDefault();
    leaveScreen(); // the program is given nothing, and the way out stays once it has ended
    return;
  }
  // The system's own shortcuts stay the system's, and every key is the
  // browser's again once the run has ended. A virtual keyboard's keys are
  // "Unidentified" here: their text comes as input below.
  if (event.metaKey || event.isComposing || event.key === 'Unidentified' || page.state === 'ended') {
    return;
  }
  if (zoomKey(event) || pastesAlways(event)) {
    return;
  }
  if (altKeypadDigit(event)) {
    event.preventDefault();
    return;
  }
  const key = {
    code: event.code,
    key: event.key,
    shift: event.shiftKey,
    ctrl: event.ctrlKey,
    alt: event.altKey,
  };
  if (pastesText(event)) {
    insertKey = key;
    setTimeout(() => sendInsertKey(), 0);
    return;
  }
  event.preventDefault();
  send(key);
}

function sendInsertKey() {
  if (insertKey) {
    send(insertKey);
    insertKey = null;
  }
}

// Text that arrives as characters, each the key that types it.
function typeText(text) {
  for (const character of text.replace(/\r\n?/g, '\n')) {
    const key = { '\n': 'Enter', '\t': 'Tab' }[character] ?? character;
    send({ code: '', key, shift: false, ctrl: false, alt: false });
  }
}

// Pasted text arrives as the keys that type it, in order.
function paste(event) {
  event.preventDefault();
  const text = event.clipboardData.getData('text');
  if (text === '') {
    sendInsertKey();
    return;
  }
  insertKey = null;
  typeText(text);
}

canvas.addEventListener('keydown', keyDown);
canvas.addEventListener('keyup', keyUp);
canvas.addEventListener('paste', paste);

// A touch screen's keyboard types into the hidden text area.
const touchKeys = document.getElementById('touch-keys');
canvas.addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'touch') {
    event.preventDefault();
    touchKeys.focus();
  }
});
// A right click meets the text area under the pointer, so that the
// browser's menu there can paste; the screen keeps the keys meanwhile. So
// does a middle click where the system keeps a primary selection (X11,
// Wayland), which the browser pastes there as the button is let go.
const primarySelection = /Linux|BSD/.test(navigator.userAgent) && !/Android/.test(navigator.userAgent);
canvas.addEventListener('mousedown', (event) => {
  if (event.button === 2 || (event.button === 1 && primarySelection)) {
    event.preventDefault(); // the screen would take the focus back
    touchKeys.classList.add('under-pointer');
    touchKeys.style.left = `${event.clientX - 8}px`;
    touchKeys.style.top = `${event.clientY - 8 + scrollY}px`;
    touchKeys.focus();
  }
});
// A middle click's paste comes with the button's release; with none the
// screen takes the focus back.
touchKeys.addEventListener('mouseup', (event) => {
  if (event.button === 1) {
    setTimeout(() => document.activeElement === touchKeys && canvas.focus(), 0);
  }
});
touchKeys.addEventListener('blur', () => touchKeys.classList.remove('under-pointer'));
touchKeys.addEventListener('keydown', keyDown);
touchKeys.addEventListener('paste', (event) => {
  paste(event);
  canvas.focus();
});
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

// A row of buttons that is one stop in the Tab order, as a toolbar is: the
// arrows, Home and End move within it, and Tab and Shift+Tab leave it from
// its last and its first button. So a keyboard gets past the footer's
// many keys, and the panel's, in one press.
function oneTabStop(group) {
  group.addEventListener('keydown', (event) => {
    const buttons = [...group.querySelectorAll('button:enabled')];
    const at = buttons.indexOf(document.activeElement);
    if (at < 0 || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    if (event.key === 'Tab') {
      buttons.at(event.shiftKey ? 0 : -1).focus(); // the browser moves on from there
      return;
    }
    const to = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1, Home: 0, End: -1 }[event.key];
    if (to !== undefined) {
      event.preventDefault();
      buttons.at(to % buttons.length).focus();
    }
  });
}
oneTabStop(document.getElementById('keys'));
oneTabStop(document.getElementById('trace-controls'));

document.getElementById('keys').addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (!button) {
    return;
  }
  const { code, key } = button.dataset;
  send({ code, key, shift: false, ctrl: 'ctrl' in button.dataset, alt: 'alt' in button.dataset });
  canvas.focus();
});

// The picker is browsed with the arrow keys; a program starts on Enter, on
// Run, or when chosen with a pointer or from the opened list.
// A key's change comes in the same task as the key.
let browsing = false;
picker.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    event.preventDefault();
    choose(picker.value);
    return;
  }
  browsing = true;
  setTimeout(() => {
    browsing = false;
  }, 0);
});
picker.addEventListener('change', () => {
  if (!browsing) {
    choose(picker.value);
  }
});
runButton.addEventListener('click', () => start(picker.value));

function choose(name) {
  history.replaceState(null, '', `#${name}`);
  start(name);
}

// The address names the program: at load, and when it changes.
function named() {
  const name = decodeURIComponent(location.hash.slice(1));
  return [...picker.options].some((option) => option.value === name) ? name : null;
}
addEventListener('hashchange', () => {
  const name = named();
  if (name) {
    picker.value = name;
    start(name);
  }
});

picker.value = named() ?? picker.value;
start(picker.value);
