// The screen in the room it has: a phone, a small window, the browser's
// zoom. It takes nearly all the width it may, and at a scale that is not a
// whole number each glyph is still all there: every device pixel of a cell
// is as bright as the share of it that the glyph's lit pixels cover.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { firefox, openProgram, painted, startBrowser, strike } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

const viewports = [
  { name: 'a phone, 375x667 at pixel ratio 3', viewport: { width: 375, height: 667, deviceScaleFactor: 3 } },
  { name: 'a 600x400 window', viewport: { width: 600, height: 400, deviceScaleFactor: 1 } },
  // Zoom at 200% gives the page half the CSS pixels, each two device pixels.
  { name: 'a 1280x900 window at zoom 200%', viewport: { width: 640, height: 450, deviceScaleFactor: 2 } },
];

// For each cell asked, how far its device pixels stray from the glyph
// scaled by area: the worst pixel and the mean, as shares of the step from
// background to foreground. The cursor is left out.
function cellErrors(page, cells) {
  return page.evaluate(async (cells) => {
    const { glyphRows } = await import('./font.js');
    const { screen } = window.consolePage;
    screen.blinkOn = false;
    screen.paint();
    const s = screen.scale;
    const context = screen.canvas.getContext('2d');
    const lit = (code, x, y) => (parseInt(glyphRows.substr((code * 16 + y) * 2, 2), 16) & (0x80 >> x)) !== 0;
    return cells.map(([row, column]) => {
      const code = screen.cells[(row * 80 + column) * 2];
      // Device pixels wholly inside the cell, so that no neighbour's pixels blend in.
      const left = Math.ceil(column * 8 * s);
      const top = Math.ceil(row * 16 * s);
      const right = Math.floor((column + 1) * 8 * s);
      const bottom = Math.floor((row + 1) * 16 * s);
      const { data } = context.getImageData(left, top, right - left, bottom - top);
      let worst = 0;
      let sum = 0;
      for (let py = top; py < bottom; ++py) {
        for (let px = left; px < right; ++px) {
          // The share of this device pixel that lit glyph pixels cover.
          let covered = 0;
          for (let y = 0; y < 16; ++y) {
            const h = Math.min(py + 1, (row * 16 + y + 1) * s) - Math.max(py, (row * 16 + y) * s);
            for (let x = 0; x < 8 && h > 0; ++x) {
              const w = Math.min(px + 1, (column * 8 + x + 1) * s) - Math.max(px, (column * 8 + x) * s);
              if (w > 0 && lit(code, x, y)) {
                covered += w * h;
              }
            }
          }
          const shown = data[((py - top) * (right - left) + (px - left)) * 4 + 1] / 0xaa;
          const error = Math.abs(shown - covered);
          worst = Math.max(worst, error);
          sum += error;
        }
      }
      return { code, worst, mean: sum / ((right - left) * (bottom - top)) };
    });
  }, cells);
}

for (const { name, viewport } of viewports) {
  test(`${name}: the screen fills the width it may take, each glyph whole`, async () => {
    const page = await openProgram(session, 'fibonacci', viewport);
    await strike(page, '9'); // "R = 34" on row 1
    await page.waitForFunction(() => window.consolePage.screen.rowTexts[1] === 'R = 34');
    const fit = await page.evaluate(() => {
      const main = document.querySelector('main');
      const box = document.getElementById('screen').getBoundingClientRect();
      return { room: main.clientWidth, width: box.width, right: box.right, window: innerWidth };
    });
    assert.ok(fit.width >= 0.9 * fit.room, `the screen is ${fit.width} px of the ${fit.room} it may take`);
    assert.ok(fit.right <= fit.window, `the screen ends at ${fit.right}, inside the window`);
    // "Inserisci" and "R = 34": round and straight strokes, bars close together.
    const cells = [[0, 0], [0, 1], [0, 4], [0, 7], [1, 0], [1, 2], [1, 4], [1, 5]];
    for (const { code, worst, mean } of await cellErrors(page, cells)) {
      const glyph = String.fromCharCode(code);
      assert.ok(worst < 0.5, `${glyph}: a device pixel strays by ${worst.toFixed(2)}`);
      assert.ok(mean < 0.1, `${glyph}: its pixels stray by ${mean.toFixed(3)} on average`);
    }
    await page.close();
  });
}

// A zoom of z in a window gives the page 1/z of its CSS pixels, each z
// device pixels. Firefox's emulated pixel ratio widens its scroll bar with
// it, which a zoom does not.
test('zoomed in to 200% and 400%, the screen is no smaller in device pixels than at 100%', { skip: firefox && "Firefox's emulated zoom widens its scroll bar" }, async () => {
  const sizes = [];
  for (const zoom of [1, 2, 4]) {
    const viewport = { width: 1280 / zoom, height: 900 / zoom, deviceScaleFactor: zoom };
    const page = await openProgram(session, 'fibonacci', viewport);
    sizes.push(await page.$eval('#screen', (canvas) => [canvas.width, canvas.height]));
    await page.close();
  }
  const [atFirst, ...zoomed] = sizes;
  for (const [width, height] of zoomed) {
    assert.ok(width >= atFirst[0] && height >= atFirst[1], `${sizes.map((size) => size.join('x')).join(', ')}`);
  }
});

// The same zoom on a page already open, as a reader zooms in on what they
// are reading: in a large window too, whose controls are a small share of
// its height.
for (const [windowWidth, windowHeight] of [[1280, 900], [1920, 1080]]) {
  test(`a ${windowWidth}x${windowHeight} window zoomed in while open: the screen no smaller in device pixels`, { skip: firefox && "Firefox's emulated zoom widens its scroll bar" }, async () => {
    const page = await openProgram(session, 'fibonacci', { width: windowWidth, height: windowHeight, deviceScaleFactor: 1 });
    const size = () => page.$eval('#screen', (canvas) => [canvas.width, canvas.height]);
    const sizes = [await size()];
    for (const zoom of [2, 4]) {
      await page.setViewport({ width: windowWidth / zoom, height: windowHeight / zoom, deviceScaleFactor: zoom });
      await page.waitForFunction((ratio) => window.devicePixelRatio === ratio, {}, zoom);
      await painted(page);
      sizes.push(await size());
    }
    const [atFirst, ...zoomed] = sizes;
    for (const [width, height] of zoomed) {
      assert.ok(width >= atFirst[0] && height >= atFirst[1], `${sizes.map((size) => size.join('x')).join(', ')}`);
    }
    await page.close();
  });
}
