// Keys from the physical keyboard as the PC gave them: trail's quirk keys
// typed as real key events with their modifiers, pasted text, the page's
// buttons for keys the browser keeps, a Ctrl-C read at a prompt.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  codesOf, ended, inFirefoxNo, mirrorRows, openProgram, press, scriptedRun, startBrowser, type,
} from './browser.mjs';
import { exampleRun } from './example_runs.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

async function expectScriptedEnd(page, program, codes) {
  const { code } = await ended(page);
  const expected = scriptedRun(program, codes);
  assert.equal(code, expected.code);
  assert.deepEqual(await mirrorRows(page), expected.rows);
}

// Each moves the head once, as the letter does; then z ends the game.
const quirks = [
  { name: 'Ctrl-Left moves down', key: 'ArrowLeft', modifiers: ['Control'], scan: 0x73, row: 'Spostamenti in basso : 0001' },
  { name: 'Ctrl-Home moves up', key: 'Home', modifiers: ['Control'], scan: 0x77, row: 'Spostamenti in alto  : 0001' },
  { name: 'Ctrl-F4 moves left', key: 'F4', modifiers: ['Control'], scan: 0x61, row: 'Spostamenti a sn.    : 0001' },
  { name: 'Ctrl-F7 moves right', key: 'F7', modifiers: ['Control'], scan: 0x64, row: 'Spostamenti a dx.    : 0001' },
];

for (const { name, key, modifiers, scan, row } of quirks) {
  test(`trail: ${name}`, async () => {
    const page = await openProgram(session, 'trail');
    await press(page, key, modifiers);
    await type(page, 'zx');
    await expectScriptedEnd(page, 'trail', [0, scan, ...codesOf('zx')]);
    assert.ok((await mirrorRows(page)).includes(row), row);
    await page.close();
  });
}

test('trail: Alt+3 ends the game as z does', async () => {
  const page = await openProgram(session, 'trail');
  await type(page, 'd');
  await press(page, '3', ['Alt']);
  await type(page, 'x');
  await expectScriptedEnd(page, 'trail', [...codesOf('d'), 0, 0x7a, ...codesOf('x')]);
  await page.close();
});

test('the page\'s buttons send the keys the browser keeps: Ctrl-F4, Alt+3, Ctrl+-\'s 1Fh', async () => {
  const page = await openProgram(session, 'trail');
  await page.click('button[data-code="F4"][data-ctrl]');
  await page.click('button[data-code="Digit3"]');
  // The game over, trail waits for the key that ends it.
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  await page.click('button[data-code="Minus"][data-ctrl]');
  await expectScriptedEnd(page, 'trail', [0, 0x61, 0, 0x7a, 0x1f]);
  await page.close();
});

test('pasted text arrives as keys in order', { skip: inFirefoxNo.scriptedPaste }, async () => {
  const page = await openProgram(session, 'trail');
  await page.focus('#screen');
  await page.evaluate(() => {
    const pasted = new DataTransfer();
    pasted.setData('text/plain', 'dds\r\nz');
    document.getElementById('screen').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: pasted, bubbles: true, cancelable: true }),
    );
  });
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  await type(page, 'x');
  // Enter is a key trail ignores; the rest move, then z ends.
  await expectScriptedEnd(page, 'trail', codesOf('dds\rzx'));
  await page.close();
});

// 10,000 keys, far more than the ring holds, with trail's moves spread
// through them: a serpentine over rows 12-16, columns 40-49, clear of the
// obstacles, then z; every move is counted.
function longPaste() {
  let moves = '';
  for (let row = 12; row <= 16; ++row) {
    moves += (row % 2 === 0 ? 'd' : 'a').repeat(9) + (row < 16 ? 's' : '');
  }
  const keys = 10000;
  const gap = Math.floor((keys - 1) / moves.length) - 1;
  const text = [...moves].map((move) => move + 'x'.repeat(gap)).join('');
  return text + 'x'.repeat(keys - 1 - text.length) + 'z';
}

const longPastes = [
  {
    name: 'a paste event',
    skip: inFirefoxNo.scriptedPaste,
    send: (page, text) => page.evaluate((text) => {
      const pasted = new DataTransfer();
      pasted.setData('text/plain', text);
      document.getElementById('screen').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: pasted, bubbles: true, cancelable: true }),
      );
    }, text),
  },
  {
    name: 'key events',
    skip: false,
    send: (page, text) => page.evaluate((text) => {
      const screen = document.getElementById('screen');
      for (const key of text) {
        screen.dispatchEvent(new KeyboardEvent('keydown', {
          code: `Key${key.toUpperCase()}`, key, bubbles: true, cancelable: true,
        }));
      }
    }, text),
  },
];

for (const { name, skip, send } of longPastes) {
  test(`trail: 10,000 keys as ${name} arrive whole and in order`, { skip }, async () => {
    const page = await openProgram(session, 'trail');
    await page.focus('#screen');
    const text = longPaste();
    assert.equal(text.length, 10000);
    await send(page, text);
    // Every key taken without a wait, trail waits after its report.
    await page.waitForFunction(() => window.consolePage.state === 'waiting');
    const rows = await mirrorRows(page);
    for (const row of ['Spostamenti a sn.    : 0018', 'Spostamenti a dx.    : 0027',
      'Spostamenti in basso : 0004', 'Spostamenti totali   : 0049']) {
      assert.ok(rows.some((r) => r.startsWith(row)), row);
    }
    await type(page, 'q');
    await expectScriptedEnd(page, 'trail', codesOf(`${text}q`));
    await page.close();
  });
}

test('fibonacci: a Ctrl-C typed while it waits is read as 3 and refused, no break', async () => {
  const page = await openProgram(session, 'fibonacci');
  await press(page, 'c', ['Control']);
  await type(page, '9x');
  await expectScriptedEnd(page, 'fibonacci', [3, ...codesOf('9x')]);
  assert.equal((await mirrorRows(page))[1], 'R = 34');
  await page.close();
});

test('a touch screen\'s keyboard types through the hidden text area, a composition at its end', async () => {
  const page = await openProgram(session, 'fibonacci');
  await page.focus('#touch-keys');
  const typeOnScreen = (text) =>
    page.evaluate((text) => {
      const area = document.getElementById('touch-keys');
      area.value = text;
      area.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: text }));
    }, text);
  // The example run: its digit typed, its closing key composed.
  const { keys, screen } = exampleRun('fibonacci');
  const [digit, closing] = keys;
  await typeOnScreen(digit);
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal((await mirrorRows(page))[1], screen[1]);
  // A keyboard that composes gives its text when the composition ends.
  await page.evaluate((closing) => {
    const area = document.getElementById('touch-keys');
    area.value = closing;
    area.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: closing, isComposing: true }));
  }, closing);
  assert.equal(await page.evaluate(() => window.consolePage.state), 'waiting');
  await page.evaluate(
    (closing) =>
      document.getElementById('touch-keys').dispatchEvent(new CompositionEvent('compositionend', { data: closing })),
    closing,
  );
  await expectScriptedEnd(page, 'fibonacci', codesOf(keys));
  assert.deepEqual(await mirrorRows(page), screen);
  await page.close();
});
