// A drag along the page's timeline, as a viewer scrubs: the picture follows
// the pointer both ways while the button is down (each move is a seek; a
// replay under way goes on to the newest one), and when the button comes up
// the canvas shows the capture's display at the instant under the pointer.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kMoves = 16;
const kMoveMs = 30;  // a pointer moved by hand sends a move every frame or two

// Keeps every wait whose picture the page presents, in the worker's presented.
async function logPictures(page) {
  await show.afterEachPicture(page, () => (self.presented ||= []).push({...demo.shown}));
}

test('a drag along the timeline: the picture follows the pointer, and ends on the capture\'s display', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`, {before: logPictures});
  await show.waitForShowTime(page, 1);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => demo.view.paused);
  const length = await page.evaluate(() => demo.length);
  const box = await (await page.$('#timeline')).boundingBox();
  const y = box.y + box.height / 2;
  const at = (fraction) => box.x + box.width * fraction;
  // The waits of the pictures presented after the first `count`.
  const presentedSince = (count) => show.inWorker(page, (count) => self.presented.slice(count), count);

  await page.mouse.move(at(0.2), y);
  await page.mouse.down();
  let count = await show.inWorker(page, () => self.presented.length);
  for (let i = 1; i <= kMoves; ++i) {
    await page.mouse.move(at(0.2 + (0.6 * i) / kMoves), y);
    await show.sleep(kMoveMs);
  }
  // Forward, the show plays on to each target: the pictures came on the way.
  await show.waitInWorker(page, (l) => Module._demo_shown_instant() > 0.75 * l, length);
  const forward = await presentedSince(count);
  count += forward.length;
  assert.ok(forward.some((shown) => shown.until > 0.35 * length && shown.from < 0.65 * length),
            `no picture between 35 % and 65 % while dragging forward: ${JSON.stringify(forward)}`);
  // Back as fast as the pointer's events go, so that several come during
  // each replay however busy the machine is.
  for (let i = 1; i <= kMoves; ++i) {
    await page.mouse.move(at(0.8 - (0.5 * i) / kMoves), y);
  }
  await page.mouse.up();
  // Back, each target is a replay, and the newest one is taken on the way.
  await show.waitInWorker(page, (l) => Math.abs(Module._demo_shown_instant() - 0.3 * l) < 0.01 * l, length);
  const back = await presentedSince(count);
  assert.ok(back.length >= 1, 'a picture after the drag back');
  assert.ok(back.length < kMoves, `${back.length} pictures for ${kMoves} moves back: replays to old targets`);

  // Where the drag ended: the instant under the pointer, within one of the
  // timeline's pixels, and the capture's display there.
  const target = await show.inWorker(page, () => Module._demo_shown_instant());
  assert.ok(Math.abs(target - 0.3 * length) <= length / box.width, `${target} of ${length}`);
  await show.waitForPictureAt(page, target);
  const picture = await show.canvasPicture(page);
  const [expected] = await show.presentedHashes(page, await show.captureShots([
    show.instantWithin(picture.shown.from, picture.shown.until)]));
  assert.ok(picture.shown.from < target && target <= picture.shown.until, 'the wait on view holds the target');
  assert.equal(picture.hash, expected, 'the capture\'s display at the end of the drag');
}));
