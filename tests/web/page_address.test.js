// The page's address: ?t= starts the show at an instant (past the end, at
// the end), and "Copy link to this moment" gives an address with the run's
// seed that starts at the instant on view, the end included; a t or a seed
// the page cannot use gives a one-line notice that fades, and the show then
// starts at 0 or with the clock's seed.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kStart = 95;  // s, a slide held on screen
const kInTheFire = 140;  // s
const kNearTheEnd = 168;  // s, in the closing picture's hold
// A notice fades within seconds; the deadline is far beyond.
const kNoticePatienceMs = 60000;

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
  await page.waitForFunction(() => demo.view.paused);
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

test('a link copied without ?seed carries the run\'s seed, and one copied at the end opens at the end', () => show.withSiteAndBrowser(async (site, browser) => {
  await browser.defaultBrowserContext().overridePermissions(site.url, ['clipboard-read', 'clipboard-write']);
  const copyLink = async (page) => {
    await page.mouse.move(100, 100);
    await page.click('#copy-link');
    await page.waitForFunction(() => demo.link !== undefined);
    return page.evaluate(() => demo.link);
  };
  // In the fire, which burns by the seed: another seed, another picture.
  const page = await show.openShow(browser, `${site.url}/?t=${kInTheFire}`);
  await show.waitForShowTime(page, 1);
  await page.keyboard.press('k');
  await page.waitForFunction(() => demo.view.paused);
  await show.settle(page);
  const paused = await show.canvasPicture(page);
  const link = await copyLink(page);
  assert.match(new URL(link).searchParams.get('seed') || '', /^[0-9]+$/, link);
  const linked = await firstPicture(await show.openShow(browser, link, keepFirstPicture));
  assert.equal(linked.hash, paused.hash, `${link} shows the same fire`);

  const ending = await show.openShow(browser, `${site.url}/?t=${kNearTheEnd}&seed=${show.kSeed}`);
  await show.waitForEnd(ending);
  await show.settle(ending);
  const end = await show.canvasPicture(ending);
  const endLink = await copyLink(ending);
  const again = await show.openShow(browser, endLink, keepFirstPicture);
  const first = await firstPicture(again);
  await show.waitForEnd(again);
  await show.settle(again);
  const state = await again.evaluate(() => ({notices: demo.notices, length: demo.length}));
  assert.deepEqual(state.notices, [], endLink);
  assert.equal(first.shown.until, state.length, `${endLink} opens in the show's last wait`);
  assert.equal((await show.canvasPicture(again)).hash, end.hash, `${endLink} ends on the same picture`);
}));

test('a t or a seed the page cannot use gives a notice, and the show starts at 0 or with the clock', () => show.withSiteAndBrowser(async (site, browser) => {
  const atStart = (first) => first.shown.from === 0;
  // The end itself: the display the program left, never its last wait's
  // before it.
  const atEnd = (first, timeline) => first.instant === timeline.length && first.shown.from === timeline.length;
  // Where the End key goes: the first refresh that shows the closing picture.
  const atClosingPicture = (first, timeline) =>
    BigInt(first.instant) === show.refreshAfter(BigInt(timeline.scenes.at(-1).time));
  // [query, what the notice names (null: no notice), the seed the run plays
  // with (null: the clock's), where the show is first shown]
  const cases = [
    ['?t=abc', '"abc"', null, atStart], ['?t=-1', '"-1"', null, atStart], ['#t=1:2', '"1:2"', null, atStart],
    ['?seed=4294967301', '"4294967301"', null], ['?seed=1e3', '"1e3"', null], ['?seed=12abc', '"12abc"', null],
    ['?seed=-1', '"-1"', null], ['?seed=', '""', null], ['?seed=8640000', '"8640000"', null],
    ['?seed=8639999', null, 8639999], ['?seed=5', null, 5],
    ['#t=2.5', null, null, (first) => first.shown.until >= 2.5 * show.kUnitsPerSecond],
    // Past the end is the end, as on a video site, also past the hour a run
    // is limited to; "end" is the closing picture, in any case.
    ['?t=4:00', null, null, atEnd], ['?t=170.6', null, null, atEnd], ['?t=4000', null, null, atEnd],
    ['?t=61:00', null, null, atEnd], ['?t=100m', null, null, atEnd],
    ['?t=end', null, null, atClosingPicture], ['?t=END', null, null, atClosingPicture],
    ['#t=End', null, null, atClosingPicture],
  ];
  for (const [query, named, seed, startsWhere] of cases) {
    const page = await show.openShow(browser, `${site.url}/${query}`, keepFirstPicture);
    const first = await firstPicture(page);
    const state = await page.evaluate(() => ({notices: demo.notices, seed: demo.seed,
                                              timeline: {length: demo.length, scenes: demo.scenes},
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
    if (startsWhere) assert.ok(startsWhere(first, state.timeline), `${query}: first shown ${JSON.stringify(first.shown)}`);
    await page.close();
  }
}));

test('a refused value\'s notice fades as any notice does', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?t=abc`);
  assert.equal(await page.evaluate(() => document.getElementById('notice').textContent), (await page.evaluate(() => demo.notices))[0]);
  await page.waitForFunction(() => document.getElementById('notice').textContent === '',
                             {timeout: kNoticePatienceMs, polling: 200});
  assert.equal(await page.evaluate(() => demo.notices.length), 1, 'still told');
}));
