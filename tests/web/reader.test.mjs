// What a screen reader is told: the new lines and the typed part of a line
// once the program waits, not every frame; marquee's run tells nothing
// until it ends; the programs' text is marked Italian, the page English.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ended, inFirefoxNo, openProgram, press, startBrowser, strike } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

const told = (page) => page.$$eval('#said > *', (lines) => lines.map((line) => line.textContent));

test('fibonacci: its prompt told, then the digit typed with the lines it brings', async () => {
  const page = await openProgram(session, 'fibonacci');
  assert.deepEqual(await told(page), ['Inserisci un numero compreso tra 3 e 9:']);
  await press(page, '2'); // refused: nothing new
  await press(page, '9');
  assert.deepEqual(await told(page), ['Inserisci un numero compreso tra 3 e 9:', '9\nR = 34\npress any key...']);
  await page.close();
});

test('marquee\'s run tells nothing while it runs, the rows\' text kept for reading', async () => {
  const page = await openProgram(session, 'marquee');
  const before = (await told(page)).length;
  await page.evaluate(() => {
    window.tellings = 0;
    new MutationObserver((changes) => {
      window.tellings += changes.length;
    }).observe(document.getElementById('said'), { childList: true, subtree: true, characterData: true });
  });
  const painted = await page.evaluate(() => window.consolePage.screen.framesPainted);
  await strike(page, 'b');
  // Its mark painted on the move for 150 frames, some three seconds.
  await page.waitForFunction((before) => window.consolePage.screen.framesPainted >= before + 150, {}, painted);
  assert.equal(await page.evaluate(() => window.tellings), 0);
  assert.match(await page.evaluate(() => document.getElementById('page-text').textContent), /\$/);
  await strike(page, 'c', ['Control']);
  await ended(page);
  assert.equal((await told(page)).length, before + 1, 'its end told once');
  await page.close();
});

test('only the told region is live; the programs\' text is Italian on an English page', async () => {
  const page = await openProgram(session, 'fibonacci');
  const marks = await page.evaluate(() => {
    const of = (element) => ({
      lang: element.lang,
      live: element.getAttribute('aria-live') ?? ({ log: 'polite', status: 'polite' })[element.getAttribute('role')] ?? 'off',
    });
    return {
      page: document.documentElement.lang,
      rows: of(document.getElementById('page-text')),
      said: of(document.getElementById('said')),
    };
  });
  assert.deepEqual(marks, { page: 'en', rows: { lang: 'it', live: 'off' }, said: { lang: 'it', live: 'polite' } });
  await page.close();
});

// As the browser's accessibility tree gives them to a screen reader: the
// screen an application, which takes the keys in a reader's browse mode
// too, and the rows a named region that holds their text.
test('the screen is an application with its name; the rows\' text a region a reader finds', { skip: inFirefoxNo.accessibilityTree }, async () => {
  const page = await openProgram(session, 'fibonacci');
  const screen = await page.accessibility.snapshot({ root: await page.$('#screen') });
  assert.equal(screen.role, 'application');
  assert.match(screen.name, /80 by 25 screen/);
  const rows = await page.accessibility.snapshot({ root: await page.$('#page-text'), interestingOnly: false });
  assert.deepEqual({ role: rows.role, name: rows.name }, { role: 'region', name: 'The screen\'s rows' });
  assert.match(JSON.stringify(rows.children), /Inserisci un numero compreso tra 3 e 9:/);
  await page.close();
});
