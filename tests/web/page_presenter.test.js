// The page's presenter against values worked out by hand: a small picture
// enlarged by a whole factor (every pixel a copy of its source pixel), and
// enlarged then smoothed down to a size between two factors (each output
// pixel its source pixel, or the even mix of two where it straddles them;
// and where the factor decides the mix, the mix of the smallest factor),
// with the first and last rows and columns among the pixels checked. The
// factor is the page's module's (the window's and the capture's rule), so
// the presenter is tried where it runs, in the page's worker. The other page
// tests build their expected pictures with this presenter.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const show = require('./lib/show_page');

// A 4x2 picture: four columns of distinct colours in the first row, the same
// darker in the second.
const kPicture = [
  [[0, 0, 0], [200, 0, 0], [0, 200, 0], [0, 0, 200]],
  [[100, 100, 100], [200, 200, 0], [0, 200, 200], [200, 0, 200]],
];
// The even mix of two colours, as a linear filter rounds it (either way).
const kMixTolerance = 1;

function mix(a, b) {
  return a.map((value, i) => (value + b[i]) / 2);
}

// Presents `picture` (kPicture unless given) on a canvas of `width` x
// `height` with the presenter of `kind` and reads it back.
async function present(page, kind, width, height, picture = kPicture) {
  return show.inWorker(page, (picture, kind, width, height) => {
    const rgba = new Uint8ClampedArray(picture.flat().flatMap((rgb) => [...rgb, 255]));
    const canvas = new OffscreenCanvas(width, height);
    const presenter = makePresenter(canvas, kind, (...sizes) => Module._demo_whole_factor(...sizes));
    if (presenter.kind !== kind) throw new Error(`a ${presenter.kind} presenter, not ${kind}`);
    presenter.put(rgba, picture[0].length, picture.length);
    const copy = new OffscreenCanvas(width, height);
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, width, height).data;
    const rows = [];
    for (let y = 0; y < height; ++y) {
      const row = [];
      for (let x = 0; x < width; ++x) row.push(Array.from(data.slice((y * width + x) * 4, (y * width + x) * 4 + 3)));
      rows.push(row);
    }
    return rows;
  }, picture, kind, width, height);
}

function assertNear(actual, expected, tolerance, where) {
  for (let i = 0; i < 3; ++i) {
    assert.ok(Math.abs(actual[i] - expected[i]) <= tolerance,
              `${where}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

for (const kind of ['webgl', '2d']) {
test(`the ${kind} presenter enlarges by a whole factor, then smooths linearly to the canvas`, () => show.withSiteAndBrowser(async (site, browser) => {
  const page = await show.openShow(browser, `${site.url}/`);

  // 8x4 is twice the picture: each source pixel becomes a 2x2 block, exactly.
  const doubled = await present(page, kind, 8, 4);
  for (let y = 0; y < 4; ++y) {
    for (let x = 0; x < 8; ++x) {
      assert.deepEqual(doubled[y][x], kPicture[y >> 1][x >> 1], `8x4 at ${x},${y}`);
    }
  }

  // 6x3 lies between one and two times: the picture is doubled to 8x4, then
  // filtered down. Output column x samples the doubled picture at
  // (x + 0.5) * 8/6 - 0.5: 0.17, 1.5, 2.83, 4.17, 5.5, 6.83, so columns 1
  // and 4 mix source columns 0 and 1, 2 and 3 evenly, and the others take
  // one source column whole; rows sample at 0.17, 1.5, 2.83 likewise.
  const sourceColumn = [[0], [0, 1], [1], [2], [2, 3], [3]];
  const sourceRow = [[0], [0, 1], [1]];
  const between = await present(page, kind, 6, 3);
  for (let y = 0; y < 3; ++y) {
    for (let x = 0; x < 6; ++x) {
      const rows = sourceRow[y].map((row) => {
        const columns = sourceColumn[x].map((column) => kPicture[row][column]);
        return columns.length === 1 ? columns[0] : mix(columns[0], columns[1]);
      });
      const expected = rows.length === 1 ? rows[0] : mix(rows[0], rows[1]);
      const whole = sourceRow[y].length === 1 && sourceColumn[x].length === 1;
      assertNear(between[y][x], expected, whole ? 0 : kMixTolerance, `6x3 at ${x},${y}`);
    }
  }

  // 3x2 to 4x3: twice is the smallest factor both ways, and the mixes show
  // it. Across, the 6 doubled columns (0 0 100 100 200 200) are sampled at
  // 0.25, 1.75, 3.25 and 4.75: 0, 75, 125, 200 (three times would give 0,
  // 87.5, 112.5, 200). Down, the 4 doubled rows (0 0 200 200) are sampled at
  // 1/6, 1.5 and 17/6: 0, 100, 200.
  const ramps = [0, 200].map((green) => [0, 100, 200].map((red) => [red, green, 33]));
  const reds = [0, 75, 125, 200], greens = [0, 100, 200];
  const ramped = await present(page, kind, 4, 3, ramps);
  for (let y = 0; y < 3; ++y) {
    for (let x = 0; x < 4; ++x) {
      assertNear(ramped[y][x], [reds[x], greens[y], 33], kMixTolerance, `4x3 at ${x},${y}`);
    }
  }
}));
}
