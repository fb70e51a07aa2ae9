// The bar in a viewer's hands, as a video site's: every control answers at
// the end; Space and K pause wherever the focus is; a click on the picture
// plays and pauses; `f` switches full screen; the bar stays while the
// pointer rests on it or a control has the keyboard's focus; the focused
// timeline moves as a slider; the playhead, the hover line and the time
// over the pointer, also while the show's thread is busy; distinct scene
// marks; "Link copied" moves nothing.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kUnitsPerSecond = show.kUnitsPerSecond;
const kHidesAfterMs = 2000;
const kNearTheEnd = 167;  // s
const kPatience = {timeout: 30000};
// A finger on the track covers about this much above the point it touches.
const kFingerPx = 40;

const paused = (page) => show.inWorker(page, () => Module._demo_paused() === 1);
const shownInstant = (page) => show.inWorker(page, () => Module._demo_shown_instant());
const barHidden = (page) => page.evaluate(() => document.getElementById('bar').classList.contains('hidden'));
const waitPaused = (page, value) => page.waitForFunction((value) => demo.view.paused === value, kPatience, value);
// Until the show plays again, in the first half.
const waitPlayingAgain = async (page) => {
  await page.waitForFunction(() => demo.state === 'playing', kPatience);
  await show.waitInWorker(page, () => Module._demo_shown_instant() < demo.length / 2);
};

// Opens the page at `seconds` and pauses it there.
async function openPausedAt(browser, site, seconds) {
  const page = await show.openShow(browser, `${site.url}/?t=${seconds}&seed=${show.kSeed}`);
  await page.keyboard.press('k');
  await waitPaused(page, true);
  // Then exactly there, with its picture on view: on a busy machine the
  // pause may come before the start's picture does.
  const instant = seconds * kUnitsPerSecond;
  await show.inWorker(page, (instant) => Module._demo_seek_to(instant), instant);
  await show.waitInWorker(page, (instant) => Module._demo_shown_instant() === instant, instant);
  return page;
}

// The controls on view, each with the element found at its centre.
async function controlsUnderTheirCentres(page) {
  return page.$$eval('#bar button:not([hidden]), #bar select, #timeline', (elements) => elements.map((element) => {
    const box = element.getBoundingClientRect();
    const found = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return {id: element.id, reached: found !== null && element.contains(found), found: found && (found.id || found.tagName)};
  }));
}

test('at the end every control answers, and a click on the picture plays again', () => show.withSiteAndBrowser(async (site, browser) => {
  for (const [width, height] of [[640, 480], [1280, 800]]) {
    const page = await show.openShow(browser, `${site.url}/?t=${kNearTheEnd}&seed=${show.kSeed}`);
    await page.setViewport({width, height, deviceScaleFactor: 1});
    await show.waitForEnd(page);
    await page.mouse.move(width / 2, height / 4);
    await show.settle(page);
    const controls = await controlsUnderTheirCentres(page);
    assert.deepEqual(controls.filter((control) => !control.reached), [], `${width}x${height}: controls covered at the end`);

    await page.select('#speed', '1');
    assert.equal(await show.inWorker(page, () => Module._demo_speed_step()), 1, 'the speed');
    await page.select('#speed', '0');
    await page.click('#full');
    await page.waitForFunction(() => document.fullscreenElement !== null, kPatience);
    await page.click('#full');
    await page.waitForFunction(() => document.fullscreenElement === null, kPatience);
    await page.click('#copy-link');
    await page.waitForFunction(() => demo.link !== undefined, kPatience);
    // The button in the play button's place plays the show again from its start.
    const [again] = await page.$$('#controls > button:not([hidden])');
    await again.click();
    await waitPlayingAgain(page);
    await page.close();
  }
  const page = await show.openShow(browser, `${site.url}/?t=${kNearTheEnd}&seed=${show.kSeed}`);
  await show.waitForEnd(page);
  await page.mouse.click(320, 120);
  await waitPlayingAgain(page);
}));

test('Space and K pause wherever the focus is, and a focused button still answers Enter', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  await show.waitForShowTime(page, 1);
  await page.mouse.move(320, 240);
  for (const control of ['#play', '#copy-link', '#speed', '#timeline', '#full']) {
    await page.focus(control);
    await page.keyboard.press('Space');
    await waitPaused(page, true);
    await page.keyboard.press('k');
    await waitPaused(page, false);
    // The control itself did nothing with them.
    const state = {...await page.evaluate(() => ({link: demo.link !== undefined, full: document.fullscreenElement !== null})),
                   ...await show.inWorker(page, () => ({speed: Module._demo_speed_step(), paused: Module._demo_paused()}))};
    assert.deepEqual(state, {link: false, full: false, speed: 0, paused: 0}, control);
  }
  await page.focus('#play');
  await page.keyboard.press('Enter');
  await waitPaused(page, true);
  await page.focus('#full');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, kPatience);
}));

