// The trace panel: the core's own trace lines as the program makes them,
// equal to each example run's record but for the milliseconds; bounded in
// the page; its requests explained; and no trace at all while it is off.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ended, inFirefoxNo, openProgram, press, startBrowser, strike, type } from './browser.mjs';
import { exampleRun, exampleRuns } from './example_runs.mjs';
import { keptTrace, masked, panelLines, shownInPanel, traceFromStart, traceRecord } from './trace_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

for (const { name: program, keys } of exampleRuns.filter((run) => run.breakAfterWrites === undefined)) {
  test(`${program}: the trace of the example run is its record`, async () => {
    const page = await openProgram(session, program);
    await traceFromStart(page);
    await type(page, keys);
    await ended(page);
    assert.deepEqual(masked(await keptTrace(page)), masked(traceRecord(program)));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// The record's break falls at its 40th byte; the page's, where the Ctrl-C
// is seen: everything up to the record's break is the same.
test('marquee: the trace up to the break is its record, and ends with the break taken', async () => {
  const page = await openProgram(session, 'marquee');
  await traceFromStart(page);
  await strike(page, exampleRun('marquee').keys);
  await page.waitForFunction(() => window.consolePage.trace.record.bytes > 100000);
  await strike(page, 'c', ['Control']);
  assert.equal((await ended(page)).code, 130);
  const lines = masked(await keptTrace(page));
  const record = masked(traceRecord('marquee')).slice(0, -3); // its break, its end, the last newline
  assert.deepEqual(lines.slice(0, record.length), record);
  assert.match(lines.at(-3), /^ *write_char\(.*\) +\d+,\d+ +TAKEN +int 21h 02h/);
  assert.deepEqual(lines.slice(-2), ['ended with return code 130', '']);
  await page.close();
});

test('the panel shows the lines, and the download is the same text, named for the program and time', { skip: inFirefoxNo.devTools }, async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page);
  await type(page, exampleRun('fibonacci').keys);
  await ended(page);
  await shownInPanel(page);
  const record = masked(traceRecord('fibonacci'));
  assert.deepEqual(masked((await panelLines(page)).join('\n') + '\n'), record);

  const folder = mkdtempSync(join(tmpdir(), 'trace-download-'));
  try {
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    // Bounded as puppeteer's waits are, so that a download that never ends fails the test.
    const downloaded = new Promise((done, fail) => {
      setTimeout(() => fail(new Error('the download did not complete in 30 s')), 30000).unref();
      cdp.on('Browser.downloadProgress', ({ state }) => {
        if (state === 'completed') {
          done();
        } else if (state === 'canceled') {
          fail(new Error('the download was canceled'));
        }
      });
    });
    await page.click('#trace-download');
    await downloaded;
    const files = readdirSync(folder);
    assert.equal(files.length, 1);
    assert.match(files[0], /^fibonacci-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.trace$/);
    assert.deepEqual(masked(readFileSync(join(folder, files[0]), 'utf8')), record);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await page.close();
});

test('with the panel off no trace is kept; turned on mid-run, the trace starts then with its heading', async () => {
  const page = await openProgram(session, 'fibonacci');
  assert.equal(await page.evaluate(() => window.consolePage.run.traced), false);
  await page.click('#trace-toggle');
  await page.focus('#screen');
  await press(page, '8');
  await shownInPanel(page);
  // The read under way when the panel came on is not in the trace; the
  // echo it makes is, at the top level.
  const squeezed = (lines) => lines.map((line) => line.trim().replace(/ +/g, ' '));
  const record = masked(traceRecord('fibonacci'));
  const echo = record.findIndex((line) => line.includes("write_char(38h '8')"));
  assert.deepEqual(
    squeezed(masked(await keptTrace(page))),
    squeezed([record[0], ...record.slice(echo, echo + 1), ...record.slice(echo + 2, -4), '']),
  );
  await page.close();
});

test('each request links to what it asks of the PC, shown on focus', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page);
  await press(page, '8');
  await shownInPanel(page);
  const link = await page.$('#trace-lines a.request[href="#request-int-21h-02h"]');
  await link.focus();
  const told = await link.evaluate((a) => ({
    text: a.textContent,
    explained: document.getElementById(a.getAttribute('aria-describedby')).textContent,
    shown: getComputedStyle(a, '::after').content,
    attribute: a.dataset.explanation,
  }));
  assert.equal(told.text, 'int 21h 02h');
  assert.match(told.explained, /^DOS writes the character in DL to standard output/);
  // Chromium gives the text shown, Firefox the attribute it comes from.
  const shown = told.shown === 'attr(data-explanation)' ? told.attribute : JSON.parse(told.shown);
  assert.equal(shown, told.explained);
  await page.close();
});

// Lines given to the panel as the trace gives them, count of them at a time.
function giveLines(page, first, count) {
  return page.evaluate(
    (first, count) => {
      const text = Array.from({ length: count }, (_, n) => `line ${first + n}\n`).join('');
      window.consolePage.trace.lines(text, text.length);
    },
    first,
    count,
  );
}

const view = (page) =>
  page.$eval('#trace-lines', (list) => {
    const top = list.getBoundingClientRect().top;
    const lines = [...list.children];
    return {
      first: lines[0].textContent,
      last: lines.at(-1).textContent,
      atBottom: list.scrollTop + list.clientHeight >= list.scrollHeight - 2,
      firstInView: lines.find((line) => line.getBoundingClientRect().bottom > top + 1).textContent,
    };
  });

test('the panel follows the newest line at its bottom; scrolled up it holds still, the latest lines above', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page);
  await shownInPanel(page);
  await giveLines(page, 0, 5000);
  await shownInPanel(page);
  let seen = await view(page);
  assert.equal(seen.last, 'line 4999');
  assert.ok(seen.atBottom);

  await page.$eval('#trace-lines', (list) => {
    list.scrollTop -= list.clientHeight;
  });
  await page.waitForFunction(() => !window.consolePage.trace.view.following);
  const reading = (await view(page)).firstInView;
  await giveLines(page, 5000, 200);
  await shownInPanel(page);
  seen = await view(page);
  assert.deepEqual(seen, { first: 'line 2000', last: 'line 4999', atBottom: false, firstInView: reading });

  await page.$eval('#trace-lines', (list) => {
    list.scrollTop = list.scrollHeight;
  });
  await page.waitForFunction(() => window.consolePage.trace.view.following);
  await giveLines(page, 5200, 10);
  await shownInPanel(page);
  seen = await view(page);
  assert.equal(seen.last, 'line 5209');
  assert.ok(seen.atBottom);
  await page.close();
});

test('past its bound the panel says the download stops, and the file says so last', async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page);
  const bound = await page.evaluate(() => window.consolePage.trace.record.limit);
  await page.evaluate((bound) => {
    const line = `${'x'.repeat(1023)}\n`;
    const text = line.repeat(bound / line.length + 8);
    window.consolePage.trace.lines(text, text.length);
  }, bound);
  await shownInPanel(page);
  const said = await page.$eval('#trace-cut', (note) => ({ hidden: note.hidden, text: note.textContent }));
  assert.equal(said.hidden, false);
  assert.match(said.text, /the download keeps its first 8 MiB/);
  const kept = await keptTrace(page);
  assert.ok(kept.length <= bound + 100);
  assert.match(kept.split('\n').at(-2), /^# the trace goes on past this line: the download keeps its first 8 MiB$/);
  await page.close();
});
