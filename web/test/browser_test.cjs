// The web build in a real browser (headless chromium): loading over a slow link, drawing, touch, a
// whole race, the save and the records across a reload and a cleared storage, the safe area and touch-target
// sizes, the languages, the message without WebGL2 and offline play. Serves build/web itself (as
// `scripts/web.sh --serve` does) on a free local port. Every wait is bounded in the game's own
// time, so a slow or busy machine takes longer but gets the same result; the only wall-clock
// bounds catch a page that stopped running at all.
// Prints one line per case and "N passed, N failed" at the end; exits non-zero on a failure.
//   node web/test/browser_test.cjs [BUILD_DIR] [--measure]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');
const { createServer } = require('../serve.cjs');

const argv = process.argv.slice(2);
const MEASURE = argv.includes('--measure');
const ROOT = path.resolve(argv.find((a) => !a.startsWith('--')) || path.join(__dirname, '../../build/web'));
// Where to keep pictures of the pages (the README's and docs/screenshots'), if anywhere.
const SHOTS = process.env.SPINRACE_WEB_SHOTS || '';
// The flow's states, as the probe reports them.
const TITLE_WAIT = 8, GAME = 9, GAME_WAIT = 10, RESULT_WAIT = 14;
// What a phone downloads, compressed: the game's three files together.
const MAX_DOWNLOAD = 750000;
// The phone platforms' smallest touch target, in CSS pixels.
const MIN_TARGET = 44;

// Enough PNG for browser screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + data[9]);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// Distinct colours (to 4 bits a channel) and the spread of brightness: a blank or one-colour
// canvas has few colours and almost no spread.
function pixelStats(png) {
  const { pixels, channels } = decodePng(png);
  const colours = new Set();
  let sum = 0, sum2 = 0, n = 0;
  for (let i = 0; i < pixels.length; i += channels) {
    const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
    colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    const l = 0.3 * r + 0.59 * g + 0.11 * b;
    sum += l; sum2 += l * l; n++;
  }
  const mean = sum / n;
  return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
}

const { LOAD_SECONDS, pause, probe, probeState, waitFor, runGame, runFrames } = require('./probe.cjs');

async function openPage(browser, query, viewport, failures, setup) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.spinraceLog = [];
  page.on('console', (m) => {
    page.spinraceLog.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error') failures.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.on('response', (r) => {
    if (r.status() >= 400) failures.push(`HTTP ${r.status()} for ${r.url()}`);
  });
  page.on('requestfailed', (r) => {
    if (!page.spinraceOffline) failures.push(`request failed: ${r.url()}`);
  });
  const cdp = await page.createCDPSession();
  if (setup) await setup(page, cdp);
  await page.goto(`${browser.spinraceUrl}/${query}`);
  return { page, cdp };
}

const PHONE = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
// A notched phone, upright and on its side, with its insets in CSS pixels.
const NOTCHED = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  insets: { top: 47, bottom: 34, left: 0, right: 0 },
};
const LANDSCAPE = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    isLandscape: true },
  insets: { top: 0, bottom: 21, left: 47, right: 47 },
};
const notched = (phone) => async (page, cdp) => {
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.insets });
};

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A probe rectangle (drawable pixels, y up from the bottom) in CSS pixels from the top left.
function cssRect(page, probed, [x, y, w, h]) {
  const ratio = page.viewport().deviceScaleFactor;
  return { x: x / ratio, y: (probed.screen[1] - y - h) / ratio, w: w / ratio, h: h / ratio };
}

// A tap on the middle of a probe rectangle: down and up in different frames, as a finger does.
async function tapRect(page, cdp, probed, rect) {
  const r = cssRect(page, probed, rect);
  await touch(cdp, 'touchStart', [[r.x + r.w / 2, r.y + r.h / 2]]);
  await runFrames(page, 2);
  await touch(cdp, 'touchEnd', []);
  await runFrames(page, 2);
}

