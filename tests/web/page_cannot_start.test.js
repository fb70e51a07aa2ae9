// What a visitor sees when the page cannot start the show: one plain line
// that names what is missing (the program, the pictures, either cut short,
// a loader, the worker or its presenter, WebAssembly itself, a canvas a
// worker can draw), and no bar over a show that never started; with
// JavaScript off, a line that says the page needs it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

// A copy of the site with `change(dir)` made to it, served.
async function serveChangedSite(change) {
  const site = show.env('DEMO_WEB_SITE');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'changed-site-'));
  for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(dir, name));
  change(dir);
  const server = await serve(dir);
  return {url: server.url, close: () => { server.close(); fs.rmSync(dir, {recursive: true, force: true}); }};
}
const remove = (name) => (dir) => fs.rmSync(path.join(dir, name));
const cutShort = (name) => (dir) => {
  const file = path.join(dir, name);
  fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));
};

// The page's one line once it has given up, and whether a pointer moved
// over it brings up a bar.
async function failure(page) {
  await page.waitForFunction(() => window.demo && demo.state === 'failed', {timeout: 60000});
  await page.mouse.move(100, 100);
  await page.mouse.move(300, 300, {steps: 5});
  await page.touchscreen.tap(320, 240).catch(() => {});
  await show.settle(page);
  return page.evaluate(() => {
    const bar = document.getElementById('bar');
    const box = bar.getBoundingClientRect();
    return {line: document.getElementById('status').textContent,
            barShown: box.width > 0 && box.height > 0 && getComputedStyle(bar).opacity !== '0'};
  });
}

test('each way the page cannot start says what is missing in one line, with no bar', async () => {
  // [what is wrong, the site's change, what the line says]
  const cases = [
    ['no demo.wasm', remove('demo.wasm'), /^The show's program \(demo\.wasm\) could not be loaded: 404 Not Found\.$/],
    ['demo.wasm cut short', cutShort('demo.wasm'), /^The show's program \(demo\.wasm\) is damaged or cut short\.$/],
    ['no demo.data', remove('demo.data'), /^The pictures \(demo\.data\) could not be loaded: 404 Not Found\.$/],
    ['demo.data cut short', cutShort('demo.data'), /^The pictures \(demo\.data\) are cut short: [0-9]+ of [0-9]+ bytes came\.$/],
    ['no demo.js', remove('demo.js'), /^The show's loader \(demo\.js\) could not be loaded\.$/],
    ['no demo-data.js', remove('demo-data.js'), /^The pictures' loader \(demo-data\.js\) could not be loaded\.$/],
    ['no worker.js', remove('worker.js'), /^The show's worker \(worker\.js\) could not be loaded\.$/],
    ['no presenter.js', remove('presenter.js'), /^The show's presenter \(presenter\.js\) could not be loaded\.$/],
  ];
  const browser = await show.launch();
  try {
    for (const [what, change, says] of cases) {
      const site = await serveChangedSite(change);
      try {
        const page = await browser.newPage();
        await page.goto(`${site.url}/`);
        const seen = await failure(page);
        assert.match(seen.line, says, what);
        assert.equal(seen.barShown, false, `${what}: a bar over a show that never started`);
        await page.close();
      } finally {
        site.close();
      }
    }
  } finally {
    await browser.close();
  }
});

test('without WebAssembly, a canvas a worker draws, or JavaScript the page says what it needs', () => show.withSiteAndBrowser(async (site, browser) => {
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await bare.goto(`${site.url}/`);
  const seen = await failure(bare);
  assert.equal(seen.line, 'This browser cannot run WebAssembly, which the show needs.');
  assert.equal(seen.barShown, false);

  const older = await browser.newPage();
  await older.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
  await older.goto(`${site.url}/`);
  const olderSeen = await failure(older);
  assert.equal(olderSeen.line, 'This browser cannot draw from a worker (OffscreenCanvas), which the show needs.');
  assert.equal(olderSeen.barShown, false);

  const withoutScripts = await browser.newPage();
  await withoutScripts.setJavaScriptEnabled(false);
  await withoutScripts.goto(`${site.url}/`);
  const text = await withoutScripts.evaluate(() => document.body.innerText);
  assert.match(text, /needs JavaScript/, JSON.stringify(text));
}));
