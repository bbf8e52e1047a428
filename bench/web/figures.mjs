// The browser edition's figures, in headless Chromium on this machine:
//   node figures.mjs BENCH_SITE [--tsv]   (the site with marquee_steps and bell_run beside it)
// the site's size; load to the first prompt painted; key-down to the echoed
// glyph painted; marquee's step rate in the page and the frames painted a
// second, against the display's own rate, and the median interval between
// them with the trace panel shown; Ctrl-C to the end of its run; the
// renderer's CPU while a program waits, while marquee runs in a hidden tab
// and after 100 runs that ring the bell, each against an empty page. Then
// in headless Firefox ESR: the load, and marquee's frames with the panel
// hidden and shown.
// --tsv prints them as records (bench/record.hpp), one for each sample.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { exampleRun } from '../../tests/web/example_runs.mjs';
import { openProgram, press, startBrowser, strike } from '../../tests/web/browser.mjs';

const [directory, format, ...rest] = process.argv.slice(2);
if (!directory || (format !== undefined && format !== '--tsv') || rest.length > 0) {
  console.error('usage: node figures.mjs BENCH_SITE [--tsv]');
  process.exit(2);
}
const loads = 7;
const marqueeSeconds = 3;
const breaks = 7;
const cpuSeconds = 3;
const bellRuns = 100;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const ms = (value) => `${value.toFixed(1)} ms`;

function siteSize() {
  let raw = 0;
  let gzipped = 0;
  let program = 0;
  for (const name of readdirSync(directory)) {
    if (name.startsWith('marquee_steps') || name.startsWith('bell_run')) {
      continue;
    }
    const bytes = readFileSync(join(directory, name));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
    if (name.startsWith('trail.')) {
      program += bytes.length;
    }
  }
  return { raw, gzipped, program };
}

// Marks when the text mirror first holds text, and when each row changes
// after a key-down: the mirror is written in the frame that paints the cells.
function watchPaints() {
  window.figures = { firstText: null, keyDown: null, painted: [] };
  document.addEventListener('keydown', (event) => { window.figures.keyDown = event.timeStamp; }, true);
  addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      const now = performance.now();
      const f = window.figures;
      if (f.firstText === null && document.getElementById('page-text').textContent !== '') {
        f.firstText = now;
      }
      if (f.keyDown !== null) {
        f.painted.push(now - f.keyDown);
        f.keyDown = null;
      }
    }).observe(document.getElementById('page-text'), { subtree: true, characterData: true, childList: true });
  });
}

async function instrumentedPage(session, program) {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(watchPaints);
  await page.goto(`${session.url}#${program}`);
  await page.waitForFunction(() => window.figures.firstText !== null && window.consolePage.state === 'waiting');
  return page;
}

async function loadToPrompt(session) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await instrumentedPage(session, 'fibonacci');
    times.push(await page.evaluate(() => window.figures.firstText));
    await page.close();
  }
  return times;
}

async function keyToGlyph(session) {
  const page = await instrumentedPage(session, 'average');
  // The example's digits, without the key that ends the run.
  for (const digit of exampleRun('average').keys.slice(0, -1)) {
    await press(page, digit);
  }
  const samples = await page.evaluate(() => window.figures.painted);
  await page.close();
  return samples;
}

// requestAnimationFrame's rate on an idle page: the display's.
function displayRate(page) {
  return page.evaluate(
    () =>
      new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const count = (t) => (t - start < 1000 ? (++frames, requestAnimationFrame(count)) : done(frames));
        requestAnimationFrame(count);
      }),
  );
}

// marquee_steps started on an instrumented page, running; with the panel,
// traced from its start.
async function runningMarquee(session, panel = false) {
  const page = await instrumentedPage(session, 'fibonacci');
  const display = await displayRate(page);
  if (panel) {
    await page.click('#trace-toggle');
  }
  await page.evaluate(() => window.consolePage.start('marquee_steps'));
  await page.waitForFunction(() => window.consolePage.state === 'waiting' && window.consolePage.run.module);
  await strike(page, 'b');
  await new Promise((done) => setTimeout(done, 500));
  return { page, display };
}

