// What a visitor sees when the page cannot start the show: the pictures'
// data file missing, or a browser without WebAssembly. One plain line.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

async function failedLine(page) {
  await page.waitForFunction(() => window.demo && demo.state === 'failed', {timeout: 60000});
  return page.evaluate(() => document.getElementById('status').textContent);
}

test('without its data file or WebAssembly the page says what failed in one line', async () => {
  // The site less demo.data.
  const site = show.env('DEMO_WEB_SITE');
  const withoutData = fs.mkdtempSync(path.join(os.tmpdir(), 'site-without-data-'));
  for (const name of fs.readdirSync(site).filter((name) => name !== 'demo.data')) {
    fs.copyFileSync(path.join(site, name), path.join(withoutData, name));
  }
  const server = await serve(withoutData);
  const browser = await show.launch();
  try {
    const page = await browser.newPage();
    await page.goto(`${server.url}/`);
    const line = await failedLine(page);
    assert.match(line, /^The pictures \(demo\.data\) could not be loaded: /);
    assert.ok(!line.includes('\n'), line);

    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await bare.goto(`${server.url}/`);
    assert.equal(await failedLine(bare), 'This browser cannot run WebAssembly, which the show needs.');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(withoutData, {recursive: true, force: true});
  }
});
