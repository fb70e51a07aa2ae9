// The show's side of the page, in a worker of its own, so that the page's
// thread only lays the page out, draws the bar and takes input, and answers
// at once also while the show replays. The worker loads the module
// (demo.js, demo.wasm) and its pictures (demo.data), draws the show's
// pictures on the canvas the page handed over (an OffscreenCanvas) with the
// presenter, passes what the page's events ask for on to the module, and
// tells the page what the module tells it. What the worker knows of the show
// is kept in `self.demo`, for the worker itself and for whoever looks.
'use strict';

// The machine's exact time unit, as the module counts the show's instants.
const unitsPerSecond = () => Module._demo_units_per_second();

// shown is the wait of the show's clock whose display is on the canvas,
// [from, until] in time units, and shownAt its start in seconds; pictures
// counts the pictures presented.
self.demo = {shown: null, shownAt: null, pictures: 0, presenter: null, length: null, running: false, canvas: null};

// A browser whose workers have no animation frames (older ones) gets them
// from a timer at about a display's rate.
const kFallbackFrameMs = 1000 / 60;
if (typeof self.requestAnimationFrame !== 'function') {
  self.requestAnimationFrame = (callback) => setTimeout(() => callback(performance.now()), kFallbackFrameMs);
}

let canvas = null;
let presenter = null;
let failed = false;

const tell = (message, transfer) => postMessage(message, transfer || []);

// The viewer's times as the module writes them, with `decimals` digits of
// the seconds; the page's texts of the tenths have one.
const kTenthsDecimals = 1;
const instantText = (instant, decimals) => UTF8ToString(Module._demo_instant_text(instant, decimals));

// What the bar shows: the player's view with the picture presented last.
// While the viewer steps, the bar's times have more decimals than the
// page's texts of the tenths (so that each step shows another time): then
// stepTimes holds the instant's and the length's texts.
function view() {
  const instant = Module._demo_shown_instant();
  const decimals = Module._demo_time_decimals();
  return {
    instant,
    paused: Module._demo_paused() !== 0,
    ended: Module._demo_ended() !== 0,
    speedStep: Module._demo_speed_step(),
    shown: demo.shown,
    stepTimes: decimals === kTenthsDecimals || demo.length === null ? null
      : {instant: instantText(instant, decimals), length: instantText(demo.length, decimals)},
  };
}

// The viewer's display's text of every tenth of a second up to `length`:
// the page writes the times of its bar from them.
function instantTexts(length) {
  const texts = [];
  const unitsPerTenth = unitsPerSecond() / 10;
  for (let tenth = 0; tenth * unitsPerTenth <= length; ++tenth) {
    texts.push(instantText(tenth * unitsPerTenth, kTenthsDecimals));
  }
  return texts;
}

// What went wrong before the show could start, in one plain line that names
// what is missing; nothing more is loaded after it.
function cannotPlay(line) {
  if (failed || demo.running) return;
  failed = true;
  tell({kind: 'cannotPlay', line});
}

var Module = {
  page: {
    started() {
      demo.running = true;
      const keys = UTF8ToString(Module._demo_viewer_keys()).split('\n').filter((line) => line);
      tell({kind: 'started', seed: Module._demo_seed(), viewerKeys: keys, presenter: demo.presenter,
            unitsPerSecond: unitsPerSecond(), view: view()});
    },
    console(line) { tell({kind: 'console', line}); },
    notice(line) { tell({kind: 'notice', line}); },
    fixedSeed(seed) { tell({kind: 'fixedSeed', seed}); },
    timeline(length, scenes) {
      demo.length = length;
      tell({kind: 'timeline', length, scenes, texts: instantTexts(length)});
    },
    picture(pixels, width, height, from, until) {
      presenter.put(pixels, width, height);
      demo.shown = {from, until};
      demo.shownAt = from / unitsPerSecond();
      demo.pictures += 1;
    },
    playerChanged() { tell({kind: 'view', view: view()}); },
    error(line) { tell({kind: 'error', line}); },
    ended(code, end) { tell({kind: 'ended', code, end, view: view()}); },
  },
  printErr(text) { console.error(text); },
  onAbort(what) { tell({kind: 'aborted', what: String(what), started: demo.running}); },
};

