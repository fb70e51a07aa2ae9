// The show's page in headless Chromium, and the virtual machine's log of the
// same show to compare it with.
'use strict';
const assert = require('node:assert/strict');
const {execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./static_server');

// The machine's exact time unit: 1 / (1007000 * 596591) s.
const kUnitsPerSecond = 1007000 * 596591;
// A display refresh, 800 x 449 dots at 25.175 MHz, in time units (exact).
const kRefreshPeriod = (800n * 449n * BigInt(kUnitsPerSecond)) / 25175000n;
// The first refresh after `instant` (time units, BigInt).
const refreshAfter = (instant) => (instant / kRefreshPeriod + 1n) * kRefreshPeriod;
// The page is looked at in a window of this size, at one device pixel a CSS
// pixel, so its canvas is exactly this and the show's own scaling is seen.
const kWidth = 640;
const kHeight = 480;
// The time of day that seeds the random generator, on the page (?seed=) and
// on the virtual machine alike, so the fire burns the same way in both.
const kSeed = 4320000;
// Real-time waits are for conditions, with deadlines far beyond need.
const kShowPatience = 600;  // seconds

function env(name) {
  const value = process.env[name];
  assert.ok(value, `${name} is not set`);
  return value;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs the native virtual machine's display-log in `dir` (which holds
// gfxdata/) and parses its log.
function displayLog(options, dir = env('DEMO_BUILD_DIR')) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'display-log-'));
  const log = path.join(scratch, 'log');
  return new Promise((resolve, reject) => {
    execFile(env('DEMO_DISPLAY_LOG'), ['--log', log, '--seed', String(kSeed), ...options],
             {cwd: dir}, () => {
               try {
                 resolve(parseLog(fs.readFileSync(log, 'latin1')));
               } catch (error) {
                 reject(error);
               } finally {
                 fs.rmSync(scratch, {recursive: true, force: true});
               }
             });
  });
}

function parseLog(text) {
  const result = {waits: [], final: null, console: '', errors: [], exit: null, end: null};
  for (const line of text.split('\n')) {
    const [kind, first, ...rest] = line.split(' ');
    if (kind === 'wait') result.waits.push({time: Number(first) / kUnitsPerSecond, hash: rest[0]});
    if (kind === 'console') {
      result.console += rest.join(' ').replace(/\\r/g, '\r').replace(/\\n/g, '\n').replace(/\\\\/g, '\\');
    }
    if (kind === 'error') result.errors.push([first, ...rest].join(' '));
    if (kind === 'final') result.final = first;
    if (kind === 'exit') result.exit = Number(first);
    if (kind === 'end') result.end = Number(first) / kUnitsPerSecond;
  }
  return result;
}

// The console's text as the page's console shows it: whole lines, no CR.
function consoleLines(text) {
  return text.replace(/\r/g, '').split('\n').filter((line, i, all) => line !== '' || i < all.length - 1);
}

// The picture the virtual machine's display held at `time` (virtual seconds):
// the last one a wait began with by then.
function pictureAt(log, time) {
  let hash = null;
  for (const wait of log.waits) {
    if (wait.time > time + 1e-9) break;
    hash = wait.hash;
  }
  return hash;
}

// When the virtual machine's display next changed after `time`.
function nextChange(log, time) {
  const next = log.waits.find((wait) => wait.time > time + 1e-9);
  return next ? next.time : Infinity;
}

