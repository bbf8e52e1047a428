// The trace panel as its users meet it: at desktop widths, by keyboard, by
// pointer, turned on during a wait; and what the status line says of a run.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';
import { firefox, openProgram, site, startBrowser, strike, type } from './browser.mjs';
import { exampleRun } from './example_runs.mjs';
import { heldBefore, panelLines, shownInPanel, traceFromStart } from './trace_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session.close());

test('the panel turned on while the program waits shows the heading at once', async () => {
  const page = await openProgram(session, 'fibonacci');
  await page.click('#trace-toggle');
  await shownInPanel(page);
  const lines = await panelLines(page);
  assert.match(lines[0] ?? '', /^# console operations of fibonacci: /);
  await page.close();
});

// A control's name as a reader gives it: its label, or its text.
const controlNames = (page) =>
  page.$$eval('button, select, [tabindex="0"]', (controls) =>
    controls
      .filter((control) => control.checkVisibility())
      .map((control) => control.getAttribute('aria-label') ?? control.labels?.[0]?.textContent ?? control.textContent)
      .map((name) => name.replace(/\s+/g, ' ').trim()),
  );

test("every control's name is its own, the panel shown", async () => {
  const page = await openProgram(session, 'fibonacci');
  await page.click('#trace-toggle');
  const names = await controlNames(page);
  const twice = names.filter((name, i) => names.indexOf(name) !== i);
  assert.deepEqual(twice, [], names.join(' | '));
  await page.close();
});

test("after a pointer's click on Step the letters typed are the program's, not the panel's", async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page, 'step');
  await page.click('#trace-step');
  await heldBefore(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.type('ddwa');
  assert.deepEqual(await page.evaluate(() => {
    const { run, state } = window.consolePage;
    return { state, waiting: run.events.slice(run.next).map((event) => event.key) };
  }), { state: 'paused', waiting: ['d', 'd', 'w', 'a'] });
  // By the keyboard the focus stays: the panel's letters go on working.
  await page.focus('#trace-step');
  await page.keyboard.press('Enter');
  await heldBefore(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'trace-step');
  await page.close();
});

const status = (page) => page.$eval('#status', (line) => line.value);

test('the status line names a run that waits, runs or is paused', async () => {
  const page = await openProgram(session, 'fibonacci');
  assert.equal(await status(page), 'fibonacci waits for a key');
  await traceFromStart(page, 'step');
  assert.equal(await status(page), 'fibonacci is paused before its next operation');
  await page.evaluate(() => window.consolePage.start('marquee'));
  await page.click('#trace-run');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  await page.focus('#screen');
  await strike(page, 'b');
  await page.waitForFunction(() => document.getElementById('status').value === 'marquee is running');
  await page.close();
});

test('opened from a file, the page says to serve it', async () => {
  const page = await session.browser.newPage();
  await page.goto(`file://${join(site, 'index.html')}#fibonacci`);
  if (firefox) {
    // Firefox loads the modules from the folder: the page works.
    await page.waitForFunction(() => window.consolePage?.state === 'waiting');
  } else {
    await page.waitForFunction(() => document.readyState === 'complete');
    assert.match(await status(page), /^Open this page from a web server: \.\/run web serves it$/);
  }
  await page.close();
});

// Where the focus is: an id, or the request's text of a focused link.
const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return element.id || element.textContent;
  });

test("the trace's lines are one stop of the Tab order, the arrows going from request to request", async () => {
  const page = await openProgram(session, 'fibonacci');
  await traceFromStart(page);
  await page.focus('#screen');
  await type(page, exampleRun('fibonacci').keys);
  await shownInPanel(page);
  await page.focus('#trace-lines');
  await strike(page, 'Tab');
  assert.ok(!(await page.evaluate(() => document.getElementById('trace-lines').contains(document.activeElement))));

  await page.$eval('#trace-lines', (list) => {
    list.scrollTop = 0;
  });
  await page.focus('#trace-lines');
  const links = await page.$$eval('#trace-lines a.request', (all) => all.map((link) => link.textContent));
  assert.ok(links.length > 3);
  await strike(page, 'ArrowDown');
  assert.equal(await focused(page), links[0]);
  await strike(page, 'ArrowDown');
  await strike(page, 'ArrowDown');
  await strike(page, 'ArrowUp');
  assert.equal(await page.evaluate(() => {
    const all = [...document.querySelectorAll('#trace-lines a.request')];
    return all.indexOf(document.activeElement);
  }), 1);
  // Back from a request: the list, the legend, then Download.
  const back = [];
  for (let i = 0; i < 3; ++i) {
    await strike(page, 'Tab', ['Shift']);
    back.push(await focused(page));
  }
  assert.deepEqual(back, ['trace-lines', 'The columns and the requests', 'trace-download']);
  await page.close();
});

for (const [width, height] of [[1280, 800], [1366, 768]]) {
  test(`at ${width}x${height} every line's request is in view, with no scrolling sideways`, async () => {
    const page = await openProgram(session, 'fibonacci', { width, height, deviceScaleFactor: 1 });
    await traceFromStart(page);
    await page.focus('#screen');
    await type(page, exampleRun('fibonacci').keys);
    await shownInPanel(page);
    const fit = await page.$eval('#trace-lines', (list) => {
      const box = list.getBoundingClientRect();
      const links = [...list.querySelectorAll('a.request')].map((link) => link.getBoundingClientRect());
      return {
        sideways: list.scrollWidth - list.clientWidth,
        links: links.length,
        outside: links.filter((link) => link.left < box.left || link.right > box.left + list.clientWidth).length,
      };
    });
    assert.ok(fit.links > 3);
    assert.deepEqual({ sideways: fit.sideways, outside: fit.outside }, { sideways: 0, outside: 0 });
    await page.close();
  });
}

test('under marquee a list scrolled up stays where it is', async () => {
  const page = await openProgram(session, 'marquee');
  await traceFromStart(page);
  await page.focus('#screen');
  await strike(page, exampleRun('marquee').keys);
  await page.waitForFunction(() => window.consolePage.trace.view.total > 1000);
  await page.$eval('#trace-lines', (list) => {
    list.scrollTop -= list.clientHeight;
  });
  await page.waitForFunction(() => !window.consolePage.trace.view.following);
  const firstInView = () =>
    page.$eval('#trace-lines', (list) => {
      const top = list.getBoundingClientRect().top;
      return [...list.children].find((line) => line.getBoundingClientRect().bottom > top + 1).textContent;
    });
  const reading = await firstInView();
  const { framesPainted } = await page.evaluate(() => window.consolePage.screen);
  await page.waitForFunction((frames) => window.consolePage.screen.framesPainted > frames + 20, {}, framesPainted);
  assert.equal(await firstInView(), reading);
  await page.close();
});