// The bytes of the site's file `name`, or a line that says why there are
// none: `what` names the file for a visitor.
async function fetchFile(name, what) {
  let response;
  try {
    response = await fetch(name);
  } catch (error) {
    throw new Error(`${what} (${name}) could not be loaded: the server did not answer.`);
  }
  if (!response.ok) {
    const reason = `${response.status} ${response.statusText}`.trim();
    throw new Error(`${what} (${name}) could not be loaded: ${reason}.`);
  }
  try {
    return await response.arrayBuffer();
  } catch (error) {
    throw new Error(`${what} (${name}) was cut short on its way.`);
  }
}

// Runs the site's script `name`; false when it could not be had.
function loadScript(name, what) {
  if (failed) return false;
  try {
    importScripts(name);
  } catch (error) {
    if (error.name !== 'NetworkError') throw error;
    cannotPlay(`${what} (${name}) could not be loaded.`);
    return false;
  }
  return true;
}

// The program and the pictures are fetched here, both at once, so that a
// missing or short file is named: the module is given the program's bytes
// (instantiateWasm), the pictures' loader their data (getPreloadedPackage),
// which it checks against the size it was packed with.
function load() {
  const kProgram = 'The show\'s program';
  const kPictures = 'The pictures';
  const program = fetchFile('demo.wasm', kProgram);
  const pictures = fetchFile('demo.data', kPictures);
  program.catch((error) => cannotPlay(error.message));
  Module.instantiateWasm = (imports, receive) => {
    program.then((bytes) => WebAssembly.instantiate(bytes, imports).catch(() => {
      throw new Error(`${kProgram} (demo.wasm) is damaged or cut short.`);
    })).then((result) => receive(result.instance, result.module), (error) => cannotPlay(error.message));
    return {};
  };
  pictures.then((data) => {
    Module.getPreloadedPackage = (name, size) => {
      if (data.byteLength < size) {
        cannotPlay(`${kPictures} (demo.data) are cut short: ${data.byteLength} of ${size} bytes came.`);
      } else if (data.byteLength > size) {
        cannotPlay(`${kPictures} (demo.data) are not this page's: ${data.byteLength} bytes, not ${size}.`);
      }
      return data;
    };
    if (loadScript('demo-data.js', 'The pictures\' loader')) loadScript('demo.js', 'The show\'s loader');
  }, (error) => cannotPlay(error.message));
}

// What the page asks for. Until the show has started only the first two
// mean anything.
const kRequests = {
  // The canvas, how to present, and the page's address, which the module
  // reads its ?t= and ?seed= from.
  start({canvas: offscreen, presenterKind, address, width, height}) {
    if (!loadScript('presenter.js', 'The show\'s presenter')) return;
    canvas = demo.canvas = offscreen;
    canvas.width = width;
    canvas.height = height;
    Module.address = address;
    presenter = makePresenter(canvas, presenterKind, (...sizes) => Module._demo_whole_factor(...sizes));
    demo.presenter = presenter.kind;
    load();
  },
  // The canvas's size in device pixels: a canvas given a new size is blank,
  // so the presenter draws the picture again.
  size({width, height}) {
    if (!canvas || canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    presenter.draw();
  },
  key({press, key, code, modifiers}) {
    Module.ccall('demo_key', null, ['number', 'string', 'string', 'number'], [press ? 1 : 0, key, code, modifiers]);
  },
  break() { Module._demo_break(); },
  playPause() { Module._demo_play_pause(); },
  // To the start, playing.
  playAgain() {
    Module._demo_seek_to(0);
    if (Module._demo_paused()) Module._demo_play_pause();
  },
  seekTo({instant}) { Module._demo_seek_to(instant); },
  // By `by` time units from the instant on view, within the show.
  seekBy({by}) {
    Module._demo_seek_to(Math.round(Math.min(demo.length, Math.max(0, Module._demo_shown_instant() + by))));
  },
  speedStep({step}) { Module._demo_set_speed_step(step); },
  hold({hidden}) { Module._demo_hold(hidden ? 1 : 0); },
  // The view, for the bar while it runs (each frame) and for a link.
  view({number}) { tell({kind: 'view', view: view(), number}); },
};
self.onmessage = (event) => {
  const request = event.data;
  if (request.kind === 'start' || request.kind === 'size' || demo.running) kRequests[request.kind](request);
};
