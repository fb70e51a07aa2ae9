// The page's address: ?t= starts the show at an instant, and "Copy link to
// this moment" gives an address that starts at the instant on view; a t or
// a seed the page cannot use gives a one-line notice, and the show then
// starts at 0 or with the clock's seed.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kStart = 95;  // s, a slide held on screen

const firstPicture = show.firstPicture;
const keepFirstPicture = {before: show.keepFirstPicture};

test('?t= starts at its instant, and the copied link starts at the instant on view', () => show.withSiteAndBrowser(async (site, browser) => {
  await browser.defaultBrowserContext().overridePermissions(site.url, ['clipboard-read', 'clipboard-write']);
  const page = await show.openShow(browser, `${site.url}/?t=${kStart}&seed=${show.kSeed}`, keepFirstPicture);
  const first = await firstPicture(page);
  const start = BigInt(kStart) * BigInt(show.kUnitsPerSecond);
  assert.ok(first.shown.from < start && start <= first.shown.until, `${JSON.stringify(first.shown)} holds ${kStart} s`);
  const [expected] = await show.presentedHashes(page, await show.captureShots([String(kStart)]));
  assert.equal(first.hash, expected, `the capture's display at ${kStart} s`);

  // Paused a little later, the link names that moment and the seed.
  await show.sleep(1500);
  await page.keyboard.press('k');
  await page.waitForFunction(() => Module._demo_paused() === 1);
  await show.settle(page);
  const paused = await show.canvasPicture(page);
  await page.mouse.move(100, 100);
  await page.click('#copy-link');
  // Headless Chromium keeps no clipboard of its own: once the clipboard has
  // answered, the page says that it copied, or shows the link to copy by hand.
  await page.waitForFunction(() => demo.link !== undefined &&
                                   (document.getElementById('copy-link').textContent === 'Link copied' ||
                                    document.getElementById('notice').textContent === demo.link),
                             {timeout: 30000});
  const link = await page.evaluate(() => demo.link);
  const address = new URL(link);
  assert.equal(address.searchParams.get('seed'), String(show.kSeed));
  assert.ok(Number(address.searchParams.get('t')) > kStart, link);
  const again = await show.openShow(browser, link, keepFirstPicture);
  const linked = await firstPicture(again);
  assert.equal(linked.hash, paused.hash, `${link} starts at the picture on view`);
}));

test('a t or a seed the page cannot use gives a notice, and the show starts at 0 or with the clock', () => show.withSiteAndBrowser(async (site, browser) => {
  // [query, what the notice names, the seed the run plays with (null: the clock's)]
  const cases = [
    ['?t=4:00', 'past the show\'s end', null], ['?t=abc', '"abc"', null], ['?t=-1', '"-1"', null],
    ['#t=1:2', '"1:2"', null], ['?seed=4294967301', '"4294967301"', null], ['?seed=1e3', '"1e3"', null],
    ['?seed=12abc', '"12abc"', null], ['?seed=-1', '"-1"', null], ['?seed=', '""', null],
    ['?seed=8640000', '"8640000"', null], ['?seed=8639999', null, 8639999], ['?seed=5', null, 5],
    ['#t=2.5', null, null],
  ];
  for (const [query, named, seed] of cases) {
    const page = await show.openShow(browser, `${site.url}/${query}`, keepFirstPicture);
    const first = await firstPicture(page);
    const state = await page.evaluate(() => ({notices: demo.notices, seed: demo.seed,
                                              text: document.getElementById('notice').textContent}));
    if (named === null) {
      assert.deepEqual(state.notices, [], query);
    } else {
      assert.equal(state.notices.length, 1, `${query}: ${state.notices}`);
      assert.ok(state.notices[0].includes(named), `${query}: ${state.notices[0]}`);
      assert.equal(state.text, state.notices[0], `${query}: the notice is on the page`);
      assert.ok(!state.notices[0].includes('\n'), 'one line');
    }
    assert.equal(state.seed, seed, `${query}: the seed`);
    if (query.includes('t=') && named !== null) assert.equal(first.shown.from, 0, `${query} starts at 0`);
    if (query === '#t=2.5') assert.ok(first.shown.until >= 2.5 * show.kUnitsPerSecond, '#t= starts there');
    await page.close();
  }
}));
