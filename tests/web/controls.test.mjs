// The page for a keyboard alone and for a terminal's habits: the keys that
// paste, the way out of the screen, the picker browsed by arrows, the
// address that names a program, zoom left to the browser, focus that shows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  codesOf, ended, firefox, handed, inFirefoxNo, mirrorRows, openProgram, scriptedRun, startBrowser, strike,
  watchKeys,
} from './browser.mjs';

let session;
before(async () => {
  session = await startBrowser();
  if (!firefox) {
    await session.browser.defaultBrowserContext()
      .overridePermissions(session.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
});
after(() => session.close());

const clipboard = (page, text) => page.evaluate((text) => navigator.clipboard.writeText(text), text);

// Resolves once the page has taken all a key brings: the events that come
// in the key's task, and the timer Shift+Insert sets, which fires before
// one set after it.
const settled = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 0)));

const pasteKeys = [
  { name: 'Ctrl+Shift+V pastes', key: 'V', modifiers: ['Control', 'Shift'], text: '9x', keys: [' 9', ' x'] },
  { name: 'Shift+Insert pastes', key: 'Insert', modifiers: ['Shift'], text: '9x', keys: [' 9', ' x'] },
  { name: 'Shift+Insert with nothing to paste is Shift-Ins', key: 'Insert', modifiers: ['Shift'], text: '',
    keys: ['Insert Insert shift'] },
  { name: 'Ctrl+Shift+V with nothing to paste gives nothing', key: 'V', modifiers: ['Control', 'Shift'], text: '',
    keys: [] },
  { name: 'Ctrl+V is the PC\'s Ctrl-V, not a paste', key: 'v', modifiers: ['Control'], text: '9x',
    keys: ['KeyV v ctrl'] },
];

for (const { name, key, modifiers, text, keys } of pasteKeys) {
  test(`fibonacci: ${name}`, { skip: inFirefoxNo.clipboard }, async () => {
    const page = await openProgram(session, 'fibonacci');
    await watchKeys(page);
    await clipboard(page, text);
    await page.focus('#screen');
    await strike(page, key, modifiers);
    await settled(page);
    assert.deepEqual(await handed(page), keys);
    await page.close();
  });
}

test('a paste from the menu on the screen: a right click puts the text area under the pointer', { skip: inFirefoxNo.scriptedPaste }, async () => {
  const page = await openProgram(session, 'fibonacci');
  const box = await (await page.$('#screen')).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.mouse.move(x, y);
  await page.mouse.down({ button: 'right' });
  const under = await page.evaluate(([x, y]) => ({
    hit: document.elementFromPoint(x, y).id,
    focused: document.activeElement.id,
  }), [x, y]);
  await page.mouse.up({ button: 'right' });
  assert.deepEqual(under, { hit: 'touch-keys', focused: 'touch-keys' });
  // The menu's paste lands in the focused text area.
  await page.evaluate(() => {
    const pasted = new DataTransfer();
    pasted.setData('text/plain', '9x');
    document.activeElement.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: pasted, bubbles: true, cancelable: true }),
    );
  });
  const { code } = await ended(page);
  const expected = scriptedRun('fibonacci', codesOf('9x'));
  assert.equal(code, expected.code);
  assert.deepEqual(await mirrorRows(page), expected.rows);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.close();
});

