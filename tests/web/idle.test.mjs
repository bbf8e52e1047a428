// Nothing runs that need not: no frame asked while a program waits but the
// cursor's blink, none once it has ended, nothing in a hidden tab (where
// marquee pauses and goes on from where it was), one audio context however
// many runs ring the bell.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ended, openProgram, startBrowser, strike, type } from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

// The frames the page asks the browser for over a second of the display's
// frames, 60 of them, and the cursor's blinks meanwhile.
function framesAsked(page) {
  return page.evaluate(() => new Promise((done) => {
    const { screen } = window.consolePage;
    let asked = 0;
    let blinks = 0;
    const ask = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => {
      ++asked;
      return ask(callback);
    };
    const blink = screen.blink;
    screen.blink = () => {
      ++blinks;
      blink.call(screen);
    };
    let frames = 0;
    const drawn = () => {
      if (++frames < 60) {
        ask(drawn);
        return;
      }
      window.requestAnimationFrame = ask;
      screen.blink = blink;
      done({ asked, blinks });
    };
    ask(drawn);
  }));
}

// A frame loop would ask for one at every frame the display draws; the
// cursor's blink, on a timer at 267 ms, asks for one each time.
const waits = [
  { name: 'fibonacci waits with its cursor shown: only the blink\'s frames', program: 'fibonacci', blinks: true },
  { name: 'trail waits with its cursor hidden: no frame', program: 'trail', blinks: false },
];

for (const { name, program, blinks } of waits) {
  test(name, async () => {
    const page = await openProgram(session, program);
    const second = await framesAsked(page);
    assert.ok(second.asked <= second.blinks, `${second.asked} frames asked, ${second.blinks} blinks`);
    assert.ok(blinks ? second.blinks > 0 : second.blinks === 0, `${second.blinks} blinks`);
    assert.equal(await page.evaluate(() => window.consolePage.screen.blinker !== null), blinks);
    await page.close();
  });
}

test('the cursor stops when the program ends, shown, and no frame is asked', async () => {
  const page = await openProgram(session, 'fibonacci');
  await type(page, '9x');
  await ended(page);
  assert.deepEqual(await framesAsked(page), { asked: 0, blinks: 0 });
  assert.deepEqual(await page.evaluate(() => {
    const { screen } = window.consolePage;
    return { blinking: screen.blinker !== null, shown: screen.blinkOn && !screen.cursor.off };
  }), { blinking: false, shown: true });
  await page.close();
});

test('marquee in a hidden tab runs nothing, and goes on where it was when shown', async () => {
  const page = await openProgram(session, 'marquee');
  await strike(page, 'b');
  await page.evaluate(() => {
    window.consolePage.run.marked = true;
  });
  const where = () => page.evaluate(() => window.consolePage.screen.rowText(0));
  const other = await session.browser.newPage();
  await other.bringToFront();
  // It stops at its next give-back to the page. A hidden page draws no
  // frames, so the wait looks at intervals, not at frames.
  await page.waitForFunction(() => window.consolePage.run.paused !== null, { polling: 50 });
  const hidden = await where();
  // No state to wait for: a while in which a marquee not held would step,
  // by message or by timer, many times over.
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await where(), hidden, 'no step while hidden');
  assert.equal(await page.evaluate(() => window.consolePage.screen.blinker), null);
  await page.bringToFront();
  await page.waitForFunction((hidden) => window.consolePage.screen.rowText(0) !== hidden, {}, hidden);
  // The same run going on, not a fresh one waiting for its b.
  assert.deepEqual(await page.evaluate(() => ({
    same: window.consolePage.run.marked === true,
    state: window.consolePage.state,
  })), { same: true, state: 'running' });
  await strike(page, 'c', ['Control']);
  assert.equal((await ended(page)).code, 130);
  await other.close();
  await page.close();
});

test('one audio context for the page, however many runs ring the bell; suspended between tones', async () => {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.audioContexts = 0;
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...options) {
        super(...options);
        ++window.audioContexts;
        window.lastAudioContext = this;
      }
    };
  });
  await page.goto(`${session.url}#fibonacci`);
  for (let run = 0; run < 5; ++run) {
    await page.waitForFunction(() => window.consolePage.state === 'waiting');
    await page.evaluate(() => window.consolePage.run.bell());
    await page.evaluate(() => window.consolePage.start('fibonacci'));
  }
  assert.equal(await page.evaluate(() => window.audioContexts), 1);
  await page.waitForFunction(() => window.lastAudioContext.state === 'suspended');
  await page.close();
});
