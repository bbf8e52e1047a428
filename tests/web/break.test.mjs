// marquee's endless loop in the page: it runs and is painted, the page still
// answers, and the break ends it with 130 whichever way it comes.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { breakCode, ended, mirrorRows, openProgram, startBrowser, strike } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

// Starts marquee's run and waits until the page has shown it moving.
async function runningMarquee() {
  const page = await openProgram(session, 'marquee');
  assert.equal((await mirrorRows(page))[12], `${' '.repeat(40)}$`);
  await strike(page, 'b'); // marquee never waits again
  const shown = await page.evaluate(() => window.consolePage.screen.rowTexts[0]);
  await page.waitForFunction(
    (first) => window.consolePage.screen.rowTexts[0] !== first && window.consolePage.state === 'running',
    {},
    shown,
  );
  return page;
}

const breaks = [
  { name: 'Ctrl-C', send: (page) => strike(page, 'c', ['Control']) },
  { name: 'Ctrl-Break typed', send: (page) => strike(page, 'Pause', ['Control']) },
  { name: 'the Ctrl-Break button', send: (page) => page.click('button[data-code="Pause"]') },
];

for (const { name, send } of breaks) {
  test(`marquee runs until ${name} ends it with 130`, async () => {
    const page = await runningMarquee();
    await send(page);
    const { code, status } = await ended(page);
    assert.equal(code, breakCode);
    assert.equal(status, 'marquee ended with code 130 (break)');
    // The final page stays: the mark and its column.
    const rows = await mirrorRows(page);
    assert.match(rows[0], /^\d\d$/);
    assert.match(rows[12], /^ *\$$/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// Key-down events dispatched in one go, before the program takes any.
function strikeTogether(page, events) {
  return page.evaluate((inits) => {
    const screen = document.getElementById('screen');
    for (const init of inits) {
      screen.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    }
  }, events);
}

const ctrlC = { code: 'KeyC', key: 'c', ctrlKey: true };

test('marquee ends with 130 on a Ctrl-C behind more keys than the ring holds', async () => {
  const page = await runningMarquee();
  await strikeTogether(page, [...Array(400).fill({ code: 'KeyX', key: 'x' }), ctrlC]);
  const { code } = await ended(page);
  assert.equal(code, breakCode);
  await page.close();
});

test('trail ends with 130 on a Ctrl-C struck with a move, before the move is marked', async () => {
  const page = await openProgram(session, 'trail');
  await strikeTogether(page, [{ code: 'KeyD', key: 'd' }, ctrlC]);
  const { code } = await ended(page);
  assert.equal(code, breakCode);
  assert.equal((await mirrorRows(page))[12].trimEnd(), '');
  await page.close();
});

test('Ctrl-Break at a prompt ends the program with 130, the page kept', async () => {
  const page = await openProgram(session, 'fibonacci');
  await strike(page, 'Pause', ['Control']);
  const { code } = await ended(page);
  assert.equal(code, breakCode);
  assert.equal((await mirrorRows(page))[0], 'Inserisci un numero compreso tra 3 e 9:');
  await page.close();
});

test('while marquee runs, the picker starts another program', async () => {
  const page = await runningMarquee();
  await page.select('#program', 'fibonacci');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal((await mirrorRows(page))[0], 'Inserisci un numero compreso tra 3 e 9:');
  assert.deepEqual(page.errors, []);
  await page.close();
});
