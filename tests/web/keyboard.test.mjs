// The page by keyboard alone and on the layouts its users type on: the way
// out of the screen by the character typed, every control a few presses
// from the screen, the browser's zoom keys wherever a layout puts them, the
// PC's Alt with the keypad's digits, and a middle click's paste.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  codesOf, ended, handed, inFirefoxNo, mirrorRows, openProgram, press, scriptedRun, startBrowser, strike, type, watchKeys,
} from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

// A key as a layout gives it, its KeyboardEvent key and code with the
// modifiers held, at the element that has the focus; in any browser, which
// no driver's keyboard of US keys could give.
async function layoutKey(page, { key, code, modifiers = [] }) {
  await page.evaluate(({ key, code, modifiers }) => {
    const init = {
      key, code, bubbles: true, cancelable: true,
      ctrlKey: modifiers.includes('Control'), shiftKey: modifiers.includes('Shift'), altKey: modifiers.includes('Alt'),
    };
    const target = document.activeElement;
    target.dispatchEvent(new KeyboardEvent('keydown', init));
    target.dispatchEvent(new KeyboardEvent('keyup', init));
  }, { key, code, modifiers });
}

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element === document.body) {
    return 'body';
  }
  return element.id || `${element.closest('[id]').id} ${element.textContent}`;
});

// The full stop on each layout, with Ctrl: on AZERTY it is Shift and the key
// where US has its comma.
const fullStops = [
  { layout: 'US', key: '.', code: 'Period', modifiers: ['Control'] },
  { layout: 'German', key: '.', code: 'Period', modifiers: ['Control'] },
  { layout: 'Italian', key: '.', code: 'Period', modifiers: ['Control'] },
  { layout: 'French AZERTY', key: '.', code: 'Comma', modifiers: ['Control', 'Shift'] },
];

for (const stop of fullStops) {
  test(`${stop.layout}: Ctrl+. leaves the screen, the program given nothing, also once it has ended`, async () => {
    const page = await openProgram(session, 'fibonacci');
    await watchKeys(page);
    await page.focus('#screen');
    await layoutKey(page, stop);
    assert.equal(await focused(page), 'leave-hint');
    assert.deepEqual(await handed(page), []);
    await page.focus('#screen');
    await type(page, '9x');
    await ended(page);
    await page.focus('#screen');
    await layoutKey(page, stop);
    assert.equal(await focused(page), 'leave-hint');
    await page.close();
  });
}

// On a layout's own keys, by the US key's place, and AZERTY's 0 (à
// unshifted) by its place: the browser's zoom, the program given nothing.
const zoomKeys = [
  { layout: 'US', name: 'Ctrl+=', key: '=', code: 'Equal' },
  { layout: 'US', name: 'Ctrl++', key: '+', code: 'Equal', shift: true },
  { layout: 'US', name: 'Ctrl+-', key: '-', code: 'Minus' },
  { layout: 'US', name: 'Ctrl+0', key: '0', code: 'Digit0' },
  { layout: 'US', name: 'Ctrl and the keypad\'s +', key: '+', code: 'NumpadAdd' },
  { layout: 'German', name: 'Ctrl++', key: '+', code: 'BracketRight' },
  { layout: 'German', name: 'Ctrl+-', key: '-', code: 'Slash' },
  { layout: 'German', name: 'Ctrl+= (Shift+0)', key: '=', code: 'Digit0', shift: true },
  { layout: 'Italian', name: 'Ctrl++', key: '+', code: 'BracketRight' },
  { layout: 'Italian', name: 'Ctrl+-', key: '-', code: 'Slash' },
  { layout: 'French AZERTY', name: 'Ctrl+-', key: '-', code: 'Digit6' },
  { layout: 'French AZERTY', name: 'Ctrl+=', key: '=', code: 'Equal' },
  { layout: 'French AZERTY', name: 'Ctrl+0 (à unshifted)', key: 'à', code: 'Digit0' },
];

test('the zoom keys of every layout are left to the browser; the program is given nothing', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchKeys(page);
  await page.focus('#screen');
  for (const { key, code, shift } of zoomKeys) {
    await layoutKey(page, { key, code, modifiers: shift ? ['Control', 'Shift'] : ['Control'] });
  }
  const left = await page.evaluate(() => window.leftToBrowser);
  assert.deepEqual(
    zoomKeys.filter((_, i) => !left[i]).map(({ layout, name }) => `${layout} ${name}`),
    [],
    'swallowed',
  );
  assert.deepEqual(await handed(page), []);
  await page.close();
});

test('Ctrl+Shift+V pastes by the letter typed (Dvorak\'s V is on US\'s full stop); Ctrl+6 is the program\'s', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchKeys(page);
  await page.focus('#screen');
  await layoutKey(page, { key: 'V', code: 'Period', modifiers: ['Control', 'Shift'] });
  await layoutKey(page, { key: '6', code: 'Digit6', modifiers: ['Control'] });
  assert.deepEqual(await page.evaluate(() => window.leftToBrowser), [true, false]);
  assert.deepEqual(await handed(page), ['Digit6 6 ctrl']);
  await page.close();
});

