// The whole show on the page, in real time, against the virtual machine: the
// picture at intervals, the console, the exit code, the length; and the
// page's cost and size, which it writes to DEMO_WEB_MEASUREMENTS.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');
const {serve} = require('./lib/static_server');
const show = require('./lib/show_page');

// The page's clock starts a moment after the show's.
const kLead = 0.05;
const kSampleEvery = 2000;  // ms between looks at the canvas
const kOpenerAt = 12;       // s
const kTransferBudget = 1000000;  // bytes

test('the page plays the whole show as the virtual machine does, in real time', async () => {
  const expected = show.displayLog(['--scaled', `${show.kWidth}x${show.kHeight}`]);
  const site = await serve(show.env('DEMO_WEB_SITE'));
  const browser = await show.launch();
  try {
    const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
    const before = await page.metrics();
    const samples = [];
    await show.waitForShowTime(page, kOpenerAt);
    const opener = await show.canvasPicture(page);
    while ((await page.evaluate(() => demo.state)) === 'playing') {
      samples.push(await show.canvasPicture(page));
      await show.sleep(kSampleEvery);
    }
    await show.waitForEnd(page);
    const after = await page.metrics();
    await show.settle(page);
    const last = await show.canvasPicture(page);
    const state = await page.evaluate(() => ({
      exitCode: demo.exitCode,
      console: demo.console,
      errors: demo.errors,
      length: (demo.endedAt - demo.startedAt) / 1000,
      showLength: demo.showLength,
      status: document.getElementById('status').textContent,
      playAgain: !document.getElementById('again').hidden,
      transfer: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
                    .reduce((sum, entry) => sum + entry.transferSize, 0),
    }));
    const log = await expected;

    // What the page costs, measured over the show.
    // The test's own reads of the canvas are not the page's work.
    const reading = samples.reduce((sum, sample) => sum + sample.cost, 0);
    const wall = after.Timestamp - before.Timestamp;
    const measurements = {
      mainThreadBusyShare: (after.TaskDuration - before.TaskDuration - reading) / wall,
      canvasReadsShare: reading / wall,
      wallLength: state.length,
      virtualLength: log.end,
      wallOverVirtual: state.length / log.end - 1,
      // How long after the virtual machine's display had moved on the page
      // still showed a picture, at worst: how far the page fell behind.
      largestLag: Math.max(0, ...samples.map((sample) => sample.time - show.nextChange(log, sample.shownAt))),
      transferBytes: state.transfer,
      canvasLooks: samples.length,
    };
    console.log(JSON.stringify(measurements, null, 2));
    if (process.env.DEMO_WEB_MEASUREMENTS) {
      fs.writeFileSync(process.env.DEMO_WEB_MEASUREMENTS, JSON.stringify(measurements, null, 2) + '\n');
    }

    // The end: exit code 0, the closing line, the text screen as the program left it.
    assert.equal(log.exit, 0);
    assert.equal(state.exitCode, 0);
    assert.deepEqual(state.errors, []);
    assert.deepEqual(state.console, show.consoleLines(log.console));
    assert.equal(state.console.at(-1), 'Thanks for watching.');
    assert.deepEqual(page.consoleMessages.filter((m) => m.type === 'log').map((m) => m.text), state.console);
    assert.deepEqual(page.consoleMessages.filter((m) => m.type !== 'log'), []);
    assert.deepEqual(page.pageErrors, []);
    assert.ok(state.playAgain, 'the page offers to play again');
    assert.equal(last.hash, log.final, 'the final text screen');

    // The opener at 12 s, then every picture looked at.
    assert.equal(opener.width, show.kWidth);
    assert.equal(opener.height, show.kHeight);
    assert.equal(opener.hash, show.pictureAt(log, kOpenerAt), 'the opener at 12 s');
    assert.equal(opener.hash, show.pictureAt(log, opener.shownAt));
    assert.ok(samples.length >= 60, `${samples.length} looks at the canvas`);
    // Each picture is the virtual machine's at the instant of the show's clock
    // that the page gives for it, and that clock keeps up with the page's.
    const mismatches = samples.filter((sample) => sample.hash !== show.pictureAt(log, sample.shownAt));
    assert.deepEqual(mismatches, [], 'pictures other than the virtual machine\'s at their instant');
    // A picture is never shown before its time.
    assert.deepEqual(samples.filter((sample) => sample.shownAt > sample.time + kLead), [],
                     'pictures shown ahead of the page\'s clock');

    assert.ok(state.transfer > 0 && state.transfer <= kTransferBudget, `${state.transfer} bytes transferred`);
    // The show's clock ends where the virtual machine's does, and the page's
    // clock is never behind it.
    assert.equal(state.showLength, log.end);
    assert.ok(state.length >= state.showLength - kLead, `page ${state.length} s, show ${state.showLength} s`);
  } finally {
    await browser.close();
    site.close();
  }
});
