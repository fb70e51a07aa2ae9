// Ctrl+Break and Ctrl+C on the page make a break pending, which the program
// acts on at its next console write: "^C", a line end, exit code 255.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

// During the banner, before its second write (at tick 20, about 1.1 s).
const kPressAt = 0.3;

for (const key of ['Pause', 'KeyC']) {
  test(`Ctrl+${key} during the banner ends the program at its next write`, async () => {
    const site = await serve(show.env('DEMO_WEB_SITE'));
    const browser = await show.launch();
    try {
      const page = await show.openShow(browser, `${site.url}/`);
      await show.waitForShowTime(page, kPressAt);
      await page.keyboard.down('Control');
      await page.keyboard.down(key);
      await page.keyboard.up(key);
      await page.keyboard.up('Control');
      await show.waitForEnd(page);
      const state = await page.evaluate(() => ({
        exitCode: demo.exitCode,
        console: demo.console,
        errors: demo.errors,
        length: (demo.endedAt - demo.startedAt) / 1000,
      }));
      assert.equal(state.exitCode, 255);
      assert.deepEqual(state.console, ['Probing for music-hardware ... ', '^C']);
      assert.deepEqual(state.errors, []);
      assert.ok(state.length < 60, `ended after ${state.length} s, long before the show's end`);
    } finally {
      await browser.close();
      site.close();
    }
  });
}