// Taps `rect(probe)` until `done(probe)`: a screen may show its button a moment before it takes
// taps. Bounded in frames, which run on while the game is paused.
async function tapUntil(page, cdp, what, rect, done, gameSeconds = 10) {
  const from = await runFrames(page, 1);
  for (;;) {
    const p = await probe(page);
    if (done(p)) return p;
    if (p.frame - from.frame > gameSeconds * 60)
      throw new Error(`${what}: no effect after ${gameSeconds * 60} frames; last probe ${JSON.stringify(p)}`);
    const r = rect(p);
    if (r) await tapRect(page, cdp, p, r);
    await runFrames(page, 15);
  }
}

// Every button inside the safe area and at least MIN_TARGET CSS pixels each way.
function checkButtons(page, p, where) {
  const ratio = page.viewport().deviceScaleFactor;
  const [sx, sy, sw, sh] = p.safe;
  if (!p.buttons.length) throw new Error(`${where}: no button`);
  for (const b of p.buttons) {
    const [x, y, w, h] = b;
    if (x < sx - 1 || y < sy - 1 || x + w > sx + sw + 1 || y + h > sy + sh + 1)
      throw new Error(`${where}: button [${b}] leaves the safe area [${p.safe}]`);
    if (w / ratio < MIN_TARGET - 0.5 || h / ratio < MIN_TARGET - 0.5)
      throw new Error(`${where}: button [${b}] is ${(w / ratio).toFixed(0)}x${(h / ratio).toFixed(0)} CSS px, ` +
        `under ${MIN_TARGET}x${MIN_TARGET}`);
  }
}

async function waitSafeArea(page, phone) {
  const r = phone.viewport.deviceScaleFactor, { top, bottom, left, right } = phone.insets;
  const want = [left * r, bottom * r, (phone.viewport.width - left - right) * r,
    (phone.viewport.height - top - bottom) * r];
  return waitFor(page, 'the title with the safe area',
    (q) => q.state === TITLE_WAIT && q.safe.every((v, i) => Math.abs(v - want[i]) < 1), 60);
}

async function shot(page, name) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, name) });
}

// Steers the player's top by touch down the route the page reports until the result shows.
// Heads for the next route point ahead, lining up with a bridge before it goes on; when the top
// has not got further for a while, it backs off sideways and tries again.
async function raceByTouch(page, cdp, anchor, reach) {
  const STUCK = 4, BACK = 1.2, LIMIT = 300;  // game seconds
  let p = await probe(page);
  const start = p.time;
  let best = -Infinity, bestAt = p.time, recoveries = 0, backUntil = -1, side = 1;
  await touch(cdp, 'touchStart', [anchor]);
  while (p.state < RESULT_WAIT) {
    if (p.time - start > LIMIT) {
      throw new Error(`the race by touch did not end in ${LIMIT} s of game time: the top stood at ` +
        `x ${p.playerWorld[0].toFixed(2)}, z ${p.playerWorld[2].toFixed(2)} (furthest z ${best.toFixed(2)}), ` +
        `${recoveries} recoveries; last probe ${JSON.stringify(p)}`);
    }
    if (p.playerWorld && p.route && p.route.length && p.state === GAME_WAIT) {
      const [x, , z] = p.playerWorld;
      if (z > best + 0.3) { best = z; bestAt = p.time; }
      let dir;
      if (p.time < backUntil) {
        dir = [side, -1];
      } else if (p.time - bestAt > STUCK) {
        recoveries++;
        side = -side;
        backUntil = p.time + BACK;
        bestAt = p.time + BACK;
        dir = [side, -1];
      } else {
        // Route points come in pairs (before a bridge, beyond it), then the goal.
        let target = p.route[p.route.length - 1];
        for (let i = 0; i < p.route.length; i++) {
          const [rx, rz] = p.route[i];
          if (z < rz - 0.3) {
            target = p.route[i];
            // Before its bridge and not lined up: line up first.
            if (i % 2 === 1 && i < p.route.length - 1 && Math.abs(x - rx) > 0.6 &&
              z < p.route[i - 1][1] + 2.5) target = [rx, Math.max(z, p.route[i - 1][1])];
            break;
          }
        }
        dir = [target[0] - x, target[1] - z];
      }
      const len = Math.hypot(dir[0], dir[1]) || 1;
      await touch(cdp, 'touchMove', [[anchor[0] + (dir[0] / len) * reach, anchor[1] - (dir[1] / len) * reach]]);
    }
    await runFrames(page, 3);
    p = await probe(page);
  }
  await touch(cdp, 'touchEnd', []);
  return p;
}

