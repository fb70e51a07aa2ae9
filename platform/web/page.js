// The page around the show: the canvas laid out, the worker that plays the
// show (worker.js) and what it tells the page, the keys, the hidden tab, and
// the errors a visitor can meet before the show starts. The page's thread
// does only this and the bar (bar.js): the show runs and draws in the
// worker, so the page answers at once also while the show replays. What the
// page knows of the show is kept in `window.demo`, for the page itself and
// for whoever looks.
'use strict';

// view is the player's as the worker told it last: the show's instant on
// view and the wait whose display is on the canvas ({from, until} in time
// units), paused, ended, the speed step, and while stepping the times with
// hundredths (stepTimes). length and scenes are the show's timeline as this
// run plays it (instants in units). unitsPerSecond is the machine's time
// unit, as the worker tells it when the show starts.
window.demo = {
  state: 'loading', startedAt: null, endedAt: null, exitCode: null, showLength: null, length: null,
  scenes: [], seed: null, runSeed: null, console: [], errors: [], notices: [], presenter: null,
  unitsPerSecond: null,
  view: {instant: 0, paused: false, ended: false, speedStep: 0, shown: null, stepTimes: null},
};

const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const noticeLine = document.getElementById('notice');
// ?presenter=webgl asks the worker for WebGL's presenter instead of the 2D
// canvas's.
const presenterKind = new URLSearchParams(location.search).get('presenter');

// The canvas fills the largest 4:3 rectangle of the window; its pixels are
// the screen's device pixels, so the picture is scaled once, by the
// presenter in the worker, and not again by the browser. Where the bar fits
// under that rectangle (a phone held upright), the picture is at the top and
// the bar under it; otherwise (sideways, a desktop's window, full screen)
// the picture is centred and the bar lies over its bottom. A bar whose
// controls would take two rows leaves out words.
const kControlsRowPx = 44;
const frame = document.getElementById('frame');
const dock = document.getElementById('dock');
const barElement = document.getElementById('bar');
const controls = document.getElementById('controls');
// The canvas's size in device pixels.
const canvasSize = {width: 0, height: 0};
function layOut() {
  const ratio = window.devicePixelRatio || 1;
  // The viewport's own size: a phone's layout viewport may be wider than its screen.
  const viewWidth = document.documentElement.clientWidth || window.innerWidth;
  const viewHeight = document.documentElement.clientHeight || window.innerHeight;
  const width = Math.floor(viewWidth * ratio);
  const height = Math.floor(viewHeight * ratio);
  let frameWidth = width, frameHeight = Math.floor(width * 3 / 4);
  if (frameHeight > height) { frameHeight = height; frameWidth = Math.floor(height * 4 / 3); }
  frameWidth = Math.max(frameWidth, 4);
  frameHeight = Math.max(frameHeight, 3);
  // The canvas belongs to the worker, which is told its size.
  if (canvasSize.width !== frameWidth || canvasSize.height !== frameHeight) {
    canvasSize.width = frameWidth;
    canvasSize.height = frameHeight;
    theShow.ask('size', canvasSize);
  }
  const pictureWidth = frameWidth / ratio, pictureHeight = frameHeight / ratio;
  const left = (viewWidth - pictureWidth) / 2;
  const body = document.body;
  const full = document.fullscreenElement !== null || body.classList.contains('filled');
  // The bar's height under the picture, measured with the bar laid out
  // there (also before the show starts, when it is not shown yet).
  const wasHidden = barElement.hidden;
  barElement.hidden = false;
  const fitWords = (width) => {
    dock.style.width = width + 'px';
    body.classList.remove('narrow');
    body.classList.toggle('narrow', controls.offsetHeight >= 2 * kControlsRowPx);
  };
  body.classList.remove('overlay');
  fitWords(viewWidth);
  const under = !full && viewHeight - pictureHeight >= barElement.offsetHeight;
  body.classList.toggle('overlay', !under);
  if (!under) fitWords(pictureWidth);
  barElement.hidden = wasHidden;
  const top = under ? 0 : (viewHeight - pictureHeight) / 2;
  for (const element of [canvas, frame]) {
    element.style.width = pictureWidth + 'px';
    element.style.height = pictureHeight + 'px';
    element.style.left = left + 'px';
    element.style.top = top + 'px';
  }
  if (under) {
    Object.assign(dock.style, {left: '0px', width: viewWidth + 'px', top: pictureHeight + 'px', bottom: ''});
  } else {
    Object.assign(dock.style, {left: left + 'px', width: pictureWidth + 'px', top: '',
                               bottom: viewHeight - top - pictureHeight + 'px'});
  }
  bar.update();
}
window.addEventListener('resize', layOut);
document.addEventListener('fullscreenchange', layOut);
// A change of the device pixel ratio (a window moved to another screen, a
// zoom) fires no resize: a media query on the ratio tells.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
    layOut();
    watchPixelRatio();
  }, {once: true});
}
watchPixelRatio();