test('Ctrl+. leaves the screen for the hint under it, the program given nothing; Tab and Escape stay its keys', async () => {
  const page = await openProgram(session, 'marquee');
  await watchKeys(page);
  await page.focus('#screen');
  await strike(page, 'Tab');
  await strike(page, 'Escape');
  await strike(page, 'F6');
  await settled(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await strike(page, '.', ['Control']);
  await settled(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'leave-hint');
  assert.deepEqual(await handed(page), ['Tab Tab', 'Escape Escape', 'F6 F6']);
  // Said where it is seen, and to a screen reader on the screen.
  const hint = await page.evaluate(() => {
    const hint = document.getElementById(document.getElementById('screen').getAttribute('aria-describedby'));
    const box = hint.getBoundingClientRect();
    return { text: hint.textContent, width: box.width, height: box.height };
  });
  assert.match(hint.text, /Ctrl\+\./);
  assert.ok(hint.width > 100 && hint.height > 10, 'the hint is on show');
  await page.close();
});

test('the picker browsed with the arrow keys starts nothing; Enter, Run or a pointer\'s choice starts', async () => {
  const page = await openProgram(session, 'fibonacci');
  const now = () => page.evaluate(() => ({
    run: window.consolePage.run.name,
    picked: document.getElementById('program').value,
    focused: document.activeElement.id,
  }));
  await page.focus('#program');
  await strike(page, 'ArrowUp');
  await strike(page, 'ArrowUp');
  const browsed = await now();
  assert.notEqual(browsed.picked, 'fibonacci');
  assert.deepEqual(browsed, { run: 'fibonacci', picked: browsed.picked, focused: 'program' });
  await strike(page, 'Enter');
  await page.waitForFunction(() => window.consolePage.state === 'waiting');
  assert.deepEqual(await now(), { run: browsed.picked, picked: browsed.picked, focused: 'screen' });
  assert.equal(await page.evaluate(() => location.hash), `#${browsed.picked}`);

  await page.focus('#program');
  await strike(page, 'ArrowDown');
  await page.click('#run');
  const ran = await now();
  assert.equal(ran.run, ran.picked);

  await page.select('#program', 'average'); // as a pointer chooses: a change with no key
  assert.equal((await now()).run, 'average');
  await page.close();
});

test('a change of the address starts the program it names', async () => {
  const page = await openProgram(session, 'fibonacci');
  await page.evaluate(() => {
    location.hash = '#pairsum';
  });
  await page.waitForFunction(() => window.consolePage.run.name === 'pairsum' && window.consolePage.state === 'waiting');
  assert.equal(await page.evaluate(() => document.getElementById('program').value), 'pairsum');
  // Resolves after the page's own handler of the change, added before this one.
  await page.evaluate(() => new Promise((done) => {
    addEventListener('hashchange', () => done(), { once: true });
    location.hash = '#nothing-by-that-name';
  }));
  assert.equal(await page.evaluate(() => window.consolePage.run.name), 'pairsum');
  await page.close();
});

test('Ctrl+=, Ctrl+- and Ctrl+0 are left to the browser; the program is given nothing', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchKeys(page);
  await page.focus('#screen');
  for (const key of ['=', '-', '0']) {
    await strike(page, key, ['Control']);
  }
  await settled(page);
  assert.deepEqual(await page.evaluate(() => window.leftToBrowser), [true, true, true]);
  assert.deepEqual(await handed(page), []);
  await page.close();
});

test('the Ctrl-Tab button sends Ctrl with Tab', async () => {
  const page = await openProgram(session, 'fibonacci');
  await watchKeys(page);
  await page.click('#keys button[data-code="Tab"]');
  assert.deepEqual(await handed(page), ['Tab Tab ctrl']);
  await page.close();
});

// WCAG's relative luminance of a CSS rgb() colour.
function luminance(colour) {
  const [r, g, b] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((c) => {
    const v = Number(c) / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

test('focus shows on every control, at 3:1 or more against the page', async () => {
  const page = await openProgram(session, 'fibonacci');
  const controls = ['#program', '#run', '#screen', '#leave-hint', ...(await page.$$eval('#keys button', (buttons) =>
    buttons.map((_, i) => `#keys button:nth-of-type(${i + 1})`)))];
  await page.focus('#program');
  await strike(page, 'ArrowRight'); // a key used last: focus is shown as for a keyboard
  for (const selector of controls) {
    await page.focus(selector);
    const style = await page.evaluate((selector) => {
      const element = document.querySelector(selector);
      const { outlineStyle, outlineWidth, outlineColor } = getComputedStyle(element);
      return { visible: element.matches(':focus-visible'), outlineStyle, outlineWidth, outlineColor,
        page: getComputedStyle(document.body).backgroundColor };
    }, selector);
    assert.ok(style.visible, `${selector} shows its focus`);
    assert.notEqual(style.outlineStyle, 'none', selector);
    assert.ok(parseFloat(style.outlineWidth) >= 2, `${selector}: outline ${style.outlineWidth}`);
    const [light, dark] = [luminance(style.outlineColor), luminance(style.page)].sort((a, b) => b - a);
    const contrast = (light + 0.05) / (dark + 0.05);
    assert.ok(contrast >= 3, `${selector}: focus at ${contrast.toFixed(2)}:1`);
  }
  await page.close();
});
