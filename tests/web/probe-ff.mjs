import { openProgram, startBrowser, strike } from './browser.mjs';
const session = await startBrowser();
try {
  const page = await openProgram(session, 'fibonacci');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  await page.focus('#trace-toggle');
  await strike(page, 'Tab');
  console.log('fresh: after trace-toggle Tab ->', await focused());
  await page.focus('#screen');
  await strike(page, '.', ['Control']);
  console.log('after Ctrl+. ->', await focused(), await page.evaluate(() => document.getElementById('screen').tabIndex));
  await strike(page, 'Tab', ['Shift']);
  console.log('Shift+Tab ->', await focused(), await page.evaluate(() => document.getElementById('screen').tabIndex));
  await strike(page, 'Tab');
  console.log('Tab ->', await focused());
} finally { await session.close(); }