// --- The show in its worker ----------------------------------------------------
// What the page's bar and keys ask of the show go to the worker as messages
// ({kind, ...}), once the show has started (the canvas's size also before).
let worker = null;
let viewAsked = 0;     // the last view asked for, by number
let viewAnswered = 0;  // the last one answered
const viewWaiting = [];
const theShow = {
  ask(kind, fields = {}) {
    const running = demo.state === 'playing' || demo.state === 'ended';
    if (worker && (running || kind === 'size')) worker.postMessage({kind, ...fields});
  },
  playPause: () => theShow.ask('playPause'),
  playAgain: () => theShow.ask('playAgain'),
  seekTo: (instant) => theShow.ask('seekTo', {instant}),
  // By `by` time units from the instant on view, as the worker finds it.
  seekBy: (by) => theShow.ask('seekBy', {by}),
  setSpeedStep: (step) => theShow.ask('speedStep', {step}),
  // Asks for the view, unless an answer is on its way: the bar asks at each
  // frame while it runs, and the answers come as fast as the worker gives them.
  askForView() {
    if (viewAnswered < viewAsked) return;
    theShow.ask('view', {number: ++viewAsked});
  },
  // The view as it is after now: the one the worker answers next.
  freshView() {
    return new Promise((resolve) => {
      viewWaiting.push({number: ++viewAsked, resolve});
      theShow.ask('view', {number: viewAsked});
    });
  },
};

// The viewer's display's texts of the tenths of a second of the show, from
// the module: the text of an instant is its tenth's, the tenths rounded down.
let instantTexts = ['0:00.0'];
function instantText(units) {
  if (!demo.unitsPerSecond) return instantTexts[0];
  const tenth = Math.floor(Math.max(0, units) / (demo.unitsPerSecond / 10));
  return instantTexts[Math.min(tenth, instantTexts.length - 1)];
}

// The show pauses while the tab is hidden and goes on from there when shown.
function holdWhileHidden() {
  theShow.ask('hold', {hidden: document.hidden});
}
document.addEventListener('visibilitychange', holdWhileHidden);