async function marquee(session, panel = false) {
  const { page, display } = await runningMarquee(session, panel);
  const sample = () =>
    page.evaluate(() => ({
      steps: window.consolePage.run.module._steps(),
      frames: window.consolePage.screen.framesPainted,
      at: performance.now(),
    }));
  await page.evaluate(() => {
    window.figures.paints = [];
    window.consolePage.screen.onPaint = (time) => window.figures.paints.push(time);
  });
  const first = await sample();
  await new Promise((done) => setTimeout(done, marqueeSeconds * 1000));
  const last = await sample();
  const paints = await page.evaluate(() => window.figures.paints);
  const seconds = (last.at - first.at) / 1000;
  await page.close();
  return {
    steps: (last.steps - first.steps) / seconds,
    frames: (last.frames - first.frames) / seconds,
    interval: median(paints.slice(1).map((time, i) => time - paints[i])),
    display,
  };
}

// What Firefox ESR is measured for: the load, and marquee's frames.
async function inFirefox() {
  const session = await startBrowser(directory, 'firefox');
  try {
    return { loads: await loadToPrompt(session), hidden: await marquee(session), shown: await marquee(session, true) };
  } finally {
    await session.close();
  }
}

// Ctrl-C typed while marquee runs, to the status line's end of the run.
async function breakDelay(session) {
  const delays = [];
  for (let i = 0; i < breaks; ++i) {
    const { page } = await runningMarquee(session);
    await page.evaluate(() => {
      const f = window.figures;
      document.addEventListener('keydown', (event) => { f.breakKey = event.timeStamp; }, true);
      new MutationObserver(() => {
        f.ended ??= performance.now() - f.breakKey;
      }).observe(document.getElementById('status'), { subtree: true, characterData: true, childList: true });
    });
    await strike(page, 'c', ['Control']);
    await page.waitForFunction(() => window.figures.ended !== undefined);
    delays.push(await page.evaluate(() => window.figures.ended));
    await page.close();
  }
  return delays;
}

// The renderers' CPU time, in seconds: their processes as the browser names
// them, each thread's time on a core as Linux counts it in nanoseconds (the
// browser's own count is in hundredths, too coarse for an empty page).
async function rendererSeconds(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  let nanoseconds = 0;
  for (const { id } of processInfo.filter(({ type }) => type === 'renderer')) {
    const tasks = `/proc/${id}/task`;
    for (const task of readdirSync(tasks)) {
      try {
        nanoseconds += Number(readFileSync(join(tasks, task, 'schedstat'), 'utf8').split(' ')[0]);
      } catch {
        // a thread that ended since the listing
      }
    }
  }
  return nanoseconds / 1e9;
}

// The renderers' CPU over a few seconds, as a percentage of one core.
async function rendererShare(browserSession) {
  const before = await rendererSeconds(browserSession);
  const start = performance.now();
  await new Promise((done) => setTimeout(done, cpuSeconds * 1000));
  const spent = (await rendererSeconds(browserSession)) - before;
  return (100 * spent * 1000) / (performance.now() - start);
}

// Each case, and an empty page before it, in a browser of its own, so that
// nothing a page closed before leaves to do is counted: set up, then after
// a second the renderers' share.
async function idleCpu() {
  const measure = async (setUp) => {
    const session = await startBrowser(directory, 'chromium');
    try {
      const browserSession = await session.browser.target().createCDPSession();
      await setUp(session);
      await new Promise((done) => setTimeout(done, 1000)); // past the start's work
      return await rendererShare(browserSession);
    } finally {
      await session.close();
    }
  };
  const cases = {
    waiting: (session) => openProgram(session, 'fibonacci'),
    hidden: async (session) => {
      const page = await openProgram(session, 'marquee');
      await strike(page, 'b');
      await (await session.browser.newPage()).bringToFront();
    },
    bells: async (session) => {
      const page = await openProgram(session, 'fibonacci');
      for (let i = 0; i < bellRuns; ++i) {
        await page.evaluate(() => window.consolePage.start('bell_run'));
        await page.waitForFunction(() => window.consolePage.state === 'ended');
      }
    },
  };
  const shares = {};
  for (const [name, setUp] of Object.entries(cases)) {
    const empty = await measure(async (session) => session.browser.newPage());
    shares[name] = { page: await measure(setUp), empty };
  }
  return shares;
}

