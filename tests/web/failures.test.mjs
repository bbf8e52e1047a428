// Failures told in the status line in the user's words: a file of the site
// that did not load, a module that did not start, JavaScript turned off.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { inFirefoxNo, site, startBrowser } from './browser.mjs';

// A copy of the site with one file gone or damaged.
function brokenSite(file, damaged) {
  const directory = mkdtempSync(join(tmpdir(), 'site-'));
  cpSync(site, directory, { recursive: true });
  rmSync(join(directory, file));
  if (damaged !== undefined) {
    writeFileSync(join(directory, file), damaged);
  }
  return directory;
}

const failures = [
  { name: 'the page\'s own script missing', file: 'page_controls.js', status: 'page_controls.js did not load: reload to try again' },
  { name: 'a script it imports missing', file: 'font.js', status: 'font.js did not load: reload to try again' },
  { name: 'the program\'s module missing', file: 'fibonacci.js', status: 'fibonacci.js did not load: reload to try again' },
  { name: 'the program\'s wasm missing', file: 'fibonacci.wasm', status: 'fibonacci.wasm did not load: reload to try again' },
  { name: 'the program\'s wasm damaged', file: 'fibonacci.wasm', damaged: 'not a module',
    status: 'fibonacci could not start: reload to try again' },
];

for (const { name, file, damaged, status } of failures) {
  test(`${name}: the status line says so`, async () => {
    const directory = brokenSite(file, damaged);
    const session = await startBrowser(directory);
    try {
      const page = await session.browser.newPage();
      await page.goto(`${session.url}#fibonacci`);
      await page.waitForFunction((status) => document.getElementById('status').value === status, {}, status);
    } finally {
      await session.close();
      rmSync(directory, { recursive: true });
    }
  });
}

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session?.close());

test('with JavaScript off the page says it needs it, and nothing says loading', { skip: inFirefoxNo.scriptsOff }, async () => {
  const page = await session.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(session.url);
  const shown = await page.evaluate(() => document.body.innerText);
  assert.match(shown, /JavaScript/);
  assert.doesNotMatch(shown, /Loading/);
  await page.close();
});
