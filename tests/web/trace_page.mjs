// What the trace panel's tests share: a program started afresh with the
// panel on, the trace's records (tests/traces), and traces compared with
// their milliseconds masked, since the page's clock is real time.
import { readFileSync } from 'node:fs';

const records = new URL('../traces/', import.meta.url);

export function traceRecord(program) {
  return readFileSync(new URL(`${program}.trace`, records), 'utf8');
}

// The lines of a trace, each without its milliseconds.
export function masked(trace) {
  return trace.split('\n').map((line) => line.replace(/^ *\d+ {2}/, ''));
}

// The page's program run again from its start with the panel on, stepping
// as the panel's button named (step, continue, run) has it; it waits for a
// key or, stepping, is held before its first operation (by Continue, its
// first key read).
export async function traceFromStart(page, stepping = 'run') {
  await page.click('#trace-toggle');
  await page.click(`#trace-${stepping}`);
  await page.click('#run');
  const state = stepping === 'run' ? 'waiting' : 'paused';
  await page.waitForFunction((state) => window.consolePage.state === state, {}, state);
}

// The run's trace as the download would give it, once its lines are in.
export async function keptTrace(page) {
  await shownInPanel(page);
  return page.evaluate(() => window.consolePage.trace.record.text());
}

// Resolves once the panel has shown every line that came.
export async function shownInPanel(page) {
  await page.waitForFunction(() => !window.consolePage.trace.view.frameAsked);
}

export function panelLines(page) {
  return page.$$eval('#trace-lines > div', (lines) => lines.map((line) => line.textContent));
}

// Waits until the run is held before an operation, and gives what the
// panel says of it.
export async function heldBefore(page) {
  await page.waitForFunction(() => window.consolePage.state === 'paused');
  return page.evaluate(() => ({
    state: document.getElementById('trace-state').textContent,
    said: document.getElementById('trace-said').lastElementChild?.textContent,
    marked: window.consolePage.screen.marked,
  }));
}