// Where the console warns, it must be a warning: the game's info lines are plain log lines.
function checkLogLevels(page) {
  const wrong = page.spinraceLog.filter((m) => (m.type === 'warn' || m.type === 'error') &&
    /^\[(info|debug|trace)\]/.test(m.text));
  if (wrong.length) throw new Error(`info lines logged as ${wrong[0].type}: ${wrong[0].text}`);
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('the page loads without console errors, says WebGL 2, the canvas is not blank and draws at most 2x', async (browser) => {
  const errors = [];
  const { page } = await openPage(browser, '?seed=3', PHONE, errors);
  await waitFor(page, 'the title', (p) => p.state === TITLE_WAIT, 60);
  await runGame(page, 0.5);
  const stats = pixelStats(await page.screenshot({ type: 'png' }));
  if (stats.colours < 40 || stats.spread < 15)
    throw new Error(`the canvas looks blank: ${stats.colours} colours, spread ${stats.spread.toFixed(1)}`);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (size[0] !== 540 || size[1] !== 960)
    throw new Error(`canvas is ${size.join('x')} pixels, expected 540x960 at a pixel ratio of 1.5`);
  const window = page.spinraceLog.find((m) => /Window: /.test(m.text));
  if (!window || !/WebGL 2/.test(window.text)) throw new Error(`the window's log line: ${window && window.text}`);
  checkLogLevels(page);
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
  // A pixel ratio of 3 draws at 2.
  const dense = await openPage(browser, '?seed=3', { ...NOTCHED.viewport, deviceScaleFactor: 3 }, errors);
  await waitFor(dense.page, 'the title at a pixel ratio of 3', (p) => p.state === TITLE_WAIT, 60);
  const drawn = await dense.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (drawn[0] !== 780 || drawn[1] !== 1688) throw new Error(`at a pixel ratio of 3 the canvas is ${drawn.join('x')}, not 780x1688`);
  if (errors.length) throw new Error(errors.join('; '));
  await dense.page.close();
});

test('by touch: a tap starts the race, a drag steers, hiding pauses, the race ends inside the notch', async (browser) => {
  const errors = [];
  const { page, cdp } = await openPage(browser, '?seed=3', NOTCHED.viewport, errors, notched(NOTCHED));
  await waitSafeArea(page, NOTCHED);
  await touch(cdp, 'touchStart', [[195, 500]]);
  await runFrames(page, 2);
  await touch(cdp, 'touchEnd', []);
  const started = await waitFor(page, 'the race', (p) => p.state === GAME_WAIT && p.rival, 10);
  // Browsers hold sound back until a gesture: the tap was one.
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
    ? Module.SDL2.audioContext.state : 'no audio context');
  if (audio !== 'running') throw new Error(`after the first tap the sound is ${audio}`);
  // Sideways to the right and held: the top must leave the line it stood on.
  await touch(cdp, 'touchStart', [[195, 550]]);
  for (let i = 1; i <= 10; i++) {
    await touch(cdp, 'touchMove', [[195 + i * 8, 550 - i * 4]]);
    await runFrames(page, 1);
  }
  const moved = await runGame(page, 1);
  // The system may take a finger away (a call coming in): no console error, the top lets go.
  await touch(cdp, 'touchCancel', []);
  // The camera follows the player, so its own screen position hardly changes: measure it
  // against the rival's.
  const gap = (p) => [p.player[0] - p.rival[0], p.player[1] - p.rival[1]];
  const before = gap(started), after = gap(moved);
  const onScreen = Math.hypot(after[0] - before[0], after[1] - before[1]);
  if (onScreen < 20) throw new Error(`the player's top moved ${onScreen.toFixed(1)} px on screen`);
  const sideways = moved.playerWorld[0] - started.playerWorld[0];
  if (Math.abs(sideways) < 1) throw new Error(`the player's top moved ${sideways.toFixed(2)} m sideways`);

  // Hidden, the race stands still and pauses; shown again, the pause screen waits for a tap on
  // its resume button, and the race goes on from where it stood.
  // Hiding returns the game's probe from the same task: a separate probe before it would let a
  // busy page run frames in between and count them as run while hidden.
  const setHidden = (hidden) => page.evaluate((h) => {
    const before = h && Module._spinrace_probe ? JSON.parse(UTF8ToString(Module._spinrace_probe())) : null;
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
    return before;
  }, hidden);
  const wallFrom = Date.now();
  const hidden = await setHidden(true);
  const hiddenFrom = Date.now();
  await pause(1500);
  const stillHidden = await probe(page);
  if (stillHidden.time - hidden.time > 0.05)
    throw new Error(`hidden, the game ran on for ${(stillHidden.time - hidden.time).toFixed(2)} s`);
  const hiddenFor = (Date.now() - hiddenFrom) / 1000;  // at least this long hidden
  await setHidden(false);
  const shown = await waitFor(page, 'the pause screen', (p) => p.paused && p.resume, 5);
  const paused = await runFrames(page, 20);
  if (paused.time - shown.time > 0.05) throw new Error('paused, the race went on');
  // The real-time clock may count the shown time only, however slowly the page ran.
  const counted = paused.realtime - hidden.realtime, shownAtMost = (Date.now() - wallFrom) / 1000 - hiddenFor;
  if (counted > shownAtMost + 0.25)
    throw new Error(`the game's clock counted the hidden time: ${counted.toFixed(2)} s, shown at most ${shownAtMost.toFixed(2)} s`);
  await tapUntil(page, cdp, 'the resume button', (p) => p.resume, (p) => !p.paused);
  await waitFor(page, 'the race to go on', (p) => p.time > paused.time + 0.3, 5);

  // The rest of the race by touch, then a tap on the result brings the next race's title.
  const result = await raceByTouch(page, cdp, [195, 600], 90);
  const ready = await waitFor(page, 'the result\'s button', (p) => p.buttons.length > 0, 10);
  checkButtons(page, ready, 'the result, upright with a notch');
  await tapUntil(page, cdp, 'the result\'s button', (p) => p.buttons[0], (p) => p.state === TITLE_WAIT ||
    p.state < RESULT_WAIT && p.state !== result.state, 20);
  await waitFor(page, 'the next race\'s title', (p) => p.state === TITLE_WAIT, 30);
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

test('an autoplay race on its side reaches its result, and the save and records survive a cleared storage and a reload', async (browser) => {
  const errors = [];
  const { page, cdp } = await openPage(browser, '?autoplay=1&seed=3', LANDSCAPE.viewport, errors, notched(LANDSCAPE));
  await waitFor(page, 'the race', (p) => p.state === GAME_WAIT, 120);
  // The site's data cleared with the game open: the race's save must still reach the storage.
  await cdp.send('Storage.clearDataForOrigin', { origin: browser.spinraceUrl, storageTypes: 'indexeddb' });
  const result = await waitFor(page, 'the result screen', (p) => p.state === RESULT_WAIT, 300);
  await shot(page, 'web-landscape.png');
  if (result.buttons.length) checkButtons(page, result, 'the result, on its side');
  const readFile = (name) => page.evaluate((file) => {
    try { return new TextDecoder().decode(FS.readFile(file)); } catch (e) { return null; }
  }, `/data/${name}`);
  const readSave = () => readFile('savedata.json');
  const saved = await readSave();
  if (!saved) throw new Error('no save file after the race');
  const records = await readFile('records.json');
  // The page's storage may already hold races of the earlier cases.
  if (!records || !/"1":\{[^}]*"races":[1-9]/.test(records)) throw new Error(`records after the race: ${records}`);
  const ghost = records.includes('best_time') ? await readFile('ghost_1.bin') : '';
  if (ghost === null) throw new Error('a best time without its ghost');
  if (saved.trim().includes('\n')) throw new Error(`the save is not one line: ${saved}`);
  await waitFor(page, 'the copy to the browser\'s storage', (p) => p.synced, 30);
  if (page.spinraceLog.some((m) => /could not be written to the browser's storage/.test(m.text)))
    console.log('     (the first copy after the clearing failed and was written again)');
  await page.goto(`${browser.spinraceUrl}/?seed=3`);
  await waitFor(page, 'the title after the reload', (p) => p.state === TITLE_WAIT, 60);
  const reloaded = await readSave();
  if (reloaded !== saved) throw new Error(`after the reload the save is ${reloaded}, was ${saved}`);
  const reloadedRecords = await readFile('records.json');
  if (reloadedRecords !== records) throw new Error(`after the reload the records are ${reloadedRecords}, were ${records}`);
  if (ghost && (await readFile('ghost_1.bin')) !== ghost) throw new Error('the ghost did not survive the reload');
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

// The game's own time per frame during a race on a phone with the processor slowed four times:
// a figure for the notes, not a check, so it runs only when SPINRACE_WEB_FRAMETIME is set.
if (process.env.SPINRACE_WEB_FRAMETIME) {
  test('race frame time on a phone with the processor slowed 4x', async (browser) => {
    const errors = [];
    const { page, cdp } = await openPage(browser, '?autoplay=1&seed=3&stage=7', PHONE, errors);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const stats = (reset) => page.evaluate(
      (r) => JSON.parse(UTF8ToString(Module._spinrace_frame_stats(r))), reset);
    await waitFor(page, 'the race', (p) => p.state === GAME, 300);
    await stats(1);
    await waitFor(page, 'the end of the race', (p) => p.state > GAME_WAIT, 900);
    const race = await stats(0);
    console.log(`     ${race.frames} race frames: p50 ${race.p50} ms, p95 ${race.p95} ms`);
    if (!race.frames) throw new Error('no race frame was timed');
    if (errors.length) throw new Error(errors.join('; '));
    await page.close();
  });
}

test('with a notch, upright and on its side, the title, the race and the pause screen keep their buttons inside and big enough', async (browser) => {
  for (const [name, phone] of [['upright', NOTCHED], ['on its side', LANDSCAPE]]) {
    const errors = [];
    const { page, cdp } = await openPage(browser, '?seed=3', phone.viewport, errors, notched(phone));
    const title = await waitSafeArea(page, phone);
    checkButtons(page, title, `the title, ${name}`);
    // The title takes a tap anywhere.
    const middle = (p) => [p.screen[0] / 2 - 1, p.screen[1] / 2 - 1, 2, 2];
    await tapUntil(page, cdp, 'the title', middle, (p) => p.state >= GAME, 10);
    const race = await waitFor(page, 'the pause button', (p) => p.state === GAME_WAIT && p.pause &&
      p.buttons.length, 20);
    checkButtons(page, race, `the race, ${name}`);
    if (name === 'upright') await shot(page, 'web-notch-race.png');
    const pausedScreen = await tapUntil(page, cdp, 'the pause button', (p) => p.pause, (p) => p.paused && p.resume);
    checkButtons(page, await runFrames(page, 5), `the pause screen, ${name}`);
    await tapUntil(page, cdp, 'the resume button', (p) => p.resume, (p) => !p.paused);
    if (!pausedScreen) throw new Error('no pause screen');
    if (errors.length) throw new Error(`${name}: ${errors.join('; ')}`);
    await page.close();
  }
});

test('the language follows ?lang= and else the browser\'s languages', async (browser) => {
  const table = [
    { query: '?seed=3', languages: ['ja-JP', 'ja', 'en-US'], want: 'ja' },
    { query: '?seed=3', languages: ['fr-FR', 'en-GB'], want: 'en' },
    { query: '?seed=3', languages: ['de-DE'], want: 'en' },
    { query: '?seed=3&lang=ja', languages: ['en-US'], want: 'ja' },
    { query: '?seed=3&lang=en', languages: ['ja-JP'], want: 'en' },
  ];
  for (const c of table) {
    const errors = [];
    const { page } = await openPage(browser, c.query, PHONE, errors, (pg) => pg.evaluateOnNewDocument((langs) => {
      Object.defineProperty(navigator, 'languages', { get: () => langs });
      Object.defineProperty(navigator, 'language', { get: () => langs[0] });
    }, c.languages));
    const p = await waitFor(page, 'the title', (q) => q.state === TITLE_WAIT, 60);
    if (p.lang !== c.want) throw new Error(`${c.query} with ${c.languages}: the game's language is ${p.lang}, wanted ${c.want}`);
    // The build rewrites the Japanese face: one that cannot be opened or drawn says so here.
    const faults = page.spinraceLog.filter((m) => m.type === 'warn' && /Font:/.test(m.text));
    if (faults.length) throw new Error(`${c.query}: ${faults.map((m) => m.text).join('; ')}`);
    if (c.want === 'ja' && c.query === '?seed=3') { await runGame(page, 0.5); await shot(page, 'web-japanese.png'); }
    if (errors.length) throw new Error(errors.join('; '));
    await page.close();
  }
});

test('without WebGL2 the page says so, in its language, and downloads nothing more', async (browser) => {
  for (const c of [{ lang: 'en', says: 'This game needs WebGL 2' }, { lang: 'ja', says: 'WebGL 2 が必要' }]) {
    const errors = [], requested = [];
    const { page } = await openPage(browser, `?lang=${c.lang}`, PHONE, errors, (pg) => {
      pg.on('request', (r) => requested.push(path.basename(new URL(r.url()).pathname)));
      return pg.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
    });
    await page.waitForFunction(() => window.spinraceNoWebGL2 === true, { timeout: LOAD_SECONDS * 1000 });
    const shown = await page.evaluate(() => {
      const s = document.getElementById('status');
      return { text: s.innerText, visible: getComputedStyle(s).display !== 'none' };
    });
    if (!shown.visible || !shown.text.includes(c.says)) throw new Error(`${c.lang}: the page shows "${shown.text}"`);
    const big = requested.filter((n) => /^spinrace\.(wasm|data|js)$/.test(n));
    if (big.length) throw new Error(`${c.lang}: the page still downloaded ${big.join(', ')}`);
    if (c.lang === 'en') await shot(page, 'web-no-webgl2.png');
    if (errors.length) throw new Error(errors.join('; '));
    await page.close();
  }
});

// 1.6 Mbit/s down, 150 ms: a slow phone link.
const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 93750 };

// Loads the title, recording the bytes of every file as they came over the wire and the progress
// bar's every width.
async function loadMeasured(browser, link, cpu, query = '?seed=3') {
  const errors = [], wire = {};
  let navigated = 0;
  const { page, cdp } = await openPage(browser, 'blank.html', PHONE, errors, async (pg, c) => {
    await c.send('Network.enable');
    await c.send('Network.setCacheDisabled', { cacheDisabled: true });
    await c.send('Network.setBypassServiceWorker', { bypass: true });
    if (link) await c.send('Network.emulateNetworkConditions', link);
    if (cpu > 1) await c.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    const urls = {}, encodings = {};
    c.on('Network.responseReceived', (e) => {
      urls[e.requestId] = path.basename(new URL(e.response.url).pathname);
      encodings[e.requestId] = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '';
    });
    c.on('Network.loadingFinished', (e) => {
      if (urls[e.requestId]) wire[urls[e.requestId]] = { bytes: e.encodedDataLength, encoding: encodings[e.requestId] };
    });
    await pg.evaluateOnNewDocument(() => {
      // Whether the game's files were all here when the offline worker was registered.
      if (navigator.serviceWorker) {
        const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
        navigator.serviceWorker.register = (...args) => {
          window.spinraceWorkerAfterFiles = !!(window.Module && Module.calledRun);
          return register(...args);
        };
      }
      window.spinraceBar = [];
      new MutationObserver(() => {
        const fill = document.getElementById('fill');
        if (fill) window.spinraceBar.push(parseFloat(fill.style.width) || 0);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
    });
  });
  const t0 = Date.now();
  await page.goto(`${browser.spinraceUrl}/${query}`);
  navigated = Date.now();
  let firstFrame = null;
  const title = await waitFor(page, 'the title', (p) => {
    if (firstFrame === null && p.frame >= 1) firstFrame = Date.now();
    return p.state === TITLE_WAIT;
  }, 60, probeState);
  const titleAt = Date.now();
  return { page, cdp, errors, wire, title, firstFrame: (firstFrame || titleAt) - t0, titleAt: titleAt - t0,
    navigated: navigated - t0, bar: await page.evaluate(() => window.spinraceBar) };
}

test('on a slow link the files come compressed, small, and one bar shows their progress', async (browser) => {
  const m = await loadMeasured(browser, SLOW_LINK, 4);
  let total = 0;
  for (const name of ['spinrace.wasm', 'spinrace.js', 'spinrace.data']) {
    const w = m.wire[name];
    if (!w) throw new Error(`${name} was not downloaded`);
    if (w.encoding !== 'br') throw new Error(`${name} came with content-encoding "${w.encoding}", not br`);
    total += w.bytes;
  }
  if (total > MAX_DOWNLOAD) throw new Error(`the game's files are ${total} bytes over the wire, over ${MAX_DOWNLOAD}`);
  const bar = m.bar;
  if (bar.some((v, i) => i > 0 && v < bar[i - 1])) throw new Error(`the progress bar went back: ${bar}`);
  if (!bar.some((v) => v > 5 && v < 95)) throw new Error(`the progress bar never showed the way: ${bar}`);
  if (bar[bar.length - 1] < 99.9) throw new Error(`the progress bar ended at ${bar[bar.length - 1]}%`);
  // The worker downloads every file again to keep it: not while the page still needs the link.
  const worker = await m.page.evaluate(() => window.spinraceWorkerAfterFiles);
  if (worker !== true) throw new Error(`the offline worker was registered ${worker === false ? 'before the game\'s files had arrived' : 'not at all'}`);
  // Nobody can hear a sound before the first tap: the page's audio is not made before it.
  const audio = await m.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? 'made' : 'none'));
  if (audio !== 'none') throw new Error('the page made its audio before the first tap');
  // A figure, not a bound: a loaded machine is slower than a phone.
  console.log(`     ${total} bytes over the wire; title after ${(m.titleAt / 1000).toFixed(1)} s on 1.6 Mbit/s ` +
    `at 4x CPU (a phone's budget: 5 s)`);
  if (m.errors.length) throw new Error(m.errors.join('; '));
  await m.page.close();
});

test('opened once, the game starts again offline and can be installed', async (browser) => {
  const errors = [];
  const { page, cdp } = await openPage(browser, '?seed=3', PHONE, errors);
  await waitFor(page, 'the title', (p) => p.state === TITLE_WAIT, 60);
  // Ready: installed with every file in its cache, and active.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  if (manifest.display !== 'standalone') throw new Error(`the manifest's display is ${manifest.display}`);
  const installable = await cdp.send('Page.getInstallabilityErrors');
  if (installable.installabilityErrors.length)
    throw new Error(`not installable: ${JSON.stringify(installable.installabilityErrors)}`);
  page.spinraceOffline = true;
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.goto(`${browser.spinraceUrl}/?seed=3`);
  const p = await waitFor(page, 'the title offline', (q) => q.state === TITLE_WAIT, 60);
  if (!p.buttons.length) throw new Error('offline, the title has no button');
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

// The figures of the notes: time to the first frame and to the title taking a tap, on the slow
// link and on localhost, at three CPU speeds; then the page's main-thread work per frame (the
// animation-frame callbacks, the game's frame among them) in an autoplay race on a 390x844 phone
// at pixel ratios 2 and 3.
async function measure(browser) {
  for (const [linkName, link] of [['localhost', null], ['1.6 Mbit/s 150 ms', SLOW_LINK]]) {
    for (const cpu of [1, 4, 6]) {
      const m = await loadMeasured(browser, link, cpu);
      const bytes = Object.entries(m.wire).filter(([n]) => /^spinrace\./.test(n))
        .map(([n, w]) => `${n} ${w.bytes}`).join(', ');
      console.log(`${linkName.padEnd(18)} cpu ${cpu}x: first frame ${(m.firstFrame / 1000).toFixed(2)} s, ` +
        `title takes a tap ${(m.titleAt / 1000).toFixed(2)} s (${bytes})`);
      await m.page.close();
    }
  }
  // SPINRACE_WEB_MEASURE_LOADS: the start-up figures only.
  if (process.env.SPINRACE_WEB_MEASURE_LOADS) return;
  for (const cpu of [1, 4, 6]) {
    for (const ratio of [2, 3]) {
      const errors = [];
      const viewport = { ...NOTCHED.viewport, deviceScaleFactor: ratio };
      const { page, cdp } = await openPage(browser, '?autoplay=1&seed=3', viewport, errors, async (pg, c) => {
        if (cpu > 1) await c.send('Emulation.setCPUThrottlingRate', { rate: cpu });
        await pg.evaluateOnNewDocument(() => {
          window.spinraceWork = [];
          const real = window.requestAnimationFrame.bind(window);
          window.requestAnimationFrame = (cb) => real((t) => {
            const from = performance.now();
            try { cb(t); } finally { if (window.spinraceMeasure) window.spinraceWork.push(performance.now() - from); }
          });
        });
      });
      await waitFor(page, 'the race', (p) => p.state === GAME_WAIT, 120);
      await page.evaluate(() => { window.spinraceMeasure = true; });
      await runGame(page, 10);
      const work = (await page.evaluate(() => window.spinraceWork)).sort((a, b) => a - b);
      const mean = work.reduce((a, b) => a + b, 0) / work.length;
      console.log(`autoplay race, 390x844 at ${ratio}x, cpu ${cpu}x: main-thread work per frame mean ` +
        `${mean.toFixed(1)} ms, p95 ${work[Math.floor(work.length * 0.95)].toFixed(1)} ms over ${work.length} frames`);
      await cdp.detach().catch(() => {});
      await page.close();
    }
  }
}

(async () => {
  if (!fs.existsSync(path.join(ROOT, 'spinrace.wasm'))) {
    console.error(`No web build in ${ROOT}: run scripts/web.sh first`);
    process.exit(2);
  }
  const server = createServer(ROOT, {
    onRequest: (req, res) => {
      if (new URL(req.url, 'http://localhost').pathname !== '/blank.html') return true;
      res.writeHead(200, { 'Content-Type': 'text/html' });
      // An icon of its own: the browser's look for /favicon.ico would be a 404 in the console.
      res.end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return false;
    },
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spinrace-chromium-'));
  // No autoplay flag: sound must start from the test's first tap, as on a phone.
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile, protocolTimeout: LOAD_SECONDS * 1000,
  });
  browser.spinraceUrl = `http://127.0.0.1:${server.address().port}`;
  let passed = 0, failed = 0;
  if (MEASURE) {
    await measure(browser);
  } else {
    const only = process.env.SPINRACE_WEB_ONLY;
    for (const c of cases) {
      if (only && !c.name.includes(only)) continue;
      const start = Date.now();
      try {
        await c.fn(browser);
        passed++;
        console.log(`ok   ${c.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${c.name}: ${e.message}`);
        // A failed case leaves its page running: close it so that it does not slow the next.
        for (const pg of await browser.pages()) await pg.close().catch(() => {});
      }
    }
  }
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  if (!MEASURE) console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
