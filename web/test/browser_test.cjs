// The web build in a real browser (headless chromium): loading, drawing, touch, a whole race,
// the save and the records across a reload and the safe area. Serves build/web itself on a free
// local port.
// Prints one line per case and "N passed, N failed" at the end; exits non-zero on a failure.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web'));
// Where to keep a picture of the race on the phone, if anywhere.
const SHOT = process.env.SPINRACE_WEB_SCREENSHOT || '';
// The flow's states, as the probe reports them.
const TITLE_WAIT = 8, GAME = 9, GAME_WAIT = 10, RESULT_WAIT = 14;

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function serve(root) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function probe(page) {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._spinrace_probe
    ? JSON.parse(UTF8ToString(Module._spinrace_probe())) : null));
}

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && test(last)) return last;
    await sleep(200);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; last probe ${JSON.stringify(last)}`);
}

async function openPage(browser, query, viewport, failures) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => { if (m.type() === 'error') failures.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => failures.push(`request failed: ${r.url()}`));
  await page.goto(`${browser.spinraceUrl}/${query}`);
  return page;
}

const PHONE = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A tap on the middle of a probe rectangle (drawable pixels from the bottom) on the phone.
async function tapRect(cdp, probed, [x, y, w, h]) {
  const ratio = PHONE.deviceScaleFactor;
  const at = [(x + w / 2) / ratio, (probed.screen[1] - y - h / 2) / ratio];
  await touch(cdp, 'touchStart', [at]);
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('the page loads without console errors and the canvas is not blank', async (browser) => {
  const errors = [];
  const page = await openPage(browser, '?seed=3', PHONE, errors);
  await waitFor(page, 'the title', (p) => p.state === TITLE_WAIT, 60);
  await sleep(500);
  const stats = pixelStats(await page.screenshot({ type: 'png' }));
  if (stats.colours < 40 || stats.spread < 15)
    throw new Error(`the canvas looks blank: ${stats.colours} colours, spread ${stats.spread.toFixed(1)}`);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (size[0] !== 540 || size[1] !== 960)
    throw new Error(`canvas is ${size.join('x')} pixels, expected 540x960 at a pixel ratio of 1.5`);
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

test('by touch: a tap starts the race, a drag steers, the race ends and a tap goes on', async (browser) => {
  const errors = [];
  const page = await openPage(browser, '?seed=3', PHONE, errors);
  const cdp = await page.createCDPSession();
  await waitFor(page, 'the title', (p) => p.state === TITLE_WAIT, 60);
  await touch(cdp, 'touchStart', [[180, 400]]);
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
  const started = await waitFor(page, 'the race', (p) => p.state === GAME_WAIT && p.rival, 10);
  // Browsers hold sound back until a gesture: the tap was one.
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
    ? Module.SDL2.audioContext.state : 'no audio context');
  if (audio !== 'running') throw new Error(`after the first tap the sound is ${audio}`);
  // Sideways to the right and held: the top must leave the line it stood on.
  await touch(cdp, 'touchStart', [[180, 450]]);
  for (let i = 1; i <= 10; i++) {
    await touch(cdp, 'touchMove', [[180 + i * 8, 450 - i * 4]]);
    await sleep(50);
  }
  await sleep(1000);
  const moved = await probe(page);
  if (SHOT) await page.screenshot({ path: SHOT });
  await touch(cdp, 'touchEnd', []);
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
  const setHidden = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hidden = await probe(page);
  await sleep(1500);
  const stillHidden = await probe(page);
  if (stillHidden.time - hidden.time > 0.05)
    throw new Error(`hidden, the game ran on for ${(stillHidden.time - hidden.time).toFixed(2)} s`);
  await setHidden(false);
  const shown = await waitFor(page, 'the pause screen', (p) => p.paused && p.resume, 5);
  await sleep(500);
  const paused = await probe(page);
  if (paused.time - shown.time > 0.05) throw new Error('paused, the race went on');
  if (paused.realtime - stillHidden.realtime > 1.5)
    throw new Error(`the game's clock counted the hidden time: ${paused.realtime - stillHidden.realtime} s`);
  await tapRect(cdp, paused, paused.resume);
  const resumed = await waitFor(page, 'the race to go on', (p) => !p.paused && p.time > paused.time + 0.3, 10);

  // The rest of the race by touch: a finger held forward, steering back to the middle of the
  // course, until the result shows; then a tap on the result brings the next race's title.
  await touch(cdp, 'touchStart', [[180, 500]]);
  const end = Date.now() + 180 * 1000;
  let last = resumed;
  for (let i = 0; last.state < RESULT_WAIT; i++) {
    if (Date.now() > end) throw new Error(`the race by touch did not end: ${JSON.stringify(last)}`);
    const x = last.playerWorld ? last.playerWorld[0] : 0;
    await touch(cdp, 'touchMove', [[180 + Math.max(-40, Math.min(40, -x * 10)), 380 + (i % 2)]]);
    await sleep(100);
    last = await probe(page);
  }
  await touch(cdp, 'touchEnd', []);
  await sleep(1500);  // the result takes taps once it has shown
  const result = await probe(page);
  if (!result.buttons.length) throw new Error('the result screen has no button');
  await tapRect(cdp, result, result.buttons[0]);
  await waitFor(page, 'the next race\'s title', (p) => p.state === TITLE_WAIT, 30);
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

