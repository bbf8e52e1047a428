// What the browser tests share: the built site served from this machine,
// a headless browser driven through puppeteer-core (Chromium, or Firefox ESR
// over WebDriver BiDi with CONSOLE_BROWSER=firefox), a program's page, keys
// typed as real key events, and the scripted machine's page to compare with.
import { execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../site/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.CONSOLE_SITE ?? join(root, 'build-web/site');
const scriptedPage = process.env.CONSOLE_SCRIPTED_PAGE ?? join(root, 'build-test/bin/scripted_page');
export const browserName = process.env.CONSOLE_BROWSER ?? 'chromium';
const executables = {
  chromium: process.env.CONSOLE_CHROMIUM ?? '/usr/bin/chromium',
  firefox: process.env.CONSOLE_FIREFOX ?? '/usr/bin/firefox-esr',
};
if (!(browserName in executables)) {
  throw new Error(`CONSOLE_BROWSER is ${browserName}: chromium or firefox`);
}
export const firefox = browserName === 'firefox';
// What a test cannot do in Firefox, as its reason to be skipped there.
export const inFirefoxNo = {
  clipboard: firefox && "Firefox's WebDriver BiDi grants the page no clipboard",
  scriptedPaste: firefox && 'Firefox gives a paste event made by a script no text',
  scriptsOff: firefox && "Firefox's WebDriver BiDi cannot turn a page's scripts off",
  devTools: firefox && "the download is watched through Chromium's DevTools protocol",
  accessibilityTree: firefox && "the accessibility tree is read through Chromium's DevTools protocol",
  primarySelection: firefox && "a double click through Firefox's WebDriver BiDi selects no word to paste",
};

export const breakCode = 130;

// The site (or another directory) on a free port and one browser, the
// one CONSOLE_BROWSER names unless another is asked for.
export async function startBrowser(directory = site, name = browserName) {
  const server = await serve(directory, 0);
  const browser = await puppeteer.launch(
    name === 'firefox'
      ? { browser: 'firefox', executablePath: executables.firefox, headless: true }
      : {
          executablePath: executables.chromium,
          headless: true,
          // Root has no sandbox; nothing is fetched beyond the local site.
          args: ['--no-sandbox', '--no-first-run', '--disable-background-networking'],
        },
  );
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      server.close();
    },
    browser,
  };
}

// A fresh page with the program started and waiting for its first key.
export async function openProgram(session, program, viewport = { width: 1000, height: 800 }) {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.setViewport(viewport);
  await page.goto(`${session.url}#${program}`);
  await page.waitForFunction(() => window.consolePage?.state === 'waiting');
  await painted(page);
  return page;
}

// Resolves once a frame with everything presented so far is painted.
export async function painted(page) {
  await page.evaluate(
    () =>
      new Promise((done) => {
        const { screen } = window.consolePage;
        const check = () => (screen.dirty ? requestAnimationFrame(check) : done());
        requestAnimationFrame(check);
      }),
  );
}

// Presses one key: a puppeteer key name, with the modifiers held.
export async function strike(page, key, modifiers = []) {
  for (const modifier of modifiers) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of [...modifiers].reverse()) {
    await page.keyboard.up(modifier);
  }
}

// Presses one key, then waits until the program waits again or ends.
export async function press(page, key, modifiers = []) {
  const waits = await page.evaluate(() => window.consolePage.waits);
  await strike(page, key, modifiers);
  await page.waitForFunction(
    (before) => window.consolePage.state === 'ended' || window.consolePage.waits > before,
    {},
    waits,
  );
}

// Types text one key at a time, each when the program waits for it.
export async function type(page, text) {
  for (const character of text) {
    await press(page, character === '\r' ? 'Enter' : character);
  }
}

export async function ended(page) {
  await page.waitForFunction(() => window.consolePage.state === 'ended');
  await painted(page);
  return page.evaluate(() => ({
    code: window.consolePage.code,
    status: document.getElementById('status').value,
  }));
}

// The screen's rows as the page's text mirror holds them.
export async function mirrorRows(page) {
  await painted(page);
  return page.$$eval('#page-text > div', (rows) => rows.map((row) => row.textContent));
}

// The final page of the same run on the scripted machine.
export function scriptedRun(program, codes) {
  const output = execFileSync(scriptedPage, [program, ...codes.map(String)], { encoding: 'utf8' });
  return JSON.parse(output);
}

export function codesOf(text) {
  return [...text].map((character) => character.charCodeAt(0));
}

// From now on, the key events the page hands the run, and whether the
// browser was left each key-down's default.
export async function watchKeys(page) {
  await page.evaluate(() => {
    const run = window.consolePage.run;
    const push = run.push.bind(run);
    window.handed = [];
    window.leftToBrowser = [];
    run.push = (event) => {
      window.handed.push(event);
      push(event);
    };
    addEventListener('keydown', (event) => {
      if (!['Control', 'Shift', 'Alt'].includes(event.key)) {
        window.leftToBrowser.push(!event.defaultPrevented);
      }
    });
  });
}

// The keys handed, a modifier alone left out (the PC's table gives nothing for it).
export const handed = (page) => page.evaluate(() => window.handed
  .filter(({ key }) => !['Control', 'Shift', 'Alt'].includes(key))
  .map(({ code, key, shift, ctrl, alt }) =>
    [code, key, ...[shift && 'shift', ctrl && 'ctrl', alt && 'alt'].filter(Boolean)].join(' ')));