// The hash of what `canvas` shows, as display-log hashes a picture (32-bit
// FNV-1a over R, G, B of each pixel, row by row), in hex. It runs where the
// canvas is (the page's worker for the show's canvas, which it drew there;
// the page for one of its own) and reads through a copy, so the canvas stays
// as it was made.
function canvasHash(canvas) {
  const copy = new OffscreenCanvas(canvas.width, canvas.height);
  const context = copy.getContext('2d', {willReadFrequently: true});
  context.drawImage(canvas, 0, 0);
  return pictureHash(context.getImageData(0, 0, copy.width, copy.height).data);
}
// The same of RGBA pixels.
function pictureHash(pixels) {
  let hash = 2166136261;
  for (let i = 0; i < pixels.length; i += 4) {
    hash = Math.imul(hash ^ pixels[i], 16777619);
    hash = Math.imul(hash ^ pixels[i + 1], 16777619);
    hash = Math.imul(hash ^ pixels[i + 2], 16777619);
  }
  return (hash >>> 0).toString(16).padStart(8, '0');
}
const kHashSource = `self.pictureHash = ${pictureHash.toString()}; self.canvasHash = ${canvasHash.toString()};`;
// Gives every document of `page` canvasHash and pictureHash.
async function addPictureHash(page) {
  await page.evaluateOnNewDocument(kHashSource);
  await page.evaluate(kHashSource);
}

// The worker that plays `page`'s show, with canvasHash and pictureHash.
async function showWorker(page) {
  if (!page.showWorker) {
    const worker = page.workers().find((candidate) => candidate.url().endsWith('/worker.js'));
    assert.ok(worker, 'the page has its show\'s worker');
    await worker.evaluate(kHashSource);
    page.showWorker = worker;
  }
  return page.showWorker;
}

// Runs `run(...args)` in `page`'s show's worker, where `Module` is the
// show's module and `demo` what the worker knows of the show (the picture
// on the canvas, which wait it is of), and gives what it returns.
async function inWorker(page, run, ...args) {
  return (await showWorker(page)).evaluate(run, ...args);
}

