// The page on a touch screen and a phone: a tap shows the bar, a tap while
// it shows pauses or plays, a double tap switches full screen, and swipes
// and pinches are the browser's; held upright the picture is at the top and
// the controls under it, held sideways or in full screen the bar lies over
// the picture and never over half of it; the picture is 4:3 in device
// pixels and the targets at least 44 CSS pixels either way.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

// Long enough for a second switch, had one come, and for a single tap's action.
const kSettleMs = 500;
const kSmallestTarget = 44;  // CSS pixels
const kPatience = {timeout: 30000};

// The browser lays boxes out in 1/64 of a CSS pixel.
const kLayoutUnit = 1 / 64;
const near = (a, b) => Math.abs(a - b) <= kLayoutUnit;

const barHidden = (page) => page.evaluate(() => document.getElementById('bar').classList.contains('hidden'));
const paused = (page) => show.inWorker(page, () => Module._demo_paused() === 1);

// The page in a phone's viewport, started.
async function openPhone(browser, site, width, height, ratio) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
  await page.goto(`${site.url}/?seed=${show.kSeed}`);
  await page.waitForFunction(() => window.demo && demo.state === 'playing', kPatience);
  await show.settle(page);
  return page;
}

// Where the picture and the bar are, in CSS pixels, and the targets' sizes.
async function layout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return {left: rect.left, top: rect.top, width: rect.width, height: rect.height, bottom: rect.bottom};
    };
    const targets = [...document.querySelectorAll('#bar button:not([hidden]), #bar select, #timeline')]
      .map((element) => element.getBoundingClientRect())
      .map((rect) => ({size: Math.min(rect.width, rect.height), bottom: rect.bottom}));
    return {width: canvas.width, height: canvas.height, picture: box(canvas), bar: box(document.getElementById('bar')),
            viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight], targets};
  });
}

test('taps show the bar, pause and play, and a double tap switches full screen', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);
  // A touch screen reloads the page: the show starts again.
  await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
  await page.waitForFunction(() => window.demo && demo.state === 'playing', kPatience);
  assert.ok(await barHidden(page));
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => !document.getElementById('bar').classList.contains('hidden'));
  assert.equal(await show.inWorker(page, () => Module._demo_paused()), 0, 'the first tap only shows the bar');
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => demo.view.paused);
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => !demo.view.paused);
  await page.touchscreen.tap(320, 150);
  await page.touchscreen.tap(320, 150);
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await show.sleep(kSettleMs);
  assert.notEqual(await page.evaluate(() => document.fullscreenElement), null, 'and it stays');
  assert.equal(await show.inWorker(page, () => Module._demo_paused()), 0, 'a double tap neither pauses nor plays');
}));

test('held upright the controls are under the picture; sideways and in full screen over at most half of it', () => show.withSiteAndBrowser(async (site, browser) => {
  // [width, height, device pixels a CSS pixel]: small, common and tall phones.
  const phones = [[360, 640, 2], [375, 667, 2], [390, 844, 3], [640, 360, 2], [667, 375, 2], [844, 390, 3]];
  for (const [width, height, ratio] of phones) {
    const page = await openPhone(browser, site, width, height, ratio);
    const upright = height > width;
    const expected = upright ? [width, Math.floor(width * ratio * 3 / 4) / ratio]
                             : [Math.floor(height * ratio * 4 / 3) / ratio, height];
    if (!upright) {
      assert.ok(await barHidden(page), `${width}x${height}: sideways the bar waits for a tap`);
      await page.touchscreen.tap(width / 2, height / 3);
      await page.waitForFunction(() => !document.getElementById('bar').classList.contains('hidden'), kPatience);
    }
    const seen = await layout(page);
    const what = `${width}x${height}: ${JSON.stringify(seen)}`;
    assert.deepEqual(seen.viewport, [width, height]);
    assert.ok(near(seen.picture.width, expected[0]) && near(seen.picture.height, expected[1]), what);
    assert.deepEqual([seen.width, seen.height], [expected[0] * ratio, expected[1] * ratio], 'device pixels');
    assert.ok(near(seen.picture.left, (width - expected[0]) / 2), what);
    assert.ok(seen.targets.every((target) => target.size >= kSmallestTarget && target.bottom <= height), what);
    assert.equal(await barHidden(page), false, what);
    if (upright) {
      assert.equal(seen.picture.top, 0, `${what}: the picture at the top`);
      assert.ok(seen.bar.top >= seen.picture.bottom, `${what}: the controls under the picture`);
    } else {
      assert.ok(near(seen.picture.top, (height - expected[1]) / 2), what);
      assert.ok(seen.bar.top >= seen.picture.top && seen.bar.bottom <= seen.picture.bottom, `${what}: over the picture`);
      assert.ok(seen.bar.height <= seen.picture.height / 2, `${what}: over at most half of it`);
    }
    if (width === 360) {
      // Full screen, held upright: the bar over the picture, at most half of it.
      await page.click('#full');
      await page.waitForFunction(() => document.fullscreenElement !== null, kPatience);
      await show.settle(page);
      const full = await layout(page);
      const inFull = `${width}x${height} in full screen: ${JSON.stringify(full)}`;
      assert.ok(full.bar.top >= full.picture.top && full.bar.bottom <= full.picture.bottom, inFull);
      assert.ok(full.bar.height <= full.picture.height / 2, inFull);
    }
    await page.close();
  }
}));

test('swipes and pinches on the picture are the browser\'s: they neither show the bar, nor pause, nor switch', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPhone(browser, site, 844, 390, 3);
  const session = await page.createCDPSession();
  const gestures = [
    ['a swipe up', 'Input.synthesizeScrollGesture', {x: 422, y: 250, yDistance: -150, gestureSourceType: 'touch'}],
    ['a swipe sideways', 'Input.synthesizeScrollGesture', {x: 300, y: 200, xDistance: 200, gestureSourceType: 'touch'}],
    ['a pinch', 'Input.synthesizePinchGesture', {x: 422, y: 195, scaleFactor: 2, gestureSourceType: 'touch'}],
  ];
  for (const [what, method, gesture] of gestures) {
    assert.ok(await barHidden(page), `before ${what}`);
    await session.send(method, gesture);
    await show.sleep(kSettleMs);
    const state = {...await page.evaluate(() => ({hidden: document.getElementById('bar').classList.contains('hidden'),
                                                  full: document.fullscreenElement !== null})),
                   paused: await show.inWorker(page, () => Module._demo_paused())};
    assert.deepEqual(state, {hidden: true, full: false, paused: 0}, what);
  }
  // And a tap is still the page's.
  await page.touchscreen.tap(422, 150);
  await page.waitForFunction(() => !document.getElementById('bar').classList.contains('hidden'), kPatience);
  assert.equal(await paused(page), false);
}));