test('an autoplay race reaches its result and the save and records survive a reload', async (browser) => {
  const errors = [];
  const page = await openPage(browser, '?autoplay=1&seed=3', PHONE, errors);
  await waitFor(page, 'the result screen', (p) => p.state === RESULT_WAIT, 300);
  const readFile = (name) => page.evaluate((path) => {
    try { return new TextDecoder().decode(FS.readFile(path)); } catch (e) { return null; }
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
  await sleep(1500);  // the copy to the browser's storage runs in the background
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
    const page = await openPage(browser, '?autoplay=1&seed=3&stage=7', PHONE, errors);
    const cdp = await page.createCDPSession();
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

test('on a phone with a notch every button stays inside the safe area', async (browser) => {
  const errors = [];
  const viewport = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
  const cdp = await page.createCDPSession();
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.goto(`${browser.spinraceUrl}/?seed=3`);
  const want = [insets.left * 2, insets.bottom * 2, 780 - (insets.left + insets.right) * 2,
    1688 - (insets.top + insets.bottom) * 2];
  const p = await waitFor(page, 'the title with the safe area',
    (q) => q.state === TITLE_WAIT && q.safe.every((v, i) => Math.abs(v - want[i]) < 1), 60);
  await sleep(300);
  const q = await probe(page);
  if (!q.buttons.length) throw new Error('no button on the title screen');
  const [sx, sy, sw, sh] = p.safe;
  for (const [x, y, w, h] of q.buttons) {
    if (x < sx - 1 || y < sy - 1 || x + w > sx + sw + 1 || y + h > sy + sh + 1)
      throw new Error(`button [${x}, ${y}, ${w}, ${h}] leaves the safe area [${p.safe}]`);
  }
  if (errors.length) throw new Error(errors.join('; '));
  await page.close();
});

(async () => {
  if (!fs.existsSync(path.join(ROOT, 'spinrace.wasm'))) {
    console.error(`No web build in ${ROOT}: run scripts/web.sh first`);
    process.exit(2);
  }
  const server = await serve(ROOT);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spinrace-chromium-'));
  // No autoplay flag: sound must start from the test's first tap, as on a phone.
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile,
  });
  browser.spinraceUrl = `http://127.0.0.1:${server.address().port}`;
  const only = process.env.SPINRACE_WEB_ONLY;
  let passed = 0, failed = 0;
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
    }
  }
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
