// The page on a touch screen: a tap shows the bar, a tap while it shows
// pauses or plays, a double tap switches full screen; and on a phone held
// either way the picture is 4:3 in device pixels with targets of at least
// 44 CSS pixels.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

// Long enough for a second switch, had one come, and for a single tap's action.
const kSettleMs = 500;
const kSmallestTarget = 44;  // CSS pixels

const barHidden = (page) => page.evaluate(() => document.getElementById('bar').classList.contains('hidden'));

test('taps show the bar, pause and play, and a double tap switches full screen', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
  assert.ok(await barHidden(page));
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => !document.getElementById('bar').classList.contains('hidden'));
  assert.equal(await page.evaluate(() => Module._demo_paused()), 0, 'the first tap only shows the bar');
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => Module._demo_paused() === 1);
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => Module._demo_paused() === 0);
  await page.touchscreen.tap(320, 150);
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await show.sleep(kSettleMs);
  assert.notEqual(await page.evaluate(() => document.fullscreenElement), null, 'and it stays');
  assert.equal(await page.evaluate(() => Module._demo_paused()), 0, 'a double tap neither pauses nor plays');
}));

test('on a phone held either way the picture is 4:3 in device pixels and the targets are large', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);
  for (const [width, height] of [[375, 667], [667, 375]]) {
    await page.setViewport({width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await show.settle(page);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const targets = [...document.querySelectorAll('#bar button:not([hidden]), #bar select, #timeline')]
        .map((element) => element.getBoundingClientRect())
        .map((rect) => Math.min(rect.width, rect.height));
      return {width: canvas.width, height: canvas.height, box: {left: box.left, top: box.top, width: box.width, height: box.height},
              viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight], targets};
    });
    const fitsWidth = width * 3 / 4 <= height;
    const expected = fitsWidth ? [width, Math.floor(width * 2 * 3 / 4) / 2] : [Math.floor(height * 2 * 4 / 3) / 2, height];
    assert.deepEqual(layout.viewport, [width, height]);
    assert.deepEqual([layout.box.width, layout.box.height], expected, `${width}x${height}`);
    assert.deepEqual([layout.width, layout.height], [expected[0] * 2, expected[1] * 2], 'device pixels');
    assert.equal(layout.box.left, (width - expected[0]) / 2);
    assert.equal(layout.box.top, (height - expected[1]) / 2);
    assert.ok(layout.targets.every((size) => size >= kSmallestTarget), JSON.stringify(layout.targets));
  }
}));
