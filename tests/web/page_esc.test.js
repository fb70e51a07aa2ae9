// Esc on the page ends the wireframe scene, and the show goes on from there
// as the virtual machine plays it with Esc pressed at the same moment.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

// Well inside the wireframe scene, which runs from about 30 s to 70 s.
const kEscAt = 40;
// Held long enough for the scene, which reads the key once a frame, to see
// it even when the browser stalls the page for a moment at the first key
// event (a few hundred milliseconds were seen); the scene ends at the press.
const kEscHeldMs = 1000;
// The page's clock starts a moment after the show's.
const kLead = 0.05;

test('Esc during the wireframe shortens the show as on the virtual machine', async () => {
  const full = show.displayLog([]);
  const site = await serve(show.env('DEMO_WEB_SITE'));
  const browser = await show.launch();
  try {
    const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
    await show.waitForShowTime(page, kEscAt);
    // The show takes the key at an instant of its clock from that of the
    // picture shown before the press to the page's time of the release.
    const shownBefore = await show.inWorker(page, () => demo.shownAt);
    await page.keyboard.down('Escape');
    await show.sleep(kEscHeldMs);
    await page.keyboard.up('Escape');
    const releasedAt = await show.showClock(page);
    await show.waitForEnd(page);
    const state = await page.evaluate(() => ({
      exitCode: demo.exitCode,
      console: demo.console,
      showLength: demo.showLength,
    }));
    // Seconds as the command line takes them: at most nine decimals.
    const earliest = await show.displayLog(['--esc-at', shownBefore.toFixed(9)]);
    const latest = await show.displayLog(['--esc-at', (releasedAt + kLead).toFixed(9)]);
    const fullLog = await full;

    assert.equal(state.exitCode, 0);
    assert.equal(state.console.at(-1), 'Thanks for watching.');
    assert.ok(latest.end < fullLog.end - 5, 'Esc then shortens the show on the virtual machine');
    // The page's show ends where the virtual machine's does with Esc pressed
    // at some instant of that span.
    const span = `page ${state.showLength} s, virtual machine ${earliest.end} to ${latest.end} s`;
    assert.ok(state.showLength >= earliest.end && state.showLength <= latest.end, span);
  } finally {
    await browser.close();
    site.close();
  }
});
