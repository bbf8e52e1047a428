// What the canvas shows: a cell's glyph pixel for pixel from the font, the
// cursor where the page's cursor is and not when hidden, whole device
// pixels per glyph pixel at any device-pixel ratio, and frames of changed
// cells only that draw what the whole page draws.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ended, openProgram, press, startBrowser, type } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

const lightGray = [0xaa, 0xaa, 0xaa];
const black = [0, 0, 0];

// The cell's pixels as glyph rows of 8 colours, each glyph pixel read as
// its scale x scale block of device pixels, which must be one colour. The
// blink shows the cursor (true) or leaves it out (false).
function cellPixels(page, row, column, cursorShown) {
  return page.evaluate(
    (row, column, cursorShown) => {
      const { screen } = window.consolePage;
      screen.blinkOn = cursorShown;
      screen.paint();
      const s = screen.scale;
      const context = screen.canvas.getContext('2d');
      const data = context.getImageData(column * 8 * s, row * 16 * s, 8 * s, 16 * s).data;
      const rows = [];
      let uniform = true;
      for (let y = 0; y < 16; ++y) {
        const pixels = [];
        for (let x = 0; x < 8; ++x) {
          const at = (dx, dy) => ((y * s + dy) * 8 * s + x * s + dx) * 4;
          const first = at(0, 0);
          for (let dy = 0; dy < s; ++dy) {
            for (let dx = 0; dx < s; ++dx) {
              for (let c = 0; c < 3; ++c) {
                uniform &&= data[at(dx, dy) + c] === data[first + c];
              }
            }
          }
          pixels.push([data[first], data[first + 1], data[first + 2]]);
        }
        rows.push(pixels);
      }
      return { rows, uniform, scale: s };
    },
    row,
    column,
    cursorShown,
  );
}

async function glyphOf(page, code) {
  return page.evaluate(async (code) => {
    const { glyphRows } = await import('./font.js');
    return Array.from({ length: 16 }, (_, y) => parseInt(glyphRows.substr((code * 16 + y) * 2, 2), 16));
  }, code);
}

function drawn(glyph, foreground, background) {
  return glyph.map((bits) => Array.from({ length: 8 }, (_, x) => (bits & (0x80 >> x) ? foreground : background)));
}

for (const deviceScaleFactor of [1, 1.5, 2]) {
  test(`a glyph drawn from the font in whole device pixels at ratio ${deviceScaleFactor}`, async () => {
    const page = await openProgram(session, 'fibonacci', { width: 1400, height: 1000, deviceScaleFactor });
    // Row 0 begins "Inserisci": the I at column 0, the s at column 6.
    for (const [column, code] of [[0, 0x49], [6, 0x73]]) {
      const cell = await cellPixels(page, 0, column, false);
      assert.ok(cell.uniform, 'every glyph pixel is whole device pixels');
      assert.deepEqual(cell.rows, drawn(await glyphOf(page, code), lightGray, black));
    }
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return { width: canvas.width, css: canvas.getBoundingClientRect().width, ratio: devicePixelRatio };
    });
    assert.equal(size.width % 640, 0);
    assert.ok(Math.abs(size.css * size.ratio - size.width) < 1, 'a canvas pixel is a device pixel');
    await page.close();
  });
}

test('the cursor blinks as an underline at the page\'s cursor', async () => {
  const page = await openProgram(session, 'fibonacci');
  const cursor = await page.evaluate(() => window.consolePage.screen.cursor);
  assert.deepEqual([cursor.row, cursor.column, cursor.off], [0, 40, false]);
  const blank = Array.from({ length: 16 }, () => Array(8).fill(black));
  const underline = blank.map((row, y) => (y >= 12 ? Array(8).fill(lightGray) : row));
  assert.deepEqual((await cellPixels(page, 0, 40, true)).rows, underline);
  assert.deepEqual((await cellPixels(page, 0, 40, false)).rows, blank);
  await page.close();
});

test('a hidden cursor is not drawn', async () => {
  const page = await openProgram(session, 'trail');
  const cursor = await page.evaluate(() => window.consolePage.screen.cursor);
  assert.deepEqual([cursor.row, cursor.column, cursor.off], [12, 40, true]);
  const blank = Array.from({ length: 16 }, () => Array(8).fill(black));
  assert.deepEqual((await cellPixels(page, 12, 40, true)).rows, blank);
  await page.close();
});

test('a window narrower than the page scales it down to fit, still unsmoothed', async () => {
  const page = await openProgram(session, 'fibonacci', { width: 420, height: 400, deviceScaleFactor: 1 });
  const fit = await page.evaluate(() => {
    const { screen } = window.consolePage;
    screen.paint();
    const canvas = screen.canvas;
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, Math.ceil(canvas.height / 25));
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) {
      colours.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
    }
    return { right: canvas.getBoundingClientRect().right, colours: [...colours].sort() };
  });
  assert.ok(fit.right <= 420, `the canvas ends at ${fit.right}, inside the window`);
  // The first row's text, nearest-pixel: its two colours and no blend of them.
  assert.deepEqual(fit.colours, ['0,0,0', '170,170,170']);
  await page.close();
});

// From now on, each frame the page receives: the cells its runs cover, and
// for each run whether its first and last cells differ from what the
// screen held.
function watchFrames(page) {
  return page.evaluate(() => {
    const { screen } = window.consolePage;
    const show = screen.show.bind(screen);
    window.framesSent = [];
    screen.show = (cells, runs, cursor) => {
      let covered = 0;
      const ends = [];
      for (let i = 0; i < runs.length; i += 3) {
        const [row, first, length] = runs.subarray(i, i + 3);
        const at = (row * 80 + first) * 2;
        const differs = (k) => cells[k] !== screen.cells[k] || cells[k + 1] !== screen.cells[k + 1];
        ends.push(differs(at) && differs(at + length * 2 - 2));
        covered += length;
      }
      window.framesSent.push({ covered, ends });
      show(cells, runs, cursor);
    };
  });
}

const takeFrames = (page) =>
  page.evaluate(() => window.framesSent.splice(0));

test('a frame sends each row\'s changed stretch, none for a key that changes nothing, and draws what the whole page draws', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchFrames(page);
  await press(page, 'c', ['Control']); // read as 3 and refused: the page stays
  assert.deepEqual(await takeFrames(page), []);
  await type(page, '8x');
  await ended(page);
  const frames = await takeFrames(page);
  assert.ok(frames.length > 0);
  for (const { covered, ends } of frames) {
    assert.ok(covered < 80 * 25, 'less than the whole page');
    assert.deepEqual(ends, ends.map(() => true), 'each run from a changed cell to a changed cell');
  }
  const same = await page.evaluate(() => {
    const { screen } = window.consolePage;
    const drawn = screen.pixels.slice();
    for (let i = 0; i < 80 * 25; ++i) {
      screen.drawCell(i, screen.cells[i * 2], screen.cells[i * 2 + 1]);
    }
    return drawn.every((pixel, i) => pixel === screen.pixels[i]);
  });
  assert.ok(same, 'the canvas drawn frame by frame is the one the final cells draw whole');
  await page.close();
});
