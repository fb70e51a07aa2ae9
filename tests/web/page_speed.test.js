// The page's speeds: paused in the opener's hold and played at double or
// half speed, the hold's remaining seconds of the show pass in half or twice
// the page's time, measured in the page from the key that plays to the
// picture that ends the hold.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

const kAt = 10;  // s, in the opener's hold
// Within the way of a key through the browser and an animation frame.
const kTolerance = 0.25;  // s

for (const [key, speed] of [[']', 2], ['[', 0.5]]) {
  test(`at ${speed}x the show's time comes in ${1 / speed} times the page's time`, async () => {
    const site = await serve(show.env('DEMO_WEB_SITE'));
    const browser = await show.launch();
    try {
      const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}&t=${kAt}`);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => demo.view.paused);
      const start = await show.inWorker(page, () => Module._demo_shown_instant());
      await page.keyboard.press(key);
      await page.waitForFunction((s) => demo.view.speedStep === s, {}, Math.log2(speed));
      const hold = await show.inWorker(page, () => demo.shown);
      // The key on the page and the picture in the worker, on one clock.
      await show.inWorker(page, () => {
        const picture = Module.page.picture;
        Module.page.picture = (...args) => {
          picture(...args);
          if (self.speedLookEnded === undefined) self.speedLookEnded = performance.timeOrigin + performance.now();
        };
      });
      await page.evaluate(() => {
        addEventListener('keydown', () => { window.speedLookPlayed = performance.timeOrigin + performance.now(); },
                         {once: true});
      });
      await page.keyboard.press('Space');
      const ended = await show.waitInWorker(page, () => self.speedLookEnded, null, {timeout: 60000});
      const played = await page.evaluate(() => window.speedLookPlayed);
      const showSeconds = (hold.until - start) / show.kUnitsPerSecond;
      const wall = (ended - played) / 1000;
      assert.ok(showSeconds > 2, `${showSeconds} s of the hold left`);
      assert.ok(Math.abs(wall - showSeconds / speed) <= kTolerance,
                `${showSeconds} s of the show in ${wall} s at ${speed}x`);
    } finally {
      await browser.close();
      site.close();
    }
  });
}
