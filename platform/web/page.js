// The page around the show: the canvas laid out, what the module tells the
// page (Module.page), the hidden tab, and the errors a visitor can meet
// before the show starts. What the page knows of the show is kept in
// `window.demo`, for the page itself and for whoever looks.
'use strict';

// The machine's exact time unit: 1 / (1007000 * 596591) s.
const kUnitsPerSecond = 1007000 * 596591;

// shown is the wait of the show's clock whose display is on the canvas,
// [from, until] in time units, and shownAt its start in seconds; length and
// scenes are the show's timeline as this run plays it (instants in units).
window.demo = {
  state: 'loading', startedAt: null, endedAt: null, exitCode: null, shownAt: null,
  shown: null, showLength: null, length: null, scenes: [], seed: null, console: [],
  errors: [], notices: [], pictures: 0, presenter: null,
};

const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const noticeLine = document.getElementById('notice');
// ?presenter=webgl asks for WebGL's presenter instead of the 2D canvas's. It
// draws only once the module has handed it a picture, so the module is there
// to say by which whole factor.
const presenter = makePresenter(canvas, new URLSearchParams(location.search).get('presenter'),
                                (...sizes) => Module._demo_whole_factor(...sizes));

// The canvas fills the largest 4:3 rectangle of the window, centred; its
// pixels are the screen's device pixels, so the picture is scaled once, by
// the presenter, and not again by the browser.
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
  // A canvas given a new size is blank: the presenter draws it again.
  if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
    canvas.width = frameWidth;
    canvas.height = frameHeight;
    presenter.draw();
  }
  const left = (viewWidth - frameWidth / ratio) / 2;
  const top = (viewHeight - frameHeight / ratio) / 2;
  for (const element of [canvas, document.getElementById('frame')]) {
    element.style.width = frameWidth / ratio + 'px';
    element.style.height = frameHeight / ratio + 'px';
    element.style.left = left + 'px';
    element.style.top = top + 'px';
  }
}
window.addEventListener('resize', layOut);
// A change of the device pixel ratio (a window moved to another screen, a
// zoom) fires no resize: a media query on the ratio tells.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
    layOut();
    watchPixelRatio();
  }, {once: true});
}
watchPixelRatio();
layOut();
demo.presenter = presenter.kind;

// The show pauses while the tab is hidden and goes on from there when shown.
function holdWhileHidden() {
  if (demo.state === 'playing' || demo.state === 'ended') Module._demo_hold(document.hidden ? 1 : 0);
}
document.addEventListener('visibilitychange', holdWhileHidden);

function showNotice(line) {
  demo.notices.push(line);
  noticeLine.textContent = demo.notices.join('\n');
}

// What went wrong before the show could start, in one plain line.
function cannotPlay(line) {
  if (demo.state !== 'loading') return;
  demo.state = 'failed';
  statusLine.textContent = line;
}
window.addEventListener('error', (event) => {
  const what = String(event.message || event.error || 'an error');
  if (/demo\.data|NetworkError/.test(what)) {
    cannotPlay('The pictures (demo.data) could not be loaded: ' + what.replace(/^Uncaught (Error: )?/, ''));
  } else {
    cannotPlay('The page could not start the show: ' + what);
  }
});

var Module = {
  canvas: canvas,
  page: {
    started() {
      demo.state = 'playing';
      demo.startedAt = performance.now();
      holdWhileHidden();
      bar.update();
    },
    console(line) { demo.console.push(line); },
    notice: showNotice,
    fixedSeed(seed) { demo.seed = seed; },
    timeline(length, scenes) {
      demo.length = length;
      demo.scenes = scenes.split('\n').filter((line) => line).map((line) => {
        const [name, time] = line.split(' ');
        return {name, time: Number(time)};
      });
      bar.timelineChanged();
    },
    picture(pixels, width, height, from, until) {
      presenter.put(pixels, width, height);
      demo.shown = {from, until};
      demo.shownAt = from / kUnitsPerSecond;
      demo.pictures += 1;
    },
    playerChanged() {
      if (demo.state === 'ended' && !Module._demo_ended()) {
        demo.state = 'playing';
        statusLine.textContent = demo.errors.join('\n');
      }
      bar.update();
    },
    error(line) {
      demo.errors.push(line);
      statusLine.textContent = demo.errors.join('\n');
    },
    ended(code, end) {
      demo.endedAt = performance.now();
      demo.showLength = end / kUnitsPerSecond;
      demo.exitCode = code;
      demo.state = 'ended';
      const ending = 'The show has ended with exit code ' + code + '.';
      statusLine.textContent = demo.errors.length ? demo.errors.join('\n') + '\n' + ending : ending;
      bar.update();
    },
  },
  printErr(text) { console.error(text); },
  onAbort(what) {
    if (demo.state === 'loading') {
      cannotPlay('The page could not start the show: ' + what);
    } else {
      demo.state = 'failed';
      statusLine.textContent = 'The show stopped: ' + what;
    }
  },
};

if (typeof WebAssembly !== 'object') {
  cannotPlay('This browser cannot run WebAssembly, which the show needs.');
} else {
  for (const name of ['demo-data.js', 'demo.js']) {
    const script = document.createElement('script');
    script.src = name;
    script.async = false;  // in this order: the pictures' loader first
    script.onerror = () => cannotPlay('The page could not load ' + name + '.');
    document.body.appendChild(script);
  }
}
