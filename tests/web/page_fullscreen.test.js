// Full screen on the page: a double-click, Alt+Enter and the button each
// switch to it and back, and the pointer is hidden while it lasts.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kPatience = 30000;  // ms

test('a double-click, Alt+Enter and the button toggle full screen, with the pointer hidden', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);
  const ways = {
    'a double-click': () => page.click('#screen', {count: 2}),
    'Alt+Enter': async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    },
    'the button': () => page.click('#full'),
  };
  for (const [way, act] of Object.entries(ways)) {
    await act();
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: kPatience});
    const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
    assert.equal(cursor, 'none', `the pointer in full screen after ${way}`);
    // The button is hidden in full screen, so the way back is a double-click or Alt+Enter.
    await (way === 'the button' ? ways['a double-click']() : act());
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: kPatience});
  }
  assert.equal(await page.evaluate(() => demo.state), 'playing', 'the show plays on');
}));
