// The page's side of the phone: what the browser tells only the page (visibility, back gesture,
// safe area, device orientation, portrait) is kept in tumblewayPage, which the program reads each
// frame; what the browser allows only inside a tap (full screen, orientation lock, sound, tilt
// permission) happens at the first tap.
'use strict';

const tumblewayPage = {
  hidden: document.visibilityState === 'hidden',
  backPresses: 0,           // the program counts them off; each is one Back
  portrait: false,
  insets: { top: 0, right: 0, bottom: 0, left: 0 }, // CSS pixels
  tilt: { known: false, beta: 0, gamma: 0 },       // degrees, as the browser reports them
  firstTapDone: false,
  framesShown: 0,           // counted by the program
  audioContexts: [],
  listeners: [],            // told of every change by name: hidden, leaving, portrait, back, first-tap
};

// The program's frames have ended (the player quit): say so, and offer to start again.
tumblewayPage.programEnded = () => {
  document.getElementById('closed').classList.remove('hidden');
  tellPage('leaving');
};

function tellPage(change) {
  for (const listener of tumblewayPage.listeners) listener(change);
}

// Browsers start sound only from a tap: every AudioContext the program makes is kept, to resume.
for (const name of ['AudioContext', 'webkitAudioContext']) {
  const Original = window[name];
  if (!Original) continue;
  window[name] = class extends Original {
    constructor(...args) {
      super(...args);
      tumblewayPage.audioContexts.push(this);
      if (tumblewayPage.firstTapDone) this.resume().catch(() => {});
    }
  };
}

tumblewayPage.readSafeArea = readSafeArea;

function readSafeArea() {
  const style = getComputedStyle(document.getElementById('safe-area-probe'));
  const px = (value) => Math.max(0, parseFloat(value) || 0);
  tumblewayPage.insets = {
    top: px(style.paddingTop), right: px(style.paddingRight),
    bottom: px(style.paddingBottom), left: px(style.paddingLeft),
  };
}

function readOrientation() {
  const portrait = window.matchMedia('(orientation: portrait)').matches;
  if (portrait !== tumblewayPage.portrait) {
    tumblewayPage.portrait = portrait;
    tellPage('portrait');
  }
}

function onLayoutChange() {
  readSafeArea();
  readOrientation();
}

function onVisibilityChange() {
  const hidden = document.visibilityState === 'hidden';
  if (hidden !== tumblewayPage.hidden) {
    tumblewayPage.hidden = hidden;
    tellPage('hidden');
  }
}

function onDeviceOrientation(event) {
  if (event.beta === null || event.gamma === null) return;
  tumblewayPage.tilt = { known: true, beta: event.beta, gamma: event.gamma };
}

// The back gesture leaves the page unless a history entry of our own is there to take it.
function keepBackEntry() {
  history.pushState({ tumbleway: true }, '');
}

function onBack() {
  tumblewayPage.backPresses += 1;
  keepBackEntry();
  tellPage('back');
}

async function onFirstTap() {
  if (tumblewayPage.firstTapDone) return;
  tumblewayPage.firstTapDone = true;
  for (const context of tumblewayPage.audioContexts) context.resume().catch(() => {});
  // Each of these may be refused (desktop browsers, iOS); the game plays on without it.
  const root = document.documentElement;
  try {
    if (root.requestFullscreen && !document.fullscreenElement) await root.requestFullscreen({ navigationUI: 'hide' });
  } catch (error) { /* refused: the page stays as it is */ }
  try {
    if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape');
  } catch (error) { /* not allowed outside full screen or on this device */ }
  if (window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === 'function') {
    try {
      await DeviceOrientationEvent.requestPermission();
    } catch (error) { /* refused: the tilt scheme stands still */ }
  }
  tellPage('first-tap');
}

window.addEventListener('resize', onLayoutChange);
window.addEventListener('orientationchange', onLayoutChange);
window.matchMedia('(orientation: portrait)').addEventListener('change', onLayoutChange);
document.addEventListener('visibilitychange', onVisibilityChange);
// Leaving for good (pagehide) or frozen (the browser may then end the page without a word).
function onLeaving() {
  if (!tumblewayPage.hidden) {
    tumblewayPage.hidden = true;
    tellPage('hidden');
  }
  tellPage('leaving');
}

window.addEventListener('pagehide', onLeaving);
document.addEventListener('freeze', onLeaving);
window.addEventListener('pageshow', onVisibilityChange);
window.addEventListener('deviceorientation', onDeviceOrientation);
window.addEventListener('popstate', onBack);
window.addEventListener('pointerdown', onFirstTap, { capture: true });
window.addEventListener('touchend', onFirstTap, { capture: true });
// No pinch zoom or double-tap zoom anywhere on the page.
document.addEventListener('gesturestart', (event) => event.preventDefault());
document.addEventListener('dblclick', (event) => event.preventDefault());
document.addEventListener('contextmenu', (event) => event.preventDefault());
keepBackEntry();
onLayoutChange();
