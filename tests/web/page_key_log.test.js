// The page's key log: Esc in the wireframe brings the later scenes forward
// on the bar; a seek back to after the Esc keeps it (the slideshow starts
// where it started after that Esc), a seek to before it forgets it (the
// wireframe plays its full length again).
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

const kStart = 25;      // s, in the wireframe
const kEscHeldMs = 200;

const scenes = (page) => page.evaluate(() => demo.scenes);
const sceneTime = (list, name) => list.find((scene) => scene.name === name).time;
const shownSeconds = (page) => show.inWorker(page, () => Module._demo_shown_instant() / (1007000 * 596591));

test('a seek back keeps the Esc before its target and forgets the one after it', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}&t=${kStart}`);
  const full = await scenes(page);
  await show.waitInWorker(page, (t) => Module._demo_shown_instant() > t * 1007000 * 596591, kStart + 1);
  const escAt = await shownSeconds(page);
  // Held until the bar's scenes follow it: on a busy machine a short press
  // and its release could reach the show between two of its frames, and
  // the show reads only the last key event, as a PC's port gives it.
  await page.keyboard.down('Escape');
  await show.sleep(kEscHeldMs);
  await page.waitForFunction((before) => demo.scenes.find((s) => s.name === 'slideshow').time < before,
                             {timeout: 30000}, sceneTime(full, 'slideshow'));
  await page.keyboard.up('Escape');
  const cut = await scenes(page);
  const slideshow = sceneTime(cut, 'slideshow');
  assert.ok(slideshow / show.kUnitsPerSecond < escAt + 5, `slideshow at ${slideshow / show.kUnitsPerSecond} s`);
  assert.ok(sceneTime(cut, 'credits') < sceneTime(full, 'credits'));

  // Into the slideshow, then 1 s back: still after the Esc.
  await show.waitInWorker(page, (t) => Module._demo_shown_instant() > t, slideshow + 2 * show.kUnitsPerSecond);
  await page.keyboard.down('Shift');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Shift');
  await show.waitInWorker(page, (t) => Module._demo_shown_instant() < t, slideshow + 1.5 * show.kUnitsPerSecond);
  await show.sleep(500);
  assert.deepEqual(await scenes(page), cut, 'the Esc is kept');

  // Back to before the Esc: forgotten, the wireframe is whole again.
  await page.keyboard.press('1');
  await show.waitInWorker(page, (t) => Module._demo_shown_instant() < t, escAt * show.kUnitsPerSecond);
  await page.waitForFunction((full) => JSON.stringify(demo.scenes) === full, {timeout: 30000}, JSON.stringify(full));
  assert.deepEqual(await scenes(page), full, 'the Esc is forgotten');
}));
