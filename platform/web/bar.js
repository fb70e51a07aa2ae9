// The player's bar, as video sites have it: play/pause (play again at the
// end), the time and the show's length, the timeline with the run's scenes
// marked, a playhead, and the time under the pointer, the speed, a link to
// the moment on view, and full screen. Over the picture it shows on pointer
// movement, a key or a tap, and hides 2 s after the last of them while the
// show plays, unless the pointer rests on it or a control has the
// keyboard's focus; it stays while paused and at the end. Under the picture
// (a phone held upright) it always shows.
//
// The picture: a click plays and pauses; a tap shows the bar, and a tap
// while it shows plays and pauses; a double-click or a double tap, `f` and
// Alt+Enter switch full screen. Only taps are the page's: swipes and pinches
// stay the browser's.
'use strict';

const bar = (() => {
  const kHideAfterMs = 2000;
  const kDoubleTapMs = 300;
  const kLinkCopiedMs = 2000;
  // A touch that moves further than this, or lasts longer, is no tap.
  const kTapSlopPx = 10;
  const kLongestTapMs = 500;
  const unitsPerMillisecond = () => demo.unitsPerSecond / 1000;
  // The focused timeline's own keys, as a slider's: Up and Down step as
  // Right and Left do (5 s, Shift 1 s), Page Up and Page Down a tenth of the
  // show. Left, Right, Home and End are the viewer's keys everywhere.
  const kSliderSteps = {
    ArrowUp: (shift) => (shift ? 1 : 5) * demo.unitsPerSecond,
    ArrowDown: (shift) => -(shift ? 1 : 5) * demo.unitsPerSecond,
    PageUp: () => demo.length / 10,
    PageDown: () => -demo.length / 10,
  };
  // Keys that a focused control takes for itself: they never reach the show.
  const kControlKeys = new Set(['Enter', 'Tab', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown']);

  const element = document.getElementById('bar');
  const frame = document.getElementById('frame');
  const timeline = document.getElementById('timeline');
  const played = document.getElementById('played');
  const playhead = document.getElementById('playhead');
  const hoverLine = document.getElementById('hover-line');
  const marks = document.getElementById('marks');
  const pointerTime = document.getElementById('pointer-time');
  const playButton = document.getElementById('play');
  const againButton = document.getElementById('again');
  const timeText = document.getElementById('time');
  const sceneText = document.getElementById('scene');
  const speed = document.getElementById('speed');
  const linkButton = document.getElementById('copy-link');
  const fullButton = document.getElementById('full');
  let hideTimer = null;
  let dragging = false;
  let pointerOnBar = false;

  // Icons are SVG elements, which have the hidden attribute but no such property.
  const showIf = (element, shown) => element.toggleAttribute('hidden', !shown);
  const ready = () => demo.state === 'playing' || demo.state === 'ended';
  const ended = () => demo.state === 'ended';
  const paused = () => demo.view.paused;
  const overPicture = () => document.body.classList.contains('overlay');

  function sceneAt(units) {
    let name = '';
    for (const scene of demo.scenes) {
      if (scene.time > units) break;
      name = scene.name;
    }
    return name;
  }

  // --- Showing and hiding ----------------------------------------------------
  function show() {
    if (!ready()) return;
    element.classList.remove('hidden');
    document.body.classList.remove('idle');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideIfPlaying, kHideAfterMs);
    update();
  }
  // What keeps the bar on view while the show plays.
  const inUse = () => dragging || pointerOnBar || element.querySelector(':focus-visible') !== null;
  function hideIfPlaying() {
    hideTimer = null;
    if (!ready() || ended() || paused() || !overPicture() || inUse()) return;
    element.classList.add('hidden');
    document.body.classList.add('idle');
  }
  const shown = () => !element.classList.contains('hidden');
  element.addEventListener('pointerenter', (event) => { pointerOnBar = event.pointerType !== 'touch'; show(); });
  element.addEventListener('pointerleave', () => { pointerOnBar = false; show(); });
  element.addEventListener('focusin', show);
  element.addEventListener('focusout', show);

  // --- What it shows ---------------------------------------------------------
  let drawn = '';  // what the bar shows, so that a frame without a change costs nothing
  function update() {
    if (!ready()) return;
    const now = demo.view.instant;
    const isPaused = paused();
    const atEnd = ended();
    const state = [now, isPaused, atEnd, demo.view.speedStep, demo.length, shown(),
                   demo.view.stepTimes !== null].join();
    if (state === drawn) {
      keepTicking();
      return;
    }
    drawn = state;
    playButton.hidden = atEnd;
    againButton.hidden = !atEnd;
    showIf(playButton.querySelector('.play'), isPaused);
    showIf(playButton.querySelector('.pause'), !isPaused);
    playButton.setAttribute('aria-label', isPaused ? 'Play' : 'Pause');
    const steps = demo.view.stepTimes;
    timeText.textContent = steps ? steps.instant + ' / ' + steps.length
                                 : instantText(now) + ' / ' + instantText(demo.length || 0);
    sceneText.textContent = sceneAt(now);
    const percent = (demo.length ? Math.min(1, now / demo.length) : 0) * 100 + '%';
    played.style.width = percent;
    playhead.style.left = percent;
    timeline.setAttribute('aria-valuenow', String(Math.round(now / unitsPerMillisecond()) / 1000));
    timeline.setAttribute('aria-valuetext', instantText(now) + ' ' + sceneAt(now));
    speed.value = String(demo.view.speedStep);
    if (atEnd || isPaused || !overPicture()) {
      clearTimeout(hideTimer);
      hideTimer = null;
      element.classList.remove('hidden');
      document.body.classList.remove('idle');
    } else if (shown() && hideTimer === null) {
      hideTimer = setTimeout(hideIfPlaying, kHideAfterMs);
    }
    keepTicking();
  }
  // The time runs on the bar while it shows and the show plays: at each
  // frame the bar asks the worker for the view, and its answer updates the
  // bar (and asks for the next frame). A bar that stands still asks for
  // nothing.
  let ticking = false;
  function tick() {
    ticking = false;
    theShow.askForView();
  }
  function keepTicking() {
    if (ticking || !shown() || !ready() || ended() || paused()) return;
    ticking = true;
    requestAnimationFrame(tick);
  }

  function timelineChanged() {
    timeline.setAttribute('aria-valuemax', String(Math.round(demo.length / unitsPerMillisecond()) / 1000));
    drawn = '';
    marks.replaceChildren(...demo.scenes.map((scene) => {
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.style.left = (scene.time / demo.length) * 100 + '%';
      mark.title = scene.name + ' ' + instantText(scene.time);
      return mark;
    }));
    update();
  }

  // The show has started: the bar is there to be shown.
  function started() {
    element.hidden = false;
    update();
  }

  // --- The timeline: click, drag, the time under the pointer -----------------
  function fractionUnder(event) {
    const box = timeline.getBoundingClientRect();
    return Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
  }
  const instantUnder = (event) => Math.round(fractionUnder(event) * demo.length);
  function showPointerTime(event) {
    const instant = instantUnder(event);
    const left = fractionUnder(event) * 100 + '%';
    pointerTime.hidden = false;
    pointerTime.classList.toggle('touch', event.pointerType === 'touch');
    pointerTime.textContent = instantText(instant) + ' ' + sceneAt(instant);
    pointerTime.style.left = left;
    hoverLine.hidden = false;
    hoverLine.style.left = left;
  }
  function hidePointerTime() {
    pointerTime.hidden = true;
    hoverLine.hidden = true;
  }
  timeline.addEventListener('pointerdown', (event) => {
    if (!ready() || event.button !== 0) return;
    dragging = true;
    timeline.setPointerCapture(event.pointerId);
    showPointerTime(event);
    theShow.seekTo(instantUnder(event));
  });
  timeline.addEventListener('pointermove', (event) => {
    if (!ready() || (event.pointerType === 'touch' && !dragging)) return;
    showPointerTime(event);
    // While dragging the picture follows; the newest target wins.
    if (dragging) theShow.seekTo(instantUnder(event));
  });
  function endDrag(event) {
    dragging = false;
    if (event.pointerType === 'touch') hidePointerTime();
    show();
  }
  timeline.addEventListener('pointerup', endDrag);
  timeline.addEventListener('pointercancel', endDrag);
  timeline.addEventListener('pointerleave', (event) => { if (!dragging) hidePointerTime(event); });

  // --- The buttons -----------------------------------------------------------
  function playOrPause() {
    if (ended()) {
      theShow.playAgain();
    } else if (ready()) {
      theShow.playPause();
    }
  }
  playButton.addEventListener('click', playOrPause);
  againButton.addEventListener('click', () => theShow.playAgain());
  speed.addEventListener('change', () => theShow.setSpeedStep(Number(speed.value)));

  // A ?t= address of the moment on view, with the run's seed. The instant
  // is written with the fewest decimals (3 to 9) that still fall within the
  // wait whose display is on view, (from, until], as the page reads an
  // instant (rounded down to the time unit), so the link shows it: rounded
  // up from the instant on view, or else down from the wait's end (a page
  // behind its clock holds the instant at that end). At the end, where the
  // wait is the show's last instant alone, it is rounded up past the end,
  // which a page opens at its end. `view` is the player's, fresh.
  function linkToThisMoment(view) {
    const units = BigInt(Math.round(view.instant));
    const from = BigInt(Math.round(view.shown ? view.shown.from : 0));
    const until = BigInt(Math.round(view.shown ? view.shown.until : 0));
    const perSecond = BigInt(demo.unitsPerSecond);
    const atEnd = view.ended && from === until;
    const earliest = atEnd || units > from ? units : from + 1n;
    const read = (written, scale) => (written * perSecond) / scale;
    let text = null;
    for (let decimals = 3; decimals <= 9 && text === null; ++decimals) {
      const scale = 10n ** BigInt(decimals);
      const up = (earliest * scale + perSecond - 1n) / perSecond;
      const down = (until * scale) / perSecond;
      const written = atEnd || read(up, scale) <= until ? up : read(down, scale) > from ? down : null;
      if (written === null && decimals < 9) continue;
      const value = written === null ? up : written;
      const fraction = (value % scale).toString().padStart(decimals, '0').replace(/0+$/, '');
      text = (value / scale).toString() + (fraction ? '.' + fraction : '');
    }
    const address = new URL(location.pathname, location.origin);
    address.searchParams.set('t', text);
    address.searchParams.set('seed', String(demo.runSeed));
    return address.toString();
  }
  // "Link copied" takes the place of "Copy link" for a while; the button
  // keeps its size, so nothing moves.
  let copiedTimer = null;
  function showCopied(copied) {
    linkButton.querySelector('.words').textContent = copied ? 'Link copied' : 'Copy link';
    showIf(linkButton.querySelector('.to-copy'), !copied);
    showIf(linkButton.querySelector('.copied'), copied);
    linkButton.setAttribute('aria-label', copied ? 'Link copied' : 'Copy link to this moment');
  }
  linkButton.addEventListener('click', async () => {
    if (!ready()) return;
    demo.link = linkToThisMoment(await theShow.freshView());
    try {
      await navigator.clipboard.writeText(demo.link);
      showCopied(true);
      clearTimeout(copiedTimer);
      copiedTimer = setTimeout(() => showCopied(false), kLinkCopiedMs);
    } catch (error) {
      // Without the clipboard the visitor copies it from the notice.
      showNotice(demo.link);
    }
  });

  // Full screen; where the Fullscreen API is missing (Safari on an iPhone),
  // the page fills the viewport instead.
  function toggleFullscreen() {
    if (!document.documentElement.requestFullscreen) {
      document.body.classList.toggle('filled');
      window.scrollTo(0, 1);
      layOut();
    } else if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  fullButton.addEventListener('click', toggleFullscreen);
  document.addEventListener('fullscreenchange', () => {
    const full = document.fullscreenElement !== null;
    showIf(fullButton.querySelector('.enter'), !full);
    showIf(fullButton.querySelector('.leave'), full);
    fullButton.setAttribute('aria-label', full ? 'Leave full screen' : 'Full screen');
  });

  // --- Keys ------------------------------------------------------------------
  // The page's own keys are taken here, before the show's module sees them
  // (its handler is registered after this one): `f` and Alt+Enter, the
  // focused timeline's steps, and the keys a focused control uses. The
  // viewer's keys (Space and K among them) go on to the module wherever the
  // focus is; a focused button still answers Enter.
  function take(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }
  function onKey(event) {
    if (!ready()) return;
    const press = event.type === 'keydown';
    if (press) show();
    const modified = event.ctrlKey || event.altKey || event.metaKey;
    if ((!modified && (event.key === 'f' || event.key === 'F')) || (event.altKey && event.code === 'Enter')) {
      if (press && !event.repeat) toggleFullscreen();
      take(event);
      return;
    }
    const focused = document.activeElement;
    if (!focused || !element.contains(focused)) return;
    if (focused === timeline && !modified && kSliderSteps[event.key]) {
      if (press) {
        theShow.seekBy(kSliderSteps[event.key](event.shiftKey));
      }
      take(event);
    } else if (kControlKeys.has(event.key)) {
      event.stopImmediatePropagation();
    }
  }
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);

  // --- The picture: pointer, clicks, taps ------------------------------------
  document.addEventListener('pointermove', (event) => { if (event.pointerType !== 'touch') show(); });
  let lastPointer = 'mouse';
  frame.addEventListener('pointerdown', (event) => { lastPointer = event.pointerType; });
  frame.addEventListener('click', () => {
    if (lastPointer === 'touch') return;  // the taps' own, below
    playOrPause();
    show();
  });
  frame.addEventListener('dblclick', () => { if (lastPointer !== 'touch') toggleFullscreen(); });

  // A tap is one finger put down and lifted where it was, soon; a swipe, a
  // pinch or a touch the browser took (pointercancel) is none. A tap shows
  // the bar; a tap while it shows plays or pauses; a double tap switches
  // full screen. The single tap waits to see whether a second comes.
  const touches = new Set();
  let gesture = null;
  frame.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    touches.add(event.pointerId);
    if (touches.size === 1) {
      gesture = {x: event.clientX, y: event.clientY, at: event.timeStamp, tap: true};
    } else if (gesture) {
      gesture.tap = false;
    }
  });
  frame.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'touch' || !gesture) return;
    if (Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) > kTapSlopPx) gesture.tap = false;
  });
  function touchEnded(event, cancelled) {
    if (event.pointerType !== 'touch') return;
    touches.delete(event.pointerId);
    if (!gesture) return;
    if (cancelled || event.timeStamp - gesture.at > kLongestTapMs ||
        Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) > kTapSlopPx) {
      gesture.tap = false;
    }
    if (touches.size > 0) return;
    const tapped = gesture.tap;
    gesture = null;
    if (tapped) tap();
  }
  frame.addEventListener('pointerup', (event) => touchEnded(event, false));
  frame.addEventListener('pointercancel', (event) => touchEnded(event, true));
  let tapTimer = null;
  function tap() {
    if (tapTimer !== null) {
      clearTimeout(tapTimer);
      tapTimer = null;
      toggleFullscreen();
      return;
    }
    const wasShown = shown();
    tapTimer = setTimeout(() => {
      tapTimer = null;
      if (wasShown) playOrPause();
      show();
    }, kDoubleTapMs);
  }

  return {update, timelineChanged, started, show};
})();