// --- Keys ---------------------------------------------------------------------
// Every key goes to the worker, where the module takes the viewer's keys as
// their commands and gives the show the others. The viewer's keys (the
// module names them as the show starts) and the break never do what the
// browser would do with them: Space never clicks a focused button, Ctrl+C
// copies nothing. The bar takes its own keys before this (bar.js).
let viewerKeys = new Set();
const modifiersOf = (event) => (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                               (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
// Ctrl+C and Ctrl+Break make a break pending, as at a PC's console. Browsers
// name Ctrl+Break's key "Cancel" or its place "Pause".
const isBreak = (event) => event.ctrlKey && (event.code === 'KeyC' || event.code === 'Pause' || event.key === 'Cancel');
function onKey(event) {
  const press = event.type === 'keydown';
  const modifiers = modifiersOf(event);
  theShow.ask('key', {press, key: event.key, code: event.code, modifiers});
  const breaks = press && isBreak(event);
  if (breaks) theShow.ask('break');
  if (breaks || viewerKeys.has(modifiers + ' ' + event.key)) event.preventDefault();
}
window.addEventListener('keydown', onKey, true);
window.addEventListener('keyup', onKey, true);

// --- Notices and failures -------------------------------------------------------
// A notice about the page's address or a link: one line over the top of the
// picture that fades after a while, and stays while the pointer is on it
// (a link to copy by hand).
const kNoticeMs = 6000;
const kNoticeFadeMs = 1000;
function showNotice(line) {
  demo.notices.push(line);
  const item = document.createElement('div');
  item.textContent = line;
  noticeLine.appendChild(item);
  let timer = null;
  const fade = () => {
    item.classList.add('fading');
    timer = setTimeout(() => item.remove(), kNoticeFadeMs);
  };
  const keep = () => {
    clearTimeout(timer);
    item.classList.remove('fading');
  };
  item.addEventListener('pointerenter', keep);
  item.addEventListener('pointerleave', () => { timer = setTimeout(fade, kNoticeMs); });
  timer = setTimeout(fade, kNoticeMs);
}

// What went wrong before the show could start, in one plain line that names
// what is missing; the bar never shows over a show that did not start.
function cannotPlay(line) {
  if (demo.state !== 'loading') return;
  demo.state = 'failed';
  statusLine.textContent = line;
}
window.addEventListener('error', (event) => {
  cannotPlay('The page could not start the show: ' + String(event.message || event.error || 'an error'));
});

// --- What the worker tells -------------------------------------------------------
const kTold = {
  cannotPlay({line}) { cannotPlay(line); },
  started({seed, viewerKeys: keys, presenter, unitsPerSecond, view}) {
    demo.unitsPerSecond = unitsPerSecond;
    demo.state = 'playing';
    demo.startedAt = performance.now();
    demo.runSeed = seed;
    demo.presenter = presenter;
    demo.view = view;
    viewerKeys = new Set(keys);
    holdWhileHidden();
    bar.started();
    layOut();
  },
  console({line}) { demo.console.push(line); },
  notice({line}) { showNotice(line); },
  fixedSeed({seed}) { demo.seed = seed; },
  timeline({length, scenes, texts}) {
    demo.length = length;
    demo.scenes = scenes.split('\n').filter((line) => line).map((line) => {
      const [name, time] = line.split(' ');
      return {name, time: Number(time)};
    });
    instantTexts = texts;
    bar.timelineChanged();
  },
  view({view, number}) {
    demo.view = view;
    if (number) {
      viewAnswered = Math.max(viewAnswered, number);
      while (viewWaiting.length && viewWaiting[0].number <= number) viewWaiting.shift().resolve(view);
    }
    if (demo.state === 'ended' && !view.ended) {
      demo.state = 'playing';
      statusLine.textContent = demo.errors.join('\n');
    }
    bar.update();
  },
  error({line}) {
    demo.errors.push(line);
    statusLine.textContent = demo.errors.join('\n');
  },
  ended({code, end, view}) {
    demo.endedAt = performance.now();
    demo.showLength = end / demo.unitsPerSecond;
    demo.exitCode = code;
    demo.state = 'ended';
    demo.view = view;
    const ending = 'The show has ended with exit code ' + code + '.';
    statusLine.textContent = demo.errors.length ? demo.errors.join('\n') + '\n' + ending : ending;
    bar.update();
  },
  aborted({what}) {
    if (demo.state === 'loading') {
      cannotPlay('The page could not start the show: ' + what);
    } else {
      demo.state = 'failed';
      barElement.hidden = true;
      statusLine.textContent = 'The show stopped: ' + what;
    }
  },
};

// The worker is started with the canvas handed over, in a browser that has
// what it needs.
layOut();
if (typeof WebAssembly !== 'object') {
  cannotPlay('This browser cannot run WebAssembly, which the show needs.');
} else if (typeof Worker !== 'function' || !canvas.transferControlToOffscreen) {
  cannotPlay('This browser cannot draw from a worker (OffscreenCanvas), which the show needs.');
} else {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => kTold[event.data.kind](event.data);
  // A worker whose script never came, or an error it did not catch.
  worker.onerror = (event) => {
    event.preventDefault();
    cannotPlay(event.message ? 'The page could not start the show: ' + event.message
                             : 'The show\'s worker (worker.js) could not be loaded.');
  };
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({kind: 'start', canvas: offscreen, presenterKind, width: canvasSize.width,
                      height: canvasSize.height, address: {search: location.search, hash: location.hash}},
                     [offscreen]);
}
