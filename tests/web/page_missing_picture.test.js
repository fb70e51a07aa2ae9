// A page whose data lacks a picture ends with the runtime error that the
// virtual machine gives for the same missing file: the same line and code.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

const kMissing = 'opener.pcx';

test('a missing picture ends the page with its runtime error and code', async () => {
  // The virtual machine in a folder whose gfxdata/ lacks the same picture.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'missing-picture-'));
  const pictures = path.join(show.env('DEMO_BUILD_DIR'), 'gfxdata');
  fs.mkdirSync(path.join(dir, 'gfxdata'));
  for (const name of fs.readdirSync(pictures).filter((name) => name !== kMissing)) {
    fs.copyFileSync(path.join(pictures, name), path.join(dir, 'gfxdata', name));
  }
  const expected = await show.displayLog([], dir);
  fs.rmSync(dir, {recursive: true, force: true});
  assert.equal(expected.errors.length, 1);
  assert.notEqual(expected.exit, 0);

  const site = await serve(show.env('DEMO_WEB_SITE'), {'/without-opener': show.env('DEMO_WEB_WITHOUT_OPENER')});
  const browser = await show.launch();
  try {
    const page = await show.openShow(browser, `${site.url}/without-opener/`);
    await show.waitForEnd(page);
    const state = await page.evaluate(() => ({
      exitCode: demo.exitCode,
      errors: demo.errors,
      console: demo.console,
      status: document.getElementById('status').textContent,
    }));
    assert.equal(state.exitCode, expected.exit);
    assert.deepEqual(state.errors, expected.errors);
    assert.deepEqual(state.console, show.consoleLines(expected.console));
    assert.ok(state.status.includes(expected.errors[0]), state.status);
    assert.ok(state.status.includes(`exit code ${expected.exit}`), state.status);
    const consoleErrors = page.consoleMessages.filter((m) => m.type === 'error').map((m) => m.text);
    assert.deepEqual(consoleErrors, expected.errors);

    // "Play again" plays the show again in the same page, not a reload: it
    // ends the same way, and the console's lines are not given twice.
    await page.evaluate(() => { window.sameDocument = true; });
    const firstEnd = await page.evaluate(() => demo.endedAt);
    await page.mouse.move(100, 100);
    await page.click('#again');
    await page.waitForFunction((first) => demo.endedAt > first, {timeout: 60000}, firstEnd);
    const again = await page.evaluate(() => ({same: window.sameDocument, exitCode: demo.exitCode,
                                              console: demo.console, errors: demo.errors}));
    assert.equal(again.same, true, 'the same document');
    assert.equal(again.exitCode, expected.exit);
    assert.deepEqual(again.console, state.console);
    assert.deepEqual(again.errors, [...expected.errors, ...expected.errors], 'the error comes again');
  } finally {
    await browser.close();
    site.close();
  }
});