function printReport({ size, loads, keys, run, traced, breaks, cpu, firefox }) {
  const worst = (values) => Math.max(...values);
  console.log(`site: ${kib(size.raw)} (${kib(size.gzipped)} gzipped); one program (trail.js + trail.wasm): ${kib(size.program)}`);
  console.log(`load to the first prompt painted (median of ${loads.length}): ${ms(median(loads))}`);
  console.log(`key-down to the echoed glyph painted (median of ${keys.length}): ${ms(median(keys))}, worst ${ms(worst(keys))}`);
  console.log(`marquee in the page: ${Math.round(run.steps)} steps/s; ${run.frames.toFixed(1)} frames/s painted, the display's rate ${run.display}/s`);
  console.log(`marquee, the trace panel shown: ${traced.frames.toFixed(1)} frames/s, ${ms(traced.interval)} between frames (median)`);
  console.log(`marquee: Ctrl-C key-down to the run's end shown (median of ${breaks.length}): ${ms(median(breaks))}, worst ${ms(worst(breaks))}`);
  const share = ({ page, empty }) => `${page.toFixed(1)}% of a core, an empty page ${empty.toFixed(1)}%`;
  console.log(`the renderer's CPU while a program waits for a key: ${share(cpu.waiting)}`);
  console.log(`the renderer's CPU while marquee runs in a hidden tab: ${share(cpu.hidden)}`);
  console.log(`the renderer's CPU after ${bellRuns} runs that ring the bell: ${share(cpu.bells)}`);
  console.log(`Firefox ESR: load to the first prompt painted (median of ${firefox.loads.length}): ${ms(median(firefox.loads))}`);
  for (const [what, run] of [['hidden', firefox.hidden], ['shown', firefox.shown]]) {
    console.log(`Firefox ESR: marquee, the panel ${what}: ${run.frames.toFixed(1)} frames/s, ${ms(run.interval)} between frames (median)`);
  }
}

// Fields as bench/record.hpp writes them: figure, unit, value, baseline,
// what the baseline is, goal.
function printRecords({ size, loads, keys, run, traced, breaks, cpu, firefox }) {
  const record = (figure, unit, value, baseline = '', baselineIs = '') =>
    console.log([figure, unit, value, baseline, baselineIs, ''].join('\t'));
  record('the site', 'KiB', size.raw / 1024);
  record('the site, gzipped', 'KiB', size.gzipped / 1024);
  record("one program's module (trail.js, trail.wasm)", 'KiB', size.program / 1024);
  loads.forEach((value) => record('load to the first prompt painted', 'ms', value));
  keys.forEach((value) => record('key-down to the echoed glyph painted', 'ms', value));
  record("marquee's steps in the page", 'M steps/s', run.steps / 1e6);
  record("marquee's frames painted", 'frames/s', run.frames, run.display, "the display's rate");
  record("marquee's frames painted, the trace panel shown", 'frames/s', traced.frames, run.display, "the display's rate");
  record("marquee's interval between frames, the trace panel shown (median)", 'ms', traced.interval);
  breaks.forEach((value) => record("Ctrl-C typed to marquee's end shown", 'ms', value));
  const share = (figure, { page, empty }) => record(figure, '% of a core', page, empty, 'an empty page');
  share("the renderer's CPU while a program waits for a key", cpu.waiting);
  share("the renderer's CPU while marquee runs in a hidden tab", cpu.hidden);
  share(`the renderer's CPU after ${bellRuns} runs that ring the bell`, cpu.bells);
  firefox.loads.forEach((value) => record('Firefox ESR: load to the first prompt painted', 'ms', value));
  for (const [what, run] of [['hidden', firefox.hidden], ['shown', firefox.shown]]) {
    record(`Firefox ESR: marquee's frames painted, the trace panel ${what}`, 'frames/s', run.frames, run.display, "the display's rate");
    record(`Firefox ESR: marquee's interval between frames, the trace panel ${what} (median)`, 'ms', run.interval);
  }
}

const session = await startBrowser(directory, 'chromium');
try {
  const figures = {
    size: siteSize(),
    loads: await loadToPrompt(session),
    keys: await keyToGlyph(session),
    run: await marquee(session),
    traced: await marquee(session, true),
    breaks: await breakDelay(session),
    cpu: await idleCpu(),
    firefox: await inFirefox(),
  };
  (format === '--tsv' ? printRecords : printReport)(figures);
} finally {
  await session.close();
}
