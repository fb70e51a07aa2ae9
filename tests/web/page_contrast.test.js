// The bar reads over every scene: over each scene's brightest picture
// (brightest where the bar lies, the bottom of the picture; the capture's
// pictures every half second), its text is at 4.5:1 or better against the
// brightest pixel behind it, and its track, its marks and its playhead at
// 3:1 or better against what lies just beside them. With DEMO_PAGE_SHOTS
// set to a folder, the bar over each scene is written there as a PNG, to be
// looked at.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const show = require('./lib/show_page');

const kSampleEverySeconds = 0.5;
// The share of the picture's rows, from its bottom, that the bar covers.
const kBarRows = 0.25;
const kTextContrast = 4.5;
const kGraphicContrast = 3;
// How far beside the track, a mark or the playhead "beside" is, in pixels:
// past their outline.
const kBeside = 3;
// The edge of a text's box that is left out: a field's border.
const kEdge = 2;

// WCAG's relative luminance of an sRGB colour, and the contrast of two.
function luminance([r, g, b]) {
  const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The mean luminance of the bottom rows of each PNG (base64), decoded in `page`.
async function bottomLuminances(page, pngs) {
  return page.evaluate(async (pngs, rows) => {
    const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    const result = [];
    for (const png of pngs) {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(bitmap, 0, 0);
      const top = Math.floor(bitmap.height * (1 - rows));
      const pixels = context.getImageData(0, top, bitmap.width, bitmap.height - top).data;
      let sum = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        sum += 0.2126 * linear(pixels[i]) + 0.7152 * linear(pixels[i + 1]) + 0.0722 * linear(pixels[i + 2]);
      }
      result.push(sum / (pixels.length / 4));
    }
    return result;
  }, pngs, kBarRows);
}

// A screenshot of `page` as {width, height, at(x, y) -> [r, g, b]}, in CSS
// pixels (the page is at one device pixel a CSS pixel).
async function screenshotPixels(page) {
  const png = await page.screenshot({encoding: 'base64'});
  const {width, height, data} = await page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    return {width: bitmap.width, height: bitmap.height,
            data: Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data)};
  }, png);
  const at = (x, y) => {
    const i = (Math.round(y) * width + Math.round(x)) * 4;
    return [data[i], data[i + 1], data[i + 2]];
  };
  return {width, height, at, png};
}

// The parts of the bar, as boxes in CSS pixels: the text and icons with
// their colour, the track, the played part, the marks and the playhead.
async function barParts(page) {
  return page.evaluate((kEdge) => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const colour = (element) => getComputedStyle(element).color.match(/[0-9.]+/g).slice(0, 3).map(Number);
    // Each box less its edge: the select's border is not behind its text.
    const inside = (element) => {
      const rect = element.getBoundingClientRect();
      return {left: rect.left + kEdge, top: rect.top + kEdge, right: rect.right - kEdge, bottom: rect.bottom - kEdge};
    };
    const texts = [...document.querySelectorAll('#time, #scene, #copy-link .words, #speed, #bar button svg:not([hidden])')]
      .filter((element) => element.getBoundingClientRect().width > 0)
      .map((element) => ({name: element.id || element.parentElement.id, box: inside(element), colour: colour(element)}));
    // The track spans the timeline, in the rows of its played part.
    const timeline = box(document.getElementById('timeline'));
    const played = box(document.getElementById('played'));
    const playhead = document.getElementById('playhead');
    return {
      texts,
      track: {left: timeline.left, right: timeline.right, top: played.top, bottom: played.bottom},
      played,
      playhead: playhead ? box(playhead) : null,
      marks: [...document.querySelectorAll('.mark')].map(box),
    };
  }, kEdge);
}