// Waits until `condition(arg)`, run in the show's worker, is true, and
// gives what it returned.
async function waitInWorker(page, condition, arg, {timeout = 30000, polling = 20} = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await inWorker(page, condition, arg);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms in the worker for ${condition}`);
    await sleep(polling);
  }
}

async function launch() {
  return puppeteer.launch({
    executablePath: process.env.DEMO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
}

// Opens the page at `url` and waits until its program has started. The page's
// console is collected in page.consoleMessages.
// Serves the page's site and starts a browser for `run(site, browser)`, and
// closes both however it ends.
async function withSiteAndBrowser(run) {
  const site = await serve(env('DEMO_WEB_SITE'));
  const browser = await launch();
  try {
    await run(site, browser);
  } finally {
    await browser.close();
    site.close();
  }
}

async function openShow(browser, url, {before} = {}) {
  const page = await browser.newPage();
  await addPictureHash(page);
  if (before) await before(page);
  page.consoleMessages = [];
  page.pageErrors = [];
  page.on('console', (message) => page.consoleMessages.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => page.pageErrors.push(error.message));
  await page.setViewport({width: kWidth, height: kHeight, deviceScaleFactor: 1});
  await page.goto(url);
  await page.waitForFunction(() => window.demo && window.demo.state !== 'loading',
                             {timeout: 60000});
  return page;
}

// The page's time since its program started, in seconds.
async function showClock(page) {
  return page.evaluate(() => (performance.now() - demo.startedAt) / 1000);
}

// Waits until the page's program has run `seconds` (or has ended).
async function waitForShowTime(page, seconds) {
  await page.waitForFunction((s) => demo.state !== 'playing' || performance.now() - demo.startedAt >= s * 1000,
                             {timeout: (seconds + kShowPatience) * 1000, polling: 50}, seconds);
}

async function waitForEnd(page) {
  await page.waitForFunction(() => demo.state === 'ended', {timeout: kShowPatience * 1000, polling: 200});
}

// What the canvas shows now: the hash of its RGB pixels, as display-log hashes
// a picture (32-bit FNV-1a over R, G, B of each pixel, row by row); the wait
// of the show's clock of that picture ({from, until} in time units) and its
// start in seconds; the page's time since the program started when it was
// read; whether the show had ended; and the seconds the read took the worker.
// All of it read at one moment of the worker's.
async function canvasPicture(page) {
  const startedAt = await page.evaluate(() => performance.timeOrigin + demo.startedAt);
  const picture = await inWorker(page, () => {
    const started = performance.now();
    const canvas = demo.canvas;
    const hash = canvasHash(canvas);
    return {
      at: performance.timeOrigin + performance.now(),
      shownAt: demo.shownAt,
      shown: demo.shown,
      state: Module._demo_ended() ? 'ended' : 'playing',
      width: canvas.width,
      height: canvas.height,
      hash,
      cost: (performance.now() - started) / 1000,
    };
  });
  const {at, ...rest} = picture;
  return {time: (at - startedAt) / 1000, ...rest};
}

// A 9-decimal instant, in seconds as the capture tool reads it, that falls
// within the wait (from, until] of the show's clock (time units, given as
// numbers): the capture's display at it is that wait's.
function instantWithin(from, until) {
  const perSecond = BigInt(kUnitsPerSecond);
  const scale = 10n ** 9n;
  const written = ((BigInt(from) + 1n) * scale + perSecond - 1n) / perSecond;
  assert.ok((written * perSecond) / scale <= BigInt(until), `no instant in (${from}, ${until}]`);
  return `${written / scale}.${(written % scale).toString().padStart(9, '0')}`;
}

// The capture tool's displays at `instants` (strings it reads) with the
// page tests' seed and `options`, as PNG files' bytes, base64.
function captureShots(instants, options = []) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'page-shots-'));
  const files = instants.map((_, i) => path.join(scratch, `${i}.png`));
  const shots = instants.flatMap((instant, i) => ['--shot', `${instant}:${files[i]}`]);
  return new Promise((resolve, reject) => {
    execFile(path.join(env('DEMO_BUILD_DIR'), 'demo-capture'),
             ['--quiet', '--seed', String(kSeed), ...options, ...shots],
             {cwd: env('DEMO_BUILD_DIR'), maxBuffer: 1 << 24}, (error, stdout, stderr) => {
               try {
                 if (error) throw new Error(`demo-capture: ${stderr}`);
                 resolve(files.map((file) => fs.readFileSync(file).toString('base64')));
               } catch (failure) {
                 reject(failure);
               } finally {
                 fs.rmSync(scratch, {recursive: true, force: true});
               }
             });
  });
}

// The display the program left on the virtual machine, as the monitor shows
// it: {width, height, rgb} (base64), for presentedHashes.
function finalPicture() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'final-picture-'));
  const file = path.join(scratch, 'final');
  return new Promise((resolve, reject) => {
    execFile(env('DEMO_DISPLAY_LOG'), ['--log', path.join(scratch, 'log'), '--seed', String(kSeed), '--final', file],
             {cwd: env('DEMO_BUILD_DIR')}, () => {
               try {
                 const bytes = fs.readFileSync(file);
                 const header = bytes.indexOf(10);
                 const [width, height] = bytes.subarray(0, header).toString().split(' ').map(Number);
                 resolve({width, height, rgb: bytes.subarray(header + 1).toString('base64')});
               } catch (error) {
                 reject(error);
               } finally {
                 fs.rmSync(scratch, {recursive: true, force: true});
               }
             });
  });
}

// The hashes (as canvasPicture's) of the capture's shots `pngs` (or of
// pictures from finalPicture) as the page presents them on a canvas of the
// page's canvas's size: decoded exactly, and scaled by the page's presenter
// (which a hand-worked test holds), in the page's worker.
async function presentedHashes(page, pngs) {
  return inWorker(page, async (pngs) => {
    const hashes = [];
    for (const png of pngs) {
      let pixels, bitmap;
      if (typeof png === 'string') {
        const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
        bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                         {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
        const decoded = new OffscreenCanvas(bitmap.width, bitmap.height);
        const decodedContext = decoded.getContext('2d', {willReadFrequently: true});
        decodedContext.drawImage(bitmap, 0, 0);
        pixels = decodedContext.getImageData(0, 0, bitmap.width, bitmap.height).data;
      } else {
        const rgb = Uint8Array.from(atob(png.rgb), (c) => c.charCodeAt(0));
        bitmap = png;
        pixels = new Uint8ClampedArray(png.width * png.height * 4);
        for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
          pixels.set([rgb[i], rgb[i + 1], rgb[i + 2], 255], j);
        }
      }
      const target = new OffscreenCanvas(demo.canvas.width, demo.canvas.height);
      makePresenter(target, demo.presenter, (...sizes) => Module._demo_whole_factor(...sizes))
        .put(pixels, bitmap.width, bitmap.height);
      hashes.push(canvasHash(target));
    }
    return hashes;
  }, pngs);
}

// Waits until the page shows the display of a wait that holds `instant`
// (time units) and the presenter has drawn it.
async function waitForPictureAt(page, instant, timeout = 30000) {
  await waitInWorker(page, (instant) => demo.shown && demo.shown.from < instant && instant <= demo.shown.until ||
                                        demo.shown && demo.shown.from === instant && instant === 0,
                     instant, {timeout});
  await settle(page);
}

// Makes `page`'s worker run the script `source` before its own: call before
// the page is opened. Puppeteer lets a new worker run its script only after
// the handlers of its creation have run (the worker waits for the debugger
// until then), and a script sent to it from there comes first.
async function beforeTheWorker(page, source) {
  page.on('workercreated', (worker) => {
    if (worker.url().endsWith('/worker.js')) worker.client.send('Runtime.evaluate', {expression: source});
  });
}

// Makes `page`'s worker call `after` (a function without arguments, run in
// the worker) after each picture it presents, once demo.shown says which
// wait it is of: call before the page is opened.
async function afterEachPicture(page, after) {
  await beforeTheWorker(page, `(${((after) => {
    if (!self.afterEachPicture) {
      self.afterEachPicture = [];
      let module;
      // The module's object is set by the worker and again by the module's
      // scripts: its picture handler is wrapped once.
      Object.defineProperty(self, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
          module = value;
          const picture = value && value.page && value.page.picture;
          if (!picture || picture.followed) return;
          value.page.picture = function(...args) {
            picture.apply(this, args);
            for (const call of self.afterEachPicture) call();
          };
          value.page.picture.followed = true;
        },
      });
    }
    self.afterEachPicture.push(after);
  }).toString()})(${after.toString()});`);
}

// Makes `page` keep a copy of the first picture it presents, with the wait it
// is of and the instant on view as it came, before anything can replace it:
// call before the page is opened; firstPicture then gives its hash as
// canvasPicture does.
async function keepFirstPicture(page) {
  await afterEachPicture(page, () => {
    if (self.firstPictureCopy) return;
    const copy = new OffscreenCanvas(demo.canvas.width, demo.canvas.height);
    copy.getContext('2d').drawImage(demo.canvas, 0, 0);
    self.firstPictureCopy = {copy, shown: {...demo.shown}, instant: Module._demo_shown_instant()};
  });
}

async function firstPicture(page) {
  await waitInWorker(page, () => self.firstPictureCopy !== undefined, null, {timeout: 60000, polling: 50});
  return inWorker(page, () => {
    const {copy, shown, instant} = self.firstPictureCopy;
    return {shown, instant, hash: canvasHash(copy)};
  });
}

// Waits for two animation frames of the worker (if the page has one), so
// that whatever the display holds now is on the canvas, and two of the
// page, so that the page shows it.
async function settle(page) {
  const twoFrames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  if (page.workers().length > 0) await inWorker(page, twoFrames);
  await page.evaluate(twoFrames);
}

module.exports = {
  kWidth, kHeight, kSeed, env, sleep, displayLog, consoleLines, pictureAt, nextChange, launch,
  withSiteAndBrowser, openShow, showClock, waitForShowTime, waitForEnd, canvasPicture, settle, instantWithin,
  captureShots, presentedHashes, waitForPictureAt, kUnitsPerSecond, afterEachPicture, keepFirstPicture,
  firstPicture, finalPicture, kRefreshPeriod, refreshAfter, inWorker, waitInWorker, showWorker, beforeTheWorker,
};
