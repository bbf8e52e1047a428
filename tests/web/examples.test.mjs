// Each program's example run typed as real key events: the page in the
// browser, its text mirror and return code, equal the registered ones and
// the scripted machine's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { codesOf, ended, mirrorRows, openProgram, scriptedRun, startBrowser, type } from './browser.mjs';
import { exampleRun, exampleRuns } from './example_runs.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

// Every run that ends of itself; marquee's break has its own tests.
for (const { name: program, keys, screen, code: registered } of exampleRuns.filter(
  (run) => run.breakAfterWrites === undefined,
)) {
  test(`${program}: the example run ends as on the scripted machine`, async () => {
    const page = await openProgram(session, program);
    await type(page, keys);
    const { code, status } = await ended(page);
    const expected = scriptedRun(program, codesOf(keys));
    assert.equal(code, registered);
    assert.equal(code, expected.code);
    assert.equal(status, `${program} ended with code ${expected.code}`);
    const rows = await mirrorRows(page);
    assert.deepEqual(rows, screen);
    assert.deepEqual(rows, expected.rows);
    const cursor = await page.evaluate(() => window.consolePage.screen.cursor);
    assert.deepEqual([cursor.row, cursor.column], expected.cursor);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('run again starts the program afresh, and the picker starts another', async () => {
  const page = await openProgram(session, 'fibonacci');
  await type(page, exampleRun('fibonacci').keys);
  await ended(page);
  await page.click('#run');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.deepEqual((await mirrorRows(page)).slice(0, 2), ['Inserisci un numero compreso tra 3 e 9:', '']);
  await page.select('#program', 'pairsum');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal((await mirrorRows(page))[0], 'Inserisci un numero compreso tra 1 e 5:');
  await page.close();
});
