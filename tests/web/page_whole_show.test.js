// The whole show on the page, in real time, against the capture: the picture
// at intervals, each exactly the capture's display at an instant of the wait
// it is of, as the page presents it; the console, the exit code, the length;
// and the page's cost (its main thread, and every process of the browser)
// and size, which it writes to DEMO_WEB_MEASUREMENTS.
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

// The processor time (s) of every process of the browser: its own and its
// children's (the GPU, the renderers, the utilities), from /proc.
function browserProcessorSeconds(rootPid, seen) {
  const ticks = 100;  // USER_HZ, as /proc counts
  const parents = new Map();
  for (const name of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), {parent: Number(fields[1]), time: (Number(fields[11]) + Number(fields[12])) / ticks});
    } catch (error) {
      // A process that ended meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ? parents.get(at).parent : 0) if (at === rootPid) return true;
    return false;
  };
  // A process that ended keeps the time it was last seen with.
  for (const [pid, {time}] of parents) if (inTree(pid)) seen.set(pid, time);
  return [...seen.values()].reduce((sum, time) => sum + time, 0);
}

test('the page plays the whole show as the virtual machine does, in real time', async () => {
  const expected = show.displayLog([]);
  const site = await serve(show.env('DEMO_WEB_SITE'));
  const browser = await show.launch();
  try {
    const page = await show.openShow(browser, `${site.url}/?seed=${show.kSeed}`);
    const before = await page.metrics();
    const processes = new Map();
    const browserPid = browser.process().pid;
    const processorBefore = browserProcessorSeconds(browserPid, new Map());
    const samples = [];
    await show.waitForShowTime(page, kOpenerAt);
    const opener = await show.canvasPicture(page);
    while ((await page.evaluate(() => demo.state)) === 'playing') {
      const sample = await show.canvasPicture(page);
      // A look after the end shows the end's instant, which no wait holds.
      if (sample.state === 'playing') samples.push(sample);
      browserProcessorSeconds(browserPid, processes);
      await show.sleep(kSampleEvery);
    }
    await show.waitForEnd(page);
    const after = await page.metrics();
    const processorAfter = browserProcessorSeconds(browserPid, processes);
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
    // The worker fetches the show's files itself.
    state.transfer += await show.inWorker(page, () => performance.getEntriesByType('resource')
      .reduce((sum, entry) => sum + entry.transferSize, 0));
    const log = await expected;

    // What the page costs, measured over the show. The test reads the canvas
    // in the page's worker, where the show runs, not on the page's thread.
    const reading = samples.reduce((sum, sample) => sum + sample.cost, 0);
    const wall = after.Timestamp - before.Timestamp;
    const measurements = {
      mainThreadBusyShare: (after.TaskDuration - before.TaskDuration) / wall,
      // Every process of the browser, the test's reads of the canvas included.
      browserProcessorSeconds: processorAfter - processorBefore,
      browserProcessorShare: (processorAfter - processorBefore) / wall,
      canvasReadsShare: reading / wall,
      wallLength: state.length,
      virtualLength: log.end,
      wallOverVirtual: state.length / log.end - 1,
      // How long after the virtual machine's display had moved on the page
      // still showed a picture, at worst: how far the page fell behind.
      largestLag: Math.max(0, ...samples.map((sample) => sample.time - show.nextChange(log, sample.shown.until / show.kUnitsPerSecond))),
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

    // The opener at 12 s, every picture looked at, and the text screen the
    // program left, each the capture's display at an instant of its wait.
    assert.equal(opener.width, show.kWidth);
    assert.equal(opener.height, show.kHeight);
    assert.ok(samples.length >= 60, `${samples.length} looks at the canvas`);
    const looks = [opener, ...samples];
    const shots = await show.captureShots([String(kOpenerAt), ...looks.map((look) => show.instantWithin(look.shown.from, look.shown.until))]);
    shots.push(await show.finalPicture());
    const presented = await show.presentedHashes(page, shots);
    assert.equal(opener.hash, presented[0], 'the opener at 12 s');
    const mismatches = looks.filter((look, i) => look.hash !== presented[i + 1]);
    assert.deepEqual(mismatches, [], 'pictures other than the capture\'s display in their wait');
    assert.equal(last.hash, presented.at(-1), 'the final text screen');
    // A picture is never shown before its time.
    assert.deepEqual(samples.filter((sample) => sample.shown.from / show.kUnitsPerSecond > sample.time + kLead), [],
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
