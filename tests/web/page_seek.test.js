// The page as a timeline, through its bar and the viewer's keys: every
// picture after a seek or a step is the capture's display at the instant
// the seek went to (same seed), as the page presents it; a pause holds the
// picture and presents nothing.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kUnits = BigInt(show.kUnitsPerSecond);
const kRefreshPeriod = show.kRefreshPeriod;
// A paused page may be busy this share of the wall time at most: a show that
// kept running, or a loop that kept drawing, would take far more.
const kMostPausedBusyShare = 0.05;
const kPausedMs = 2000;

async function openPaused(browser, site, options) {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`, options);
  await show.waitForShowTime(page, 1);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => demo.view.paused);
  return page;
}

// The viewer's times have tenths, and hundredths from a step on while the
// show stays paused, so that each step shows another time.
const kDecimals = 1;
const kSteppingDecimals = 2;

// What the page shows once it is at `target`: the canvas's picture and the
// wait it is of; and the bar, paused, says the target's time and the show's
// length with `decimals` digits of the seconds.
async function pictureAt(page, target, decimals = kDecimals) {
  await show.waitInWorker(page, (t) => Module._demo_shown_instant() === t, Number(target));
  await show.waitForPictureAt(page, Number(target));
  const text = await show.inWorker(page, (t, decimals) => UTF8ToString(Module._demo_instant_text(t, decimals)) +
                                                          ' / ' + UTF8ToString(Module._demo_instant_text(demo.length, decimals)),
                                   Number(target), decimals);
  await page.waitForFunction((t, text) => demo.view.instant === t &&
                                          document.getElementById('time').textContent === text,
                             {timeout: 10000}, Number(target), text)
    .catch(async () => assert.fail(`the bar at ${await page.evaluate(() => demo.view.instant)} ` +
                                   `("${await page.$eval('#time', (time) => time.textContent)}"), not at ${target} (${text})`));
  return {time: await page.$eval('#time', (time) => time.textContent), ...(await show.canvasPicture(page))};
}

// Compares each look with the capture's display at its target.
async function assertCapturesDisplays(page, looks) {
  const shots = await show.captureShots(looks.map((look) => show.instantWithin(look.shown.from, look.shown.until)));
  const expected = await show.presentedHashes(page, shots);
  looks.forEach((look, i) => {
    assert.ok(look.shown.from < Number(look.target) && Number(look.target) <= look.shown.until || look.target === 0n,
              `${look.what}: the wait on view holds the target`);
    assert.equal(look.hash, expected[i], `${look.what}: the capture's display at its target`);
  });
}

// A browser whose workers have no animation frames of their own.
const withoutWorkerFrames = {before: (page) => show.beforeTheWorker(page, 'delete self.requestAnimationFrame;')};

for (const [how, options] of [['', undefined], [', in a worker without animation frames', withoutWorkerFrames]]) {
test(`a click at half the timeline shows the capture's display there${how}`, () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPaused(browser, site, options);
  const box = await (await page.$('#timeline')).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  const length = await page.evaluate(() => demo.length);
  await show.waitInWorker(page, () => Module._demo_shown_instant() > demo.length / 4);
  const target = BigInt(await show.inWorker(page, () => Module._demo_shown_instant()));
  // Half the timeline, within the width of one of its pixels.
  assert.ok(Math.abs(Number(target) - length / 2) <= length / box.width, `${target} of ${length}`);
  const look = {what: 'half the timeline', target, ...(await pictureAt(page, target))};
  await assertCapturesDisplays(page, [look]);
}));
}

test('the viewer\'s keys seek and step to the capture\'s displays, and a pause holds the picture', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPaused(browser, site);
  const timeline = await page.evaluate(() => ({length: demo.length, scenes: demo.scenes}));
  const length = BigInt(timeline.length);
  const lastScene = BigInt(timeline.scenes.at(-1).time);
  const refreshAfter = show.refreshAfter;
  const refreshBefore = (t) => (t % kRefreshPeriod === 0n ? t / kRefreshPeriod - 1n : t / kRefreshPeriod) * kRefreshPeriod;
  const clamp = (t) => (t < 0n ? 0n : t > length ? length : t);
  // Each key and where it goes from where the show is: the titles'
  // dissolve, the wireframe, the slideshow, the fire, the credits' fire,
  // the credits text, seeks back and forth, refresh steps, the start.
  const keys = [
    ['1', () => (length * 1n) / 10n], ['3', () => (length * 3n) / 10n], ['5', () => (length * 5n) / 10n],
    ['8', () => (length * 8n) / 10n], ['9', () => (length * 9n) / 10n], ['End', () => refreshAfter(lastScene)],
    ['ArrowLeft', (now) => clamp(now - 5n * kUnits)], ['Shift+ArrowLeft', (now) => clamp(now - kUnits)],
    ['ArrowRight', (now) => clamp(now + 5n * kUnits)], ['2', () => (length * 2n) / 10n],
    ['.', refreshAfter], ['.', refreshAfter], ['.', refreshAfter], ['.', refreshAfter], ['.', refreshAfter],
    [',', refreshBefore], ['Home', () => 0n],
  ];
  const looks = [];
  let now = BigInt(await show.inWorker(page, () => Module._demo_shown_instant()));
  let stepping = false;
  for (const [key, where] of keys) {
    const target = where(now);
    stepping = stepping || key === '.' || key === ',';
    const pressed = performance.now();
    if (key.startsWith('Shift+')) {
      await page.keyboard.down('Shift');
      await page.keyboard.press(key.slice(6));
      await page.keyboard.up('Shift');
    } else {
      await page.keyboard.press(key);
    }
    looks.push({what: `${key} from ${now}`, target,
                ...(await pictureAt(page, target, stepping ? kSteppingDecimals : kDecimals)),
                latency: performance.now() - pressed});
    now = target;
  }
  // Reported, not held: from the key to the picture at its target, the
  // test's polling included (benchmarks measure; tests do not time).
  console.log(looks.map((look) => `${look.what.split(' ')[0]} ${look.latency.toFixed(0)} ms`).join(', '));
  // Five steps forward are five refreshes in a row.
  const steps = looks.filter((look) => look.what.startsWith('.'));
  assert.equal(steps.length, 5);
  // and each shows another time.
  assert.equal(new Set(steps.map((look) => look.time)).size, steps.length, steps.map((look) => look.time).join(', '));

  // Paused: the picture stays, nothing is presented, the page idles.
  const held = await show.canvasPicture(page);
  const presents = await show.inWorker(page, () => demo.pictures);
  const before = await page.metrics();
  await show.sleep(kPausedMs);
  const after = await page.metrics();
  assert.equal((await show.canvasPicture(page)).hash, held.hash, 'the paused picture stays');
  assert.equal(await show.inWorker(page, () => demo.pictures), presents, 'nothing is presented while paused');
  assert.equal(await show.inWorker(page, () => Module._demo_shown_instant()), 0, 'the show\'s time stands still');
  const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
  console.log(`paused: the page's thread busy ${(busy * 100).toFixed(2)} % of the time`);
  assert.ok(busy < kMostPausedBusyShare, `busy ${busy} while paused`);

  await assertCapturesDisplays(page, looks);
}));
