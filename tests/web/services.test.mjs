// A module beside the site's programs (tests/web/modules/cell_services.cpp):
// cells in the PC's colours, the cursor hidden while the program polls for a
// key and shown again after it, and a key typed while it polls seen at once.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ended, painted, site, startBrowser, strike } from './browser.mjs';

const testSite = process.env.CONSOLE_TEST_SITE ?? join(site, '../test-site');

let session;
before(async () => {
  session = await startBrowser(testSite);
});
after(() => session.close());

// Each cell's background (its top-left pixel, which no digit's glyph
// covers) and the other colours its glyph shows, of the unscaled screen.
function cellColours(page, row, column) {
  return page.evaluate(
    (row, column) => {
      const { image } = window.consolePage.screen;
      const hex = (at) =>
        [0, 1, 2].map((c) => image.data[at + c].toString(16).padStart(2, '0')).join('');
      const colours = new Set();
      let background = null;
      for (let y = 0; y < 16; ++y) {
        for (let x = 0; x < 8; ++x) {
          const colour = hex(((row * 16 + y) * 640 + column * 8 + x) * 4);
          background ??= colour;
          colours.add(colour);
        }
      }
      colours.delete(background);
      return { background, foreground: [...colours] };
    },
    row,
    column,
  );
}

// The module's row 0: attributes 07h, 1Eh, 4Fh, 70h, 8Ah, 00h, 0Ch, 07h; the
// blink of 8Ah is not shown; 00h is black on black.
const expected = [
  { background: '000000', foreground: ['aaaaaa'] },
  { background: '0000aa', foreground: ['ffff55'] },
  { background: 'aa0000', foreground: ['ffffff'] },
  { background: 'aaaaaa', foreground: ['000000'] },
  { background: '000000', foreground: ['55ff55'] },
  { background: '000000', foreground: [] },
  { background: '000000', foreground: ['ff5555'] },
  { background: '000000', foreground: ['aaaaaa'] },
];

test('cells show their colours and a polling program paints, takes a key and shows the cursor again', async () => {
  const page = await session.browser.newPage();
  await page.goto(`${session.url}#fibonacci`);
  await page.waitForFunction(() => window.consolePage?.state === 'waiting');
  await page.evaluate(() => window.consolePage.start('cell_services'));
  // It never waits for a key: what it wrote is painted while it polls.
  await page.waitForFunction(() => window.consolePage.screen.rowText(1) === 'polling');
  await painted(page);
  assert.equal(await page.evaluate(() => window.consolePage.state), 'running');
  assert.equal(await page.evaluate(() => window.consolePage.screen.rowText(0)), '01234567');
  for (let column = 0; column < expected.length; ++column) {
    assert.deepEqual(await cellColours(page, 0, column), expected[column], `column ${column}`);
  }
  assert.equal(await page.evaluate(() => window.consolePage.screen.cursor.off), true);

  await strike(page, 'k');
  // Its key's code written, it waits for the key that ends it.
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.equal(await page.evaluate(() => window.consolePage.screen.rowText(1)), 'polling 6Bh');
  const cursor = await page.evaluate(() => window.consolePage.screen.cursor);
  assert.deepEqual(cursor, { row: 1, column: 11, start: 6, end: 7, off: false });
  await strike(page, 'x');
  assert.equal((await ended(page)).code, 0);
  await page.close();
});
