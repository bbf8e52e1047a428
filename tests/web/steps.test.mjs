// Step mode: the run waits before each operation, shows it and marks its
// cell, and goes on by Step, Continue or Run; keys typed meanwhile wait in
// order; Ctrl-Break leaves the pause and breaks as it would unpaused.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { breakCode, ended, mirrorRows, openProgram, press, startBrowser, strike, type } from './browser.mjs';
import { exampleRun } from './example_runs.mjs';
import { heldBefore, keptTrace, masked, panelLines, shownInPanel, traceFromStart, traceRecord } from './trace_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

const rangeRead = "read_key_in_range(33h '3', 39h '9', seven_bit)";
const heldAt = (operation, cell) => {
  const where = cell ? `, at row ${cell.row}, column ${cell.column}` : '';
  return { state: `Paused before ${operation}${where}.`, said: `Before ${operation}${where}`, marked: cell };
};

// The colour of the marked cell's top left device pixel, as painted now.
function cellCorner(page, { row, column }) {
  return page.evaluate(
    (row, column) => {
      const { screen } = window.consolePage;
      screen.paint();
      const s = screen.scale;
      const at = [Math.round(column * 8 * s), Math.round(row * 16 * s)];
      return [...screen.canvas.getContext('2d').getImageData(...at, 1, 1).data.slice(0, 3)];
    },
    row,
    column,
  );
}
const markColour = [0xff, 0x80, 0x00];

// Goes on by the panel's button, and waits until the run is in state:
// held before its next operation, or waiting for a key. The click leaves
// the pause at once, so the state waited for is the next one.
async function goOn(page, button, state = 'paused') {
  await page.click(`#trace-${button}`);
  await page.waitForFunction((state) => window.consolePage.state === state, {}, state);
}

test('Step runs one operation at a time, Continue runs on to the next key read, Run runs freely', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page, 'step');
  const prompt = 'write_text("Inserisci un numero compreso tra 3 e 9: $")';
  assert.deepEqual(await heldBefore(page), heldAt(prompt, { row: 0, column: 0 }));
  assert.equal((await mirrorRows(page))[0], '');

  await goOn(page, 'step');
  assert.deepEqual(await heldBefore(page), heldAt(rangeRead, { row: 0, column: 40 }));
  assert.equal((await mirrorRows(page))[0], 'Inserisci un numero compreso tra 3 e 9:');
  assert.deepEqual(await cellCorner(page, { row: 0, column: 40 }), markColour);
  await goOn(page, 'step');
  assert.deepEqual(await heldBefore(page), heldAt('read_key()', null));
  assert.deepEqual(await cellCorner(page, { row: 0, column: 40 }), [0, 0, 0]);

  // The read waits for its key; the next operation waits for the next step.
  await goOn(page, 'step', 'waiting');
  assert.deepEqual(await page.evaluate(() => ({
    state: window.consolePage.state,
    told: document.getElementById('trace-state').textContent,
    marked: window.consolePage.screen.marked,
  })), { state: 'waiting', told: 'The program pauses before its next operation.', marked: null });
  await page.focus('#screen');
  await strike(page, '8');
  assert.deepEqual(await heldBefore(page), heldAt("write_char(38h '8')", { row: 0, column: 40 }));

  await goOn(page, 'continue');
  assert.deepEqual(await heldBefore(page), heldAt('read_key_echo()', { row: 2, column: 16 }));
  await shownInPanel(page);
  const record = masked(traceRecord('fibonacci'));
  const echo = record.findIndex((line) => line.startsWith('read_key_echo()'));
  assert.deepEqual(masked((await panelLines(page)).join('\n')), record.slice(0, echo));

  await page.click('#trace-run');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.deepEqual(await page.evaluate(() => window.consolePage.screen.marked), null);
  await page.focus('#screen');
  await press(page, 'x');
  assert.equal((await ended(page)).code, 0);
  assert.deepEqual(masked(await keptTrace(page)), record);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the step keys work from the panel and never reach the program', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page, 'step');
  await heldBefore(page);
  await page.focus('#trace-step');
  await page.keyboard.press('s');
  assert.deepEqual(await heldBefore(page), heldAt(rangeRead, { row: 0, column: 40 }));
  await page.keyboard.press('s');
  assert.deepEqual(await heldBefore(page), heldAt('read_key()', null));
  await page.keyboard.press('c');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal(await page.evaluate(() => window.consolePage.run.events.length), 0);
  await page.keyboard.press('r');
  await page.focus('#screen');
  await type(page, exampleRun('fibonacci').keys);
  assert.equal((await ended(page)).code, 0);
  await page.close();
});

