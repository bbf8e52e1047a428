// Each program's example run typed as real key events: the page in the
// browser, its text mirror and return code, equal the scripted machine's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { codesOf, ended, mirrorRows, openProgram, scriptedRun, startBrowser, type } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

// The example runs of tests/programs/*/NAME_test.cpp, and a line each shows.
const examples = [
  { program: 'fibonacci', keys: '8x', shows: 'R = 21' },
  { program: 'pairsum', keys: '212a34ax', shows: 'Risultato somma: 046' },
  { program: 'complement', keys: '20599x', shows: '11000110 00111001 00111010' },
  { program: 'average', keys: '75409963584781905266x', shows: '67,1' },
  { program: 'trail', keys: 'adax', shows: 'GameOver!' },
];

for (const { program, keys, shows } of examples) {
  test(`${program}: the example run ends as on the scripted machine`, async () => {
    const page = await openProgram(session, program);
    await type(page, keys);
    const { code, status } = await ended(page);
    const expected = scriptedRun(program, codesOf(keys));
    assert.equal(code, expected.code);
    assert.equal(status, `${program} ended with code ${expected.code}`);
    const rows = await mirrorRows(page);
    assert.deepEqual(rows, expected.rows);
    assert.ok(rows.includes(shows), `a row reads "${shows}"`);
    const cursor = await page.evaluate(() => window.consolePage.screen.cursor);
    assert.deepEqual([cursor.row, cursor.column], expected.cursor);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('run again starts the program afresh, and the picker starts another', async () => {
  const page = await openProgram(session, 'fibonacci');
  await type(page, '8x');
  await ended(page);
  await page.click('#run');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.deepEqual((await mirrorRows(page)).slice(0, 2), ['Inserisci un numero compreso tra 3 e 9:', '']);
  await page.select('#program', 'pairsum');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal((await mirrorRows(page))[0], 'Inserisci un numero compreso tra 1 e 5:');
  await page.close();
});
