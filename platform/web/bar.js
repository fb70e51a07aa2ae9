// The player's bar over the bottom of the picture, as video players have:
// play/pause, the time and the show's length, the timeline with the run's
// scenes marked and the time under the pointer, the speed, full screen, a
// link to the moment on view, and "Play again" at the end. It shows on
// pointer movement, focus, a key or a tap, hides 2 s after the last of them
// while the show plays, and stays while paused and at the end.
'use strict';

const bar = (() => {
  const kHideAfterMs = 2000;
  const kDoubleTapMs = 300;
  const kUnitsPerMillisecond = 1007000 * 596591 / 1000;

  const element = document.getElementById('bar');
  const frame = document.getElementById('frame');
  const timeline = document.getElementById('timeline');
  const played = document.getElementById('played');
  const marks = document.getElementById('marks');
  const pointerTime = document.getElementById('pointer-time');
  const playButton = document.getElementById('play');
  const timeText = document.getElementById('time');
  const sceneText = document.getElementById('scene');
  const speed = document.getElementById('speed');
  const linkButton = document.getElementById('copy-link');
  const againButton = document.getElementById('again');
  const fullButton = document.getElementById('full');
  let hideTimer = null;
  let dragging = false;

  const ready = () => demo.state === 'playing' || demo.state === 'ended';
  const paused = () => Module._demo_paused() !== 0;
  // The show's instant as the viewer's display writes it, m:ss.s.
  const instantText = (units) => UTF8ToString(Module._demo_instant_text(units));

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
    element.classList.remove('hidden');
    document.body.classList.remove('idle');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideIfPlaying, kHideAfterMs);
    update();
  }
  function hideIfPlaying() {
    hideTimer = null;
    if (!ready() || demo.state === 'ended' || paused() || dragging) return;
    element.classList.add('hidden');
    document.body.classList.add('idle');
  }
  const shown = () => !element.classList.contains('hidden');

  // --- What it shows ---------------------------------------------------------
  let drawn = '';  // what the bar shows, so that a frame without a change costs nothing
  function update() {
    if (!ready()) return;
    const ended = demo.state === 'ended';
    const now = Module._demo_shown_instant();
    const isPaused = paused();
    const state = [now, isPaused, ended, Module._demo_speed_step(), demo.length, shown()].join();
    if (state === drawn) {
      keepTicking();
      return;
    }
    drawn = state;
    playButton.textContent = isPaused || ended ? '\u25B6' : '\u275A\u275A';
    playButton.setAttribute('aria-label', isPaused || ended ? 'Play' : 'Pause');
    timeText.textContent = instantText(now) + ' / ' + instantText(demo.length || 0);
    sceneText.textContent = sceneAt(now);
    const fraction = demo.length ? Math.min(1, now / demo.length) : 0;
    played.style.width = fraction * 100 + '%';
    timeline.setAttribute('aria-valuenow', String(Math.round(now / kUnitsPerMillisecond) / 1000));
    timeline.setAttribute('aria-valuetext', instantText(now) + ' ' + sceneAt(now));
    speed.value = String(Module._demo_speed_step());
    againButton.hidden = !ended;
    if (ended || isPaused) {
      clearTimeout(hideTimer);
      hideTimer = null;
      element.classList.remove('hidden');
      document.body.classList.remove('idle');
    } else if (shown() && hideTimer === null) {
      hideTimer = setTimeout(hideIfPlaying, kHideAfterMs);
    }
    keepTicking();
  }
  // The time runs on the bar while it shows and the show plays; a bar
  // that stands still asks for no frames.
  let ticking = false;
  function tick() {
    ticking = false;
    update();
    keepTicking();
  }
  function keepTicking() {
    if (ticking || !shown() || !ready() || demo.state === 'ended' || paused()) return;
    ticking = true;
    requestAnimationFrame(tick);
  }

  function timelineChanged() {
    timeline.setAttribute('aria-valuemax', String(Math.round(demo.length / kUnitsPerMillisecond) / 1000));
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

  // --- The timeline: click, drag, the time under the pointer -----------------
  function instantUnder(event) {
    const box = timeline.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
    return Math.round(fraction * demo.length);
  }
  timeline.addEventListener('pointerdown', (event) => {
    if (!ready() || event.button !== 0) return;
    dragging = true;
    timeline.setPointerCapture(event.pointerId);
    Module._demo_seek_to(instantUnder(event));
  });
  timeline.addEventListener('pointermove', (event) => {
    if (!ready()) return;
    const instant = instantUnder(event);
    const box = timeline.getBoundingClientRect();
    pointerTime.hidden = false;
    pointerTime.textContent = instantText(instant) + ' ' + sceneAt(instant);
    pointerTime.style.left = Math.min(Math.max(event.clientX - box.left, 0), box.width) + 'px';
    // While dragging the picture follows; the newest target wins.
    if (dragging) Module._demo_seek_to(instant);
  });
  const endDrag = () => { dragging = false; show(); };
  timeline.addEventListener('pointerup', endDrag);
  timeline.addEventListener('pointercancel', endDrag);
  timeline.addEventListener('pointerleave', () => { pointerTime.hidden = true; });

  // --- The buttons -----------------------------------------------------------
  playButton.addEventListener('click', () => {
    if (demo.state === 'ended') {
      playAgain();
    } else if (ready()) {
      Module._demo_play_pause();
    }
  });
  speed.addEventListener('change', () => Module._demo_set_speed_step(Number(speed.value)));
  function playAgain() {
    Module._demo_seek_to(0);
    if (paused()) Module._demo_play_pause();
  }
  againButton.addEventListener('click', playAgain);

  // A ?t= address of the moment on view, with the seed when it was fixed.
  // The instant is written with the fewest decimals (3 to 9) that still
  // fall within the wait whose display is on view, (from, until], as the
  // page reads an instant (rounded down to the time unit), so the link
  // shows it: rounded up from the instant on view, or else down from the
  // wait's end (a page behind its clock holds the instant at that end).
  function linkToThisMoment() {
    const units = BigInt(Math.round(Module._demo_shown_instant()));
    const from = BigInt(Math.round(demo.shown ? demo.shown.from : 0));
    const until = BigInt(Math.round(demo.shown ? demo.shown.until : 0));
    const perSecond = BigInt(kUnitsPerSecond);
    const earliest = units > from ? units : from + 1n;
    const read = (written, scale) => (written * perSecond) / scale;
    let text = null;
    for (let decimals = 3; decimals <= 9 && text === null; ++decimals) {
      const scale = 10n ** BigInt(decimals);
      const up = (earliest * scale + perSecond - 1n) / perSecond;
      const down = (until * scale) / perSecond;
      const written = read(up, scale) <= until ? up : read(down, scale) > from ? down : null;
      if (written === null && decimals < 9) continue;
      const value = written === null ? up : written;
      const fraction = (value % scale).toString().padStart(decimals, '0').replace(/0+$/, '');
      text = (value / scale).toString() + (fraction ? '.' + fraction : '');
    }
    const address = new URL(location.pathname, location.origin);
    address.searchParams.set('t', text);
    if (demo.seed !== null) address.searchParams.set('seed', String(demo.seed));
    return address.toString();
  }
  linkButton.addEventListener('click', async () => {
    if (!ready()) return;
    demo.link = linkToThisMoment();
    try {
      await navigator.clipboard.writeText(demo.link);
      linkButton.textContent = 'Link copied';
    } catch (error) {
      // Without the clipboard the visitor copies it from the notice.
      showNotice(demo.link);
    }
    setTimeout(() => { linkButton.textContent = 'Copy link to this moment'; }, kHideAfterMs);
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
  window.addEventListener('keydown', (event) => {
    if (event.altKey && event.code === 'Enter' && !event.repeat) {
      event.preventDefault();
      toggleFullscreen();
    }
    show();
  });

  // --- The picture: pointer, taps, double-click --------------------------------
  document.addEventListener('pointermove', (event) => { if (event.pointerType !== 'touch') show(); });
  element.addEventListener('focusin', show);
  // A double tap is the taps' own (below), whether or not the browser also
  // makes a double-click of it.
  let lastPointer = 'mouse';
  frame.addEventListener('pointerdown', (event) => { lastPointer = event.pointerType; });
  frame.addEventListener('dblclick', (event) => {
    if (event.target === frame && lastPointer !== 'touch') toggleFullscreen();
  });
  // A tap shows the bar; a tap while it shows pauses or plays; a double tap
  // switches full screen. The single tap waits to see whether a second comes.
  let tapTimer = null;
  frame.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch' || event.target !== frame) return;
    if (tapTimer !== null) {
      clearTimeout(tapTimer);
      tapTimer = null;
      toggleFullscreen();
      return;
    }
    const wasShown = shown();
    tapTimer = setTimeout(() => {
      tapTimer = null;
      if (wasShown && ready() && demo.state !== 'ended') Module._demo_play_pause();
      show();
    }, kDoubleTapMs);
  });

  return {update, timelineChanged, show};
})();
