// The bar comes and goes as a video player's does; the canvas after a resize
// while the picture stands still; the show held while its tab is hidden.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kHidesAfterMs = 2000;
const kHiddenMs = 30000;
// The show's clock goes on from where the tab was hidden: within what a
// page's timers and the test's own reads take, far less than the time hidden.
const kMostMovedWhileHidden = 1;  // s

// The classes of the play button's icons on view: one, 'play' or 'pause'.
const playIcons = (page) => page.$$eval('#play svg', (icons) => icons
  .filter((icon) => getComputedStyle(icon).display !== 'none').map((icon) => icon.getAttribute('class')));
const barHidden = (page) => page.evaluate(() => document.getElementById('bar').classList.contains('hidden'));
const barShown = () => !document.getElementById('bar').classList.contains('hidden');
const shownSeconds = (page) => show.inWorker(page, () => Module._demo_shown_instant() / (1007000 * 596591));

test('the bar shows on a pointer move, hides 2 s later while playing, and stays while paused', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);
  assert.ok(await barHidden(page), 'hidden at the start');
  // The pointer's move reaches the page's handlers with its next frame, not
  // with the call that makes it: the test waits for the bar (polled every
  // frame, so the 2 s it stays up cannot be missed).
  await page.mouse.move(200, 200);
  await page.waitForFunction(barShown, {timeout: 30000});
  await page.waitForFunction(() => document.getElementById('bar').classList.contains('hidden'),
                             {timeout: kHidesAfterMs * 5});
  await page.mouse.move(220, 220);
  await page.waitForFunction(barShown, {timeout: 30000});
  await page.click('#play');
  await page.waitForFunction(() => demo.view.paused);
  await show.sleep(kHidesAfterMs * 1.5);
  assert.ok(!(await barHidden(page)), 'it stays while paused');
  assert.equal(await page.$eval('#play', (button) => button.getAttribute('aria-label')), 'Play');
  assert.deepEqual(await playIcons(page), ['play'], 'the play icon while paused');
  // Every control is a labelled button or field, reached with Tab.
  const controls = await page.$$eval('#bar button:not([hidden]), #bar select, #timeline', (elements) =>
    elements.map((element) => element.getAttribute('aria-label') || element.textContent.trim()));
  assert.ok(controls.every((label) => label.length > 0), JSON.stringify(controls));
  await page.click('#play');
  await page.waitForFunction(() => !demo.view.paused);
  await show.settle(page);
  assert.deepEqual(await playIcons(page), ['pause'], 'the pause icon while playing');
}));

test('after a resize while the picture stands still the canvas is the new 4:3 frame, drawn', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}&t=9`);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => demo.view.paused);
  await show.settle(page);
  const before = await show.canvasPicture(page);
  await page.setViewport({width: 800, height: 450, deviceScaleFactor: 1});
  await show.settle(page);
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return {left: rect.left, top: rect.top, width: canvas.width, height: canvas.height};
  });
  assert.deepEqual(box, {left: 100, top: 0, width: 600, height: 450});
  const after = await show.canvasPicture(page);
  assert.equal(await show.inWorker(page, () => demo.pictures), 1, 'the module handed over nothing new');
  const [expected] = await show.presentedHashes(page, await show.captureShots([
    show.instantWithin(before.shown.from, before.shown.until)]));
  assert.equal(after.hash, expected, 'the capture\'s display, scaled to 600x450');
}));

test('a tab hidden for 30 s goes on from where it was hidden', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  await show.waitForShowTime(page, 20);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden');
  const hiddenAt = await shownSeconds(page);
  await show.sleep(kHiddenMs);
  const whileHidden = await shownSeconds(page);
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible');
  const shownAgain = await shownSeconds(page);
  assert.ok(whileHidden - hiddenAt < kMostMovedWhileHidden, `hidden at ${hiddenAt} s, ${whileHidden} s later`);
  assert.ok(shownAgain - hiddenAt < kMostMovedWhileHidden, `hidden at ${hiddenAt} s, shown again at ${shownAgain} s`);
  // And it plays on from there.
  await show.sleep(1000);
  assert.ok((await shownSeconds(page)) > shownAgain, 'it plays on');
}));