test('keys typed while the run is paused reach the program in order', async () => {
  const { keys, screen, code } = exampleRun('pairsum');
  const page = await openProgram(session, 'pairsum');
  await traceFromStart(page, 'step');
  await heldBefore(page);
  await page.focus('#screen');
  for (const key of keys) {
    await strike(page, key === '\r' ? 'Enter' : key);
  }
  assert.equal(await page.evaluate(() => window.consolePage.state), 'paused');
  await page.click('#trace-run');
  assert.equal((await ended(page)).code, code);
  assert.deepEqual(await mirrorRows(page), screen);
  assert.deepEqual(masked(await keptTrace(page)), masked(traceRecord('pairsum')));
  await page.close();
});

const breaks = [
  { name: 'Ctrl-Break typed on the screen', send: (page) => page.focus('#screen').then(() => strike(page, 'Pause', ['Control'])) },
  { name: "the panel's Ctrl-Break", send: (page) => page.click('#trace-break') },
];

for (const { name, send } of breaks) {
  test(`Step pauses a running marquee, and ${name} ends it with 130`, async () => {
    const page = await openProgram(session, 'marquee');
    await traceFromStart(page);
    await strike(page, exampleRun('marquee').keys);
    // Its column shown in the top left corner: the mark is on its way.
    await page.waitForFunction(() => /^\d\d$/.test(window.consolePage.screen.rowText(0)));
    await page.click('#trace-step');
    const held = await heldBefore(page);
    assert.match(held.state, /^Paused before \w+\(/);
    await send(page);
    const { code, status } = await ended(page);
    assert.equal(code, breakCode);
    assert.equal(status, 'marquee ended with code 130 (break)');
    const lines = masked(await keptTrace(page));
    assert.match(lines.at(-3), /TAKEN/);
    assert.equal(lines.at(-2), 'ended with return code 130');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// The PC's DOS sees a Ctrl-C at its very next call: stepping on, no break
// test after the key may pass it by.
test('a Ctrl-C typed while paused breaks at the next break test, the trace says TAKEN there', async () => {
  const page = await openProgram(session, 'marquee');
  await traceFromStart(page);
  await strike(page, exampleRun('marquee').keys);
  await page.waitForFunction(() => /^\d\d$/.test(window.consolePage.screen.rowText(0)));
  await page.click('#trace-step');
  await heldBefore(page);
  const before = masked(await keptTrace(page)).length - 1;
  await page.focus('#screen');
  await strike(page, 'c', ['Control']);
  assert.equal(await page.evaluate(() => window.consolePage.state), 'paused');
  while ((await page.evaluate(() => window.consolePage.state)) === 'paused') {
    await page.click('#trace-step');
    await page.waitForFunction(() => window.consolePage.state !== 'running');
  }
  assert.equal((await ended(page)).code, breakCode);
  const after = masked(await keptTrace(page)).slice(before);
  const tests = after.filter((line) => / (tested|TAKEN) /.test(line));
  assert.match(tests[0], / TAKEN /, after.join('\n'));
  assert.equal(after.at(-2), 'ended with return code 130');
  await page.close();
});

test('the panel turned off while paused takes the mark off and lets the run go on', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page, 'step');
  const cell = { row: 0, column: 40 }; // the prompt's key read, the step after its text
  await page.click('#trace-step');
  await page.waitForFunction(() => window.consolePage.screen.marked?.column === 40);
  assert.deepEqual(await cellCorner(page, cell), markColour);

  await page.click('#trace-toggle');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.deepEqual(await cellCorner(page, cell), [0, 0, 0]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