// What falls short, over the picture on view: a list of lines, empty when all reads.
async function shortfalls(page, scene) {
  const parts = await barParts(page);
  const shot = await screenshotPixels(page);
  // The background of the text: the same bar with its text and icons transparent.
  const veil = await page.addStyleTag({content: '#bar, #bar * { color: transparent !important; }'});
  const background = await screenshotPixels(page);
  await veil.evaluate((element) => element.remove());
  const found = [];
  let worstText = Infinity;
  for (const text of parts.texts) {
    let worst = Infinity;
    for (let y = Math.ceil(text.box.top); y < Math.floor(text.box.bottom); ++y) {
      for (let x = Math.ceil(text.box.left); x < Math.floor(text.box.right); ++x) {
        worst = Math.min(worst, contrast(text.colour, background.at(x, y)));
      }
    }
    worstText = Math.min(worstText, worst);
    if (worst < kTextContrast) found.push(`${scene}: ${text.name} at ${worst.toFixed(2)}:1`);
  }
  // The track and its played part against the veil above and below them,
  // away from the marks and the playhead.
  const {track, played, playhead} = parts;
  const beside = (x, part, by) => part !== null && x >= part.left - by && x <= part.right + by;
  const clear = (x) => parts.marks.every((mark) => !beside(x, mark, kBeside * 2)) && !beside(x, playhead, kBeside);
  const middle = (track.top + track.bottom) / 2;
  const worst = {track: Infinity, played: Infinity, marks: Infinity, playhead: Infinity};
  for (let x = Math.ceil(track.left) + 1; x < track.right - 1; ++x) {
    if (!clear(x)) continue;
    const part = x < played.right ? 'played' : 'track';
    const own = shot.at(x, middle);
    worst[part] = Math.min(worst[part], contrast(own, shot.at(x, track.top - 1 - kBeside)),
                           contrast(own, shot.at(x, track.bottom + kBeside)));
  }
  // The marks that the playhead leaves on view.
  for (const mark of parts.marks.filter((mark) => !beside((mark.left + mark.right) / 2, playhead, kBeside))) {
    const x = (mark.left + mark.right) / 2, y = mark.top + 1;
    const own = shot.at(x, y);
    worst.marks = Math.min(worst.marks, contrast(own, shot.at(mark.left - kBeside, y)),
                           contrast(own, shot.at(mark.right + kBeside, y)));
  }
  if (playhead === null) {
    found.push(`${scene}: no playhead`);
  } else {
    const centre = {x: (playhead.left + playhead.right) / 2, y: (playhead.top + playhead.bottom) / 2};
    worst.playhead = Math.min(contrast(shot.at(centre.x, centre.y), shot.at(centre.x, playhead.top - kBeside)),
                              contrast(shot.at(centre.x, centre.y), shot.at(centre.x, playhead.bottom + kBeside)));
  }
  for (const [part, ratio] of Object.entries(worst)) {
    if (ratio < kGraphicContrast) found.push(`${scene}: the ${part} at ${ratio.toFixed(2)}:1`);
  }
  const ratios = {text: worstText, ...worst};
  return {found, png: shot.png, ratios: Object.fromEntries(Object.entries(ratios).map(([part, ratio]) => [part, Number(ratio.toFixed(2))]))};
}

test('the bar\'s text, track, marks and playhead read over each scene\'s brightest picture', () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
  await page.keyboard.press('k');
  await page.waitForFunction(() => demo.view.paused);
  const {length, scenes} = await page.evaluate(() => ({length: demo.length, scenes: demo.scenes}));
  const instants = [];
  for (let t = kSampleEverySeconds / 2; t < length / show.kUnitsPerSecond; t += kSampleEverySeconds) instants.push(t);
  const brightness = await bottomLuminances(page, await show.captureShots(instants.map((t) => t.toFixed(3))));
  const sceneAt = (t) => scenes.filter((scene) => scene.time <= t * show.kUnitsPerSecond).at(-1).name;
  const brightest = new Map();
  instants.forEach((t, i) => {
    const scene = sceneAt(t);
    if (!brightest.has(scene) || brightness[i] > brightest.get(scene).brightness) {
      brightest.set(scene, {t, brightness: brightness[i]});
    }
  });
  assert.equal(brightest.size, new Set(scenes.map((scene) => scene.name)).size, 'every scene sampled');

  const shots = process.env.DEMO_PAGE_SHOTS;
  if (shots) fs.mkdirSync(shots, {recursive: true});
  const found = [];
  for (const [scene, {t}] of brightest) {
    const instant = Math.round(t * show.kUnitsPerSecond);
    await page.evaluate((instant) => theShow.seekTo(instant), instant);
    await show.waitInWorker(page, (instant) => Module._demo_shown_instant() === instant, instant);
    // The pointer rests over the picture, away from the timeline.
    await page.mouse.move(show.kWidth / 2, 40);
    await show.settle(page);
    const result = await shortfalls(page, `${scene} at ${t} s`);
    found.push(...result.found);
    console.log(`${scene} at ${t} s, the lowest contrasts: ${JSON.stringify(result.ratios)}`);
    if (shots) fs.writeFileSync(path.join(shots, `bar-${scene}.png`), Buffer.from(result.png, 'base64'));
  }
  assert.deepEqual(found, []);
}));
