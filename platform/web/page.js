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

// The canvas fills the largest 4:3 rectangle of the window; its pixels are
// the screen's device pixels, so the picture is scaled once, by the
// presenter, and not again by the browser. Where the bar fits under that
// rectangle (a phone held upright), the picture is at the top and the bar
// under it; otherwise (sideways, a desktop's window, full screen) the
// picture is centred and the bar lies over its bottom.
// A bar whose controls would take two rows leaves out words.
const kControlsRowPx = 44;
const frame = document.getElementById('frame');
const dock = document.getElementById('dock');
const barElement = document.getElementById('bar');
const controls = document.getElementById('controls');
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
layOut();
demo.presenter = presenter.kind;

// The show pauses while the tab is hidden and goes on from there when shown.
function holdWhileHidden() {
  if (demo.state === 'playing' || demo.state === 'ended') Module._demo_hold(document.hidden ? 1 : 0);
}
document.addEventListener('visibilitychange', holdWhileHidden);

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

// The page's scripts, one after the other; `then` once each has run.
function loadScript(name, what, then) {
  const script = document.createElement('script');
  script.src = name;
  script.onload = () => { if (demo.state === 'loading') then(); };
  script.onerror = () => cannotPlay(`${what} (${name}) could not be loaded.`);
  document.body.appendChild(script);
}

var Module = {
  canvas: canvas,
  page: {
    started() {
      demo.state = 'playing';
      demo.startedAt = performance.now();
      demo.runSeed = Module._demo_seed();
      holdWhileHidden();
      bar.started();
      layOut();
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
      barElement.hidden = true;
      statusLine.textContent = 'The show stopped: ' + what;
    }
  },
};

// The program and the pictures are fetched here, both at once, so that a
// missing or short file is named: the module is given the program's bytes
// (instantiateWasm), the pictures' loader their data (getPreloadedPackage),
// which it checks against the size it was packed with.
if (typeof WebAssembly !== 'object') {
  cannotPlay('This browser cannot run WebAssembly, which the show needs.');
} else {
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
    loadScript('demo-data.js', 'The pictures\' loader', () => loadScript('demo.js', 'The show\'s loader', () => {}));
  }, (error) => cannotPlay(error.message));
}
