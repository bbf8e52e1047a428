// A page of one's own, as pcconsole_add_page makes it of examples/hello
// against the web install: loaded to the program's prompt, a key typed, the
// run ended with 0 with nothing said on the browser's console, and the
// page's title and picker filled in for it.
//   node own_page.mjs PAGE_DIRECTORY
import assert from 'node:assert/strict';
import { ended, mirrorRows, openProgram, press, startBrowser } from './browser.mjs';

const session = await startBrowser(process.argv[2]);
try {
  const page = await openProgram(session, 'hello');
  const complaints = [];
  page.on('console', (message) => {
    if (['warn', 'warning', 'error'].includes(message.type())) {
      complaints.push(message.text());
    }
  });
  assert.deepEqual((await mirrorRows(page)).slice(0, 3), ['Hello from the console library', 'press any key...', '']);
  await press(page, 'x');
  assert.deepEqual(await ended(page), { code: 0, status: 'hello ended with code 0' });
  assert.equal((await mirrorRows(page))[1], 'press any key...x');
  const filledIn = await page.evaluate(() => ({
    title: document.title,
    programs: [...document.querySelectorAll('#program option')].map((option) => option.value),
    language: document.getElementById('page-text').lang,
  }));
  assert.deepEqual(filledIn, { title: 'hello', programs: ['hello'], language: 'en' });
  assert.deepEqual(page.errors, []);
  assert.deepEqual(complaints, []);
} finally {
  await session.close();
}