// The presses each control takes from the screen: Ctrl+., then Tab (or
// Shift+Tab) until the focus is back where it began, and within a toolbar
// the arrows each way from where the Tab entered it.
async function pressesFromScreen(page, back) {
  const presses = new Map();
  const reached = (name, count) => presses.set(name, Math.min(presses.get(name) ?? Infinity, count));
  await page.focus('#screen');
  await strike(page, '.', ['Control']);
  for (let count = 2; count < 30; ++count) {
    await strike(page, 'Tab', back ? ['Shift'] : []);
    const entry = await focused(page);
    if (['body', 'screen'].includes(entry) || presses.has(entry)) {
      break;
    }
    reached(entry, count);
    const entered = await page.evaluateHandle(() => document.activeElement);
    const inToolbar = await page.evaluate(
      () => document.activeElement.closest('[role=toolbar]')?.querySelectorAll('button:enabled').length ?? 0,
    );
    for (const arrow of inToolbar ? ['ArrowRight', 'ArrowLeft'] : []) {
      for (let step = 1; step < inToolbar; ++step) {
        await strike(page, arrow);
        reached(await focused(page), count + step);
      }
      await entered.focus();
    }
  }
  return presses;
}

for (const panel of [false, true]) {
  test(`every control within a dozen presses of the screen, the trace panel ${panel ? 'shown' : 'hidden'}`, async () => {
    const page = await openProgram(session, 'fibonacci');
    if (panel) {
      await page.click('#trace-toggle');
    }
    const presses = new Map();
    for (const back of [false, true]) {
      for (const [name, count] of await pressesFromScreen(page, back)) {
        presses.set(name, Math.min(presses.get(name) ?? Infinity, count));
      }
    }
    const controls = await page.$$eval(
      `header select, header button, ${panel ? '#trace-controls button,' : ''} #keys button`,
      (elements) => elements.map((element) => element.id || `keys ${element.textContent}`),
    );
    const far = controls.filter((name) => !(presses.get(name) <= 12)).map((name) => `${name}: ${presses.get(name)}`);
    assert.deepEqual(far, []);
    await page.close();
  });
}

// Back to the screen from the way out: Shift+Tab, then Tab. On a page of
// its own, as a walk past the last control may leave the page's window.
for (const panel of [false, true]) {
  test(`Tab leads back to the screen from the way out, the trace panel ${panel ? 'shown' : 'hidden'}`, async () => {
    const page = await openProgram(session, 'fibonacci');
    if (panel) {
      await page.click('#trace-toggle');
    }
    await page.focus('#screen');
    await strike(page, '.', ['Control']);
    await strike(page, 'Tab', ['Shift']);
    assert.equal(await focused(page), 'trace-toggle');
    await strike(page, 'Tab');
    assert.equal(await focused(page), 'screen');
    await page.close();
  });
}

// Alt held, the digits on the keypad, Alt let go: the code they make, as the
// PC gives it; 0 gives nothing, and a number past 255 wraps as the PC's byte.
async function altKeypad(page, digits) {
  await page.keyboard.down('Alt');
  for (const digit of digits) {
    await page.keyboard.press(`Numpad${digit}`);
  }
  await page.keyboard.up('Alt');
}

test('fibonacci: Alt with the keypad\'s digits types the code they make', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchKeys(page);
  await page.focus('#screen');
  await altKeypad(page, '0');
  assert.deepEqual(await handed(page), []);
  // 50, the 2, refused; 313, past a byte, is 57, the 9; 13 is Enter, the closing key.
  for (const digits of ['50', '313', '13']) {
    const waits = await page.evaluate(() => window.consolePage.waits);
    await altKeypad(page, digits);
    await page.waitForFunction(
      (before) => window.consolePage.state === 'ended' || window.consolePage.waits > before, {}, waits);
  }
  const { code } = await ended(page);
  const expected = scriptedRun('fibonacci', [50, 57, 13]);
  assert.equal(code, expected.code);
  assert.deepEqual(await mirrorRows(page), expected.rows);
  await page.close();
});

test('fibonacci: a middle click on the screen pastes the primary selection as keys', { skip: inFirefoxNo.primarySelection }, async () => {
  const page = await openProgram(session, 'fibonacci');
  // A word selected with the pointer is the primary selection.
  await page.evaluate(() => {
    const word = document.createElement('p');
    word.id = 'word';
    word.textContent = '9x';
    document.body.append(word);
  });
  // The pointer acts on what is in view.
  await page.$eval('#word', (element) => element.scrollIntoView());
  const word = await (await page.$('#word')).boundingBox();
  await page.mouse.click(word.x + 2, word.y + word.height / 2, { clickCount: 2 });
  assert.equal(await page.evaluate(() => getSelection().toString()), '9x');
  await page.$eval('#screen', (element) => element.scrollIntoView());
  const box = await (await page.$('#screen')).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'middle' });
  const { code } = await ended(page);
  const expected = scriptedRun('fibonacci', codesOf('9x'));
  assert.equal(code, expected.code);
  assert.deepEqual(await mirrorRows(page), expected.rows);
  assert.equal(await focused(page), 'screen');
  await page.close();
});

test('a middle click with nothing to paste leaves the screen its keys', async () => {
  // A browser of its own, in which nothing was ever selected.
  const own = await startBrowser();
  try {
    const page = await openProgram(own, 'fibonacci');
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.click(box.x + 10, box.y + 10, { button: 'middle' });
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    await press(page, '9');
    assert.equal((await mirrorRows(page))[1], 'R = 34');
  } finally {
    await own.close();
  }
});
