// The trace panel as its users meet it: at desktop widths, by keyboard, by
// pointer, turned on during a wait; and what the status line says of a run.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openProgram, startBrowser } from './browser.mjs';
import { panelLines, shownInPanel } from './trace_page.mjs';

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