test('a click on the picture plays and pauses, and f switches full screen', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  await show.waitForShowTime(page, 1);
  await page.mouse.click(320, 150);
  await waitPaused(page, true);
  await page.mouse.click(320, 150);
  await waitPaused(page, false);
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement !== null, kPatience);
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement === null, kPatience);
}));

// Starts watching the bar: the promise it returns tells, when called, whether
// the bar hid at any moment since.
async function watchHiding(page) {
  await page.evaluate(() => {
    const bar = document.getElementById('bar');
    window.barHid = false;
    window.barWatcher?.disconnect();
    window.barWatcher = new MutationObserver(() => { if (bar.classList.contains('hidden')) window.barHid = true; });
    window.barWatcher.observe(bar, {attributes: true, attributeFilter: ['class']});
  });
  return () => page.evaluate(() => window.barHid);
}

test('the bar stays while the pointer rests on it or a control has the keyboard\'s focus', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  await show.waitForShowTime(page, 1);
  const speed = await (await page.$('#speed')).boundingBox();
  await page.mouse.move(320, 240);
  await page.mouse.move(speed.x + speed.width / 2, speed.y + speed.height / 2, {steps: 5});
  let hid = await watchHiding(page);
  await show.sleep(kHidesAfterMs * 2);
  assert.equal(await hid(), false, 'with the pointer resting on the bar');
  await page.mouse.move(320, 100, {steps: 5});
  await page.waitForFunction(() => document.getElementById('bar').classList.contains('hidden'), kPatience);

  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.getElementById('bar').contains(document.activeElement)), true,
               'Tab goes to the bar');
  hid = await watchHiding(page);
  await show.sleep(kHidesAfterMs * 2);
  assert.equal(await hid(), false, 'with the keyboard\'s focus in the bar');
}));

test('the focused timeline moves as a slider does', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPausedAt(browser, site, 60);
  const {length, lastScene} = await page.evaluate(() => ({length: demo.length, lastScene: demo.scenes.at(-1).time}));
  const clamp = (t) => Math.round(Math.min(length, Math.max(0, t)));
  const keys = [
    ['ArrowUp', (now) => clamp(now + 5 * kUnitsPerSecond)], ['ArrowDown', (now) => clamp(now - 5 * kUnitsPerSecond)],
    ['Shift+ArrowUp', (now) => clamp(now + kUnitsPerSecond)], ['Shift+ArrowDown', (now) => clamp(now - kUnitsPerSecond)],
    ['PageUp', (now) => clamp(now + length / 10)], ['PageDown', (now) => clamp(now - length / 10)],
    ['ArrowRight', (now) => clamp(now + 5 * kUnitsPerSecond)], ['ArrowLeft', (now) => clamp(now - 5 * kUnitsPerSecond)],
    ['End', () => Number(show.refreshAfter(BigInt(lastScene)))], ['PageUp', () => length],
    ['Home', () => 0], ['PageDown', () => 0], ['ArrowDown', () => 0],
  ];
  await page.focus('#timeline');
  for (const [key, where] of keys) {
    const target = where(await shownInstant(page));
    const [modifier, name] = key.includes('+') ? key.split('+') : [null, key];
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier) await page.keyboard.up(modifier);
    await show.waitInWorker(page, (target) => Module._demo_shown_instant() === target, target)
      .catch(async () => assert.fail(`${key}: at ${await shownInstant(page)}, not ${target}`));
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'timeline', 'the focus stays');
}));

