// The game's probe, read from a page of any engine (anything with an `evaluate(fn, ...args)` that
// awaits `fn` in the page), and waits bounded in the game's own time: a slow or busy machine takes
// longer but gets the same result; the only wall-clock bounds catch a page that stopped running.
'use strict';

// A page whose game clock has not moved for this long has hung (not merely run slowly).
const HANG_SECONDS = 120;
// Loading: from navigation to the game's first probe, however slow the machine.
const LOAD_SECONDS = 300;

// Only the polling interval: no result depends on how long this takes.
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The last probe read stays on the page as `lastProbe`: where it was when it stopped answering.
async function probe(page) {
  const p = await page.evaluate(() => (window.Module && Module.calledRun && Module._spinrace_probe
    ? JSON.parse(UTF8ToString(Module._spinrace_probe())) : null));
  if (p) page.lastProbe = p;
  return p;
}

// Only the clock and the flow's state: polling the whole probe would slow the start being timed.
async function probeState(page) {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._spinrace_probe_state
    ? JSON.parse(UTF8ToString(Module._spinrace_probe_state())) : null));
}

// Polls the probe until `test` holds. Fails once the game has run `gameSeconds` of its own time
// (or, paused, twice as many frames as that time has at 60 a second) without it, or its frames
// have stood still for HANG_SECONDS of ours (a hung page).
async function waitFor(page, what, test, gameSeconds, read = probe) {
  let last = null, from = null, lastMove = Date.now(), lastFrame = null;
  for (;;) {
    last = await read(page);
    if (last && test(last)) return last;
    if (last && last.frame !== undefined) {
      if (from === null) from = last;
      if (last.frame !== lastFrame) { lastFrame = last.frame; lastMove = Date.now(); }
      if (last.time - from.time > gameSeconds || last.frame - from.frame > gameSeconds * 120 + 20)
        throw new Error(`${what}: not after ${gameSeconds} s of game time; last probe ${JSON.stringify(last)}`);
    }
    const limit = last && last.frame !== undefined ? HANG_SECONDS : LOAD_SECONDS;
    if (Date.now() - lastMove > limit * 1000)
      throw new Error(`${what}: the page stopped (no frame for ${limit} s); last probe ${JSON.stringify(last)}`);
    await pause(50);
  }
}

// Lets the game run `seconds` of its own time (or `frames` frames).
async function runGame(page, seconds) {
  const from = await waitFor(page, 'the game clock', (p) => p.time !== undefined, 60);
  return waitFor(page, `${seconds} s of game time`, (p) => p.time >= from.time + seconds, seconds + 5);
}
async function runFrames(page, frames) {
  const from = await waitFor(page, 'the game clock', (p) => p.frame !== undefined, 60);
  return waitFor(page, `${frames} frames`, (p) => p.frame >= from.frame + frames, 30);
}

module.exports = { HANG_SECONDS, LOAD_SECONDS, pause, probe, probeState, waitFor, runGame, runFrames };