test('the timeline has a playhead, a hover line and the time over the pointer, above a finger on touch', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPausedAt(browser, site, 60);
  await page.mouse.move(320, 240);
  const box = await (await page.$('#timeline')).boundingBox();
  const centreX = async (selector) => page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    return element.hidden ? null : rect.left + rect.width / 2;
  });
  const fraction = await show.inWorker(page, () => Module._demo_shown_instant() / demo.length);
  const playhead = await centreX('#playhead');
  assert.ok(Math.abs(playhead - (box.x + fraction * box.width)) <= 1, `the playhead at ${playhead}`);

  const x = box.x + box.width * 0.3, y = box.y + box.height / 2;
  await page.mouse.move(x, y, {steps: 3});
  const {instant, scene} = await page.evaluate((x, left, width) => {
    const instant = Math.round((x - left) / width * demo.length);
    let scene = '';
    for (const mark of demo.scenes) if (mark.time <= instant) scene = mark.name;
    return {instant, scene};
  }, x, box.x, box.width);
  // The time as the module writes it.
  const expected = await show.inWorker(page, (instant) => UTF8ToString(Module._demo_instant_text(instant, 1)), instant) +
                   ' ' + scene;
  assert.ok(Math.abs((await centreX('#hover-line')) - x) <= 1, 'the hover line under the pointer');
  const label = await page.$eval('#pointer-time', (element) => ({text: element.textContent, box: element.getBoundingClientRect().toJSON()}));
  assert.equal(label.text, expected);
  assert.ok(Math.abs(label.box.left + label.box.width / 2 - x) <= 1 && label.box.bottom <= y, JSON.stringify(label.box));

  // On a touch screen the time shows above the finger that drags.
  const touch = await browser.newPage();
  await touch.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
  await touch.goto(`${site.url}/?t=60&seed=${show.kSeed}`);
  await touch.waitForFunction(() => window.demo && demo.state === 'playing', kPatience);
  await touch.keyboard.press('k');
  await waitPaused(touch, true);
  const touchBox = await (await touch.$('#timeline')).boundingBox();
  const touchX = touchBox.x + touchBox.width * 0.6, touchY = touchBox.y + touchBox.height / 2;
  await touch.touchscreen.touchStart(touchX, touchY);
  await touch.touchscreen.touchMove(touchX + 5, touchY);
  const above = await touch.$eval('#pointer-time', (element) => (element.hidden ? null : element.getBoundingClientRect().bottom));
  await touch.touchscreen.touchEnd();
  assert.ok(above !== null && above <= touchY - kFingerPx, `the time's bottom at ${above}, the finger at ${touchY}`);
}));

test('the bar answers the pointer while the show\'s thread is busy, as in a replay', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await openPausedAt(browser, site, 60);
  await page.mouse.move(320, 240);
  const box = await (await page.$('#timeline')).boundingBox();
  const y = box.y + box.height / 2;
  // The show's thread held as a long replay holds it, for far longer than
  // the looks below take.
  const kBusyMs = 5000;
  const busy = show.inWorker(page, (ms) => {
    const from = performance.timeOrigin + performance.now();
    while (performance.timeOrigin + performance.now() < from + ms);
    return {from, until: performance.timeOrigin + performance.now()};
  }, kBusyMs);
  await show.sleep(100);
  const looks = [];
  for (const fraction of [0.3, 0.7, 0.5]) {
    const x = box.x + box.width * fraction;
    await page.mouse.move(x, y, {steps: 2});
    looks.push({x, fraction, ...await page.evaluate(() => {
      const line = document.getElementById('hover-line');
      const rect = line.getBoundingClientRect();
      return {at: performance.timeOrigin + performance.now(), hidden: line.hidden, centre: rect.left + rect.width / 2,
              text: document.getElementById('pointer-time').textContent};
    })});
  }
  const {from, until} = await busy;
  for (const look of looks) {
    assert.ok(look.at > from && look.at < until, `the look at ${look.fraction} while the show's thread was busy`);
    assert.ok(!look.hidden && Math.abs(look.centre - look.x) <= 1, `the hover line under the pointer at ${look.fraction}`);
    const instant = Math.round(look.fraction * await page.evaluate(() => demo.length));
    const text = await show.inWorker(page, (instant) => UTF8ToString(Module._demo_instant_text(instant, 1)), instant);
    assert.ok(look.text.startsWith(text + ' '), `${look.text}: the time under the pointer, ${text}`);
  }
}));

test('the scene marks have distinct names', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  const names = await page.evaluate(() => demo.scenes.map((scene) => scene.name));
  const titles = await page.$$eval('.mark', (marks) => marks.map((mark) => mark.title.split(' ')[0]));
  assert.ok(names.length >= 2);
  assert.equal(new Set(names).size, names.length, names.join(', '));
  assert.deepEqual(titles, names);
}));

test('"Link copied" moves nothing', () => show.withSiteAndBrowser(async (site, browser) => {
  await browser.defaultBrowserContext().overridePermissions(site.url, ['clipboard-read', 'clipboard-sanitized-write']);
  for (const [width, height] of [[640, 480], [360, 270]]) {
    const page = await openPausedAt(browser, site, 60);
    await page.setViewport({width, height, deviceScaleFactor: 1});
    await page.mouse.move(10, 10);
    await show.settle(page);
    const boxes = () => page.$$eval('#bar button, #bar select, #time, #scene, #timeline',
                                    (elements) => elements.map((element) => [element.id, element.getBoundingClientRect().toJSON()]));
    const before = await boxes();
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('copy-link').textContent.trim() === 'Link copied', kPatience);
    assert.deepEqual(await boxes(), before, `${width}x${height}: while "Link copied" shows`);
    await page.waitForFunction(() => document.getElementById('copy-link').textContent.trim() !== 'Link copied', kPatience);
    assert.deepEqual(await boxes(), before, `${width}x${height}: after`);
    await page.close();
  }
}));
