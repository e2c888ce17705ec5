// The web build in each browser engine a phone player may meet: chromium, Firefox (puppeteer over
// WebDriver BiDi, in a window: headless Firefox has no WebGL here) and WebKitGTK (MiniBrowser
// through WebKitWebDriver). Each engine gets a fresh profile and the same steps: an autoplay race to
// its result, the save across a reload, the title drawn, a click that starts the race and a drag
// that steers. The race must end with the same save, records and ghost in every engine as in
// chromium (the bot steps the world by a fixed time each frame, so the race is the same).
// An engine that is not installed is skipped with a note. Waits are bounded in game time.
//   node web/test/engines_test.cjs [BUILD_DIR] [--engines=chromium,firefox,webkit]
//   node web/test/engines_test.cjs [BUILD_DIR] --sessions=N [--engines=webkit] [--query=...]
//     (N fresh sessions that load the game and run 3 s of it: how often the page crashes)
//   --window=WxH (or "default") sizes the page, 450x800 unless told; --resizes=N resizes the
//   window N times in each counted session; --inject=FILE.js puts a script before the page's own
//   (to change what the game asks of WebGL); --webkit-trim=on leaves WebKitGTK's heap as glibc has it
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createServer } = require('../serve.cjs');
const { LOAD_SECONDS, probe, waitFor, runFrames } = require('./probe.cjs');
const { startDriver } = require('./webdriver.cjs');

const argv = process.argv.slice(2);
const option = (name) => {
  const a = argv.find((x) => x.startsWith(`--${name}=`));
  return a ? a.slice(name.length + 3) : null;
};
const ROOT = path.resolve(argv.find((a) => !a.startsWith('--')) || path.join(__dirname, '../../build/web'));
const ENGINES = (option('engines') || 'chromium,firefox,webkit').split(',');
const SESSIONS = Number(option('sessions') || 0);
const RESIZES = Number(option('resizes') || 0);
const TITLE_WAIT = 8, GAME_WAIT = 10, RESULT_WAIT = 14;
// CSS pixels; small enough for a window with its toolbar on the virtual screen.
const VIEW = (() => {
  // "default": the size the browser opens with.
  const [width, height] = (option('window') || '450x800').split('x').map((v) => Number(v) || 0);
  return { width, height };
})();

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// Under the machine's own library folder (x86_64-linux-gnu, aarch64-linux-gnu, ...).
const MINIBROWSER = process.env.MINIBROWSER || (() => {
  const where = fs.readdirSync('/usr/lib').map((d) => `/usr/lib/${d}/webkit2gtk-4.1/MiniBrowser`);
  return where.find((f) => fs.existsSync(f)) || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
})();

// The software GL driver in WebKitGTK's page process has its compositor thread read memory the
// page's thread has just freed. It crashes the page only when glibc hands that memory straight
// back to the system (trimming the top of the heap), so the heap is not trimmed there.
// --webkit-trim=on keeps glibc's default, to count the crashes.
const WEBKIT_ENV = option('webkit-trim') === 'on' ? process.env : {
  ...process.env,
  GLIBC_TUNABLES: [process.env.GLIBC_TUNABLES, 'glibc.malloc.trim_threshold=2147483647'].filter(Boolean).join(':'),
};

// Every engine's page offers the same few calls: goto, evaluate (a function and JSON arguments,
// awaited in the page), mouse moves and presses in CSS pixels, close.
function puppeteerPage(page) {
  return {
    goto: (url) => page.goto(url),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: () => page.mouse.down(),
    mouseUp: () => page.mouse.up(),
  };
}

function webdriverPage(session) {
  return {
    goto: (url) => session.goto(url),
    async evaluate(fn, ...args) {
      const out = await session.command('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
            .then((v) => done({ value: v === undefined ? null : v }), (e) => done({ error: String(e) }));`,
        args,
      });
      if (out && out.error) throw new Error(out.error);
      return out ? out.value : null;
    },
    mouseMove: (x, y) => session.mouseMove(x, y),
    mouseDown: () => session.mouseDown(),
    mouseUp: () => session.mouseUp(),
  };
}

function tempProfile(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `spinrace-${name}-`));
}

// Each launcher returns { page, output, close } for a fresh profile, or throws a note if the
// engine is not installed.
const LAUNCH = {
  async chromium() {
    if (!fs.existsSync(CHROMIUM)) throw Object.assign(new Error(`no ${CHROMIUM}`), { skip: true });
    const puppeteer = require('puppeteer-core');
    const profile = tempProfile('chromium');
    const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile,
      protocolTimeout: LOAD_SECONDS * 1000 });
    const page = await browser.newPage();
    await page.setViewport({ ...VIEW, deviceScaleFactor: 1 });
    return withConsole(page, puppeteerPage(page), async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    });
  },
  async firefox() {
    if (!fs.existsSync(FIREFOX)) throw Object.assign(new Error(`no ${FIREFOX}`), { skip: true });
    if (!process.env.DISPLAY) throw Object.assign(new Error('no display (run under xvfb-run)'), { skip: true });
    const puppeteer = require('puppeteer-core');
    const profile = tempProfile('firefox');
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: FIREFOX, headless: false, userDataDir: profile,
      protocolTimeout: LOAD_SECONDS * 1000,
    });
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ ...VIEW, deviceScaleFactor: 1 });
    return withConsole(page, puppeteerPage(page), async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    });
  },
  async webkit() {
    for (const f of [WEBKIT_DRIVER, MINIBROWSER])
      if (!fs.existsSync(f)) throw Object.assign(new Error(`no ${f}`), { skip: true });
    if (!process.env.DISPLAY) throw Object.assign(new Error('no display (run under xvfb-run)'), { skip: true });
    const output = [];
    const driver = await startDriver(WEBKIT_DRIVER, (line) => output.push(line), WEBKIT_ENV);
    const session = await driver.newSession({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    });
    if (VIEW.width) await session.setWindowSize(VIEW.width, VIEW.height);
    const page = webdriverPage(session);
    page.setWindowSize = (w, h) => session.setWindowSize(w, h);
    // The window's size includes no toolbar in automation; the page says what it got.
    return { page, output, errors: [], async close() { await session.close(); await driver.stop(); } };
  },
};

function withConsole(pptr, page, close) {
  const errors = [];
  pptr.on('console', (m) => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
  pptr.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  return { page, output: [], errors, close };
}

// The files the race leaves in the data folder, as text (the ghost as its digest).
async function dataFiles(page) {
  const files = await page.evaluate(() => {
    const read = (name, binary) => {
      try {
        const bytes = FS.readFile(`/data/${name}`);
        return binary ? Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('') : new TextDecoder().decode(bytes);
      } catch (e) { return null; }
    };
    return { save: read('savedata.json'), records: read('records.json'), ghost: read('ghost_1.bin', true) };
  });
  if (files.ghost) files.ghost = crypto.createHash('sha256').update(Buffer.from(files.ghost, 'hex')).digest('hex');
  return files;
}

// Drawn right after the game's frame (the drawing buffer is not kept past it), scaled down.
function canvasStats(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const c = document.createElement('canvas');
    c.width = 90; c.height = 160;
    const g = c.getContext('2d');
    g.drawImage(Module.canvas, 0, 0, c.width, c.height);
    const px = g.getImageData(0, 0, c.width, c.height).data, colours = new Set();
    let sum = 0, sum2 = 0;
    for (let i = 0; i < px.length; i += 4) {
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      const l = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
      sum += l; sum2 += l * l;
    }
    const n = px.length / 4, mean = sum / n;
    resolve({ colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) });
  })));
}

// One engine's run: what the race left behind, for the comparison with chromium.
async function runEngine(name, url, log) {
  const b = await LAUNCH[name]();
  const { page } = b;
  const step = (what) => log(`     ${name}: ${what}`);
  try {
    await page.goto(`${url}/?autoplay=1&seed=3`);
    await waitFor(page, 'the autoplay race', (p) => p.state === GAME_WAIT, 120);
    await waitFor(page, 'the autoplay race\'s result', (p) => p.state === RESULT_WAIT, 300);
    await waitFor(page, 'the copy to the browser\'s storage', (p) => p.synced, 30);
    const files = await dataFiles(page);
    if (!files.save) throw new Error('no save after the race');
    step(`the race ended: records ${files.records}`);

    await page.goto(`${url}/?seed=3`);
    await waitFor(page, 'the title after the reload', (p) => p.state === TITLE_WAIT, 60);
    const reloaded = await dataFiles(page);
    for (const k of Object.keys(files))
      if (reloaded[k] !== files[k]) throw new Error(`after the reload ${k} is ${reloaded[k]}, was ${files[k]}`);
    await runFrames(page, 30);
    const stats = await canvasStats(page);
    if (stats.colours < 40 || stats.spread < 15)
      throw new Error(`the title looks blank: ${stats.colours} colours, spread ${stats.spread.toFixed(1)}`);
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    step(`the title is drawn (${stats.colours} colours) in a ${size.join('x')} page; the save survived the reload`);

    // A click anywhere on the title starts the race; a press held and dragged sideways steers.
    await page.mouseMove(size[0] / 2, size[1] / 2);
    await page.mouseDown();
    await runFrames(page, 2);
    await page.mouseUp();
    const started = await waitFor(page, 'the race after a click', (p) => p.state === GAME_WAIT && p.playerWorld, 10);
    const [x0, y0] = [size[0] / 2, size[1] * 0.7];
    await page.mouseMove(x0, y0);
    await page.mouseDown();
    for (let i = 1; i <= 10; i++) {
      await page.mouseMove(x0 + i * 8, y0 - i * 4);
      await runFrames(page, 1);
    }
    const from = await probe(page);
    const moved = await waitFor(page, '1 s of dragging', (p) => p.time >= from.time + 1, 6);
    await page.mouseUp();
    const sideways = moved.playerWorld[0] - started.playerWorld[0];
    if (Math.abs(sideways) < 1) throw new Error(`dragged, the player's top moved ${sideways.toFixed(2)} m sideways`);
    step(`a click started the race, a drag moved the top ${sideways.toFixed(2)} m sideways`);
    if (b.errors.length) throw new Error(b.errors.join('; '));
    return files;
  } catch (e) {
    e.pageCrashed = b.output.some((l) => /WebProcess CRASHED/.test(l));
    if (b.output.length) e.message += `\n     ${name}'s last output:\n       ${b.output.slice(-15).join('\n       ')}`;
    throw e;
  } finally {
    await b.close().catch(() => {});
  }
}

// Fresh sessions that load the game and race: a page process that dies shows as frames that stop
// or a page that no longer answers.
async function crashRate(name, url, query) {
  let crashed = 0, failed = 0, done = 0;
  for (let i = 0; i < SESSIONS; i++) {
    let b;
    try {
      b = await LAUNCH[name]();
      await b.page.goto(`${url}/${query}`);
      // The title, or with autoplay the race, and three seconds of it.
      await waitFor(b.page, 'the game', (p) => p.state >= TITLE_WAIT, 120);
      if (RESIZES && b.page.setWindowSize) {
        for (let r = 0; r < RESIZES; r++) {
          await b.page.setWindowSize(r % 2 ? 600 : 1200, r % 2 ? 900 : 1000);
          await runFrames(b.page, 10);
        }
      }
      await runFrames(b.page, 180);
      console.log(`session ${i + 1}: ok`);
    } catch (e) {
      if (e.skip) throw e;
      // WebKitGTK's browser says so when its page process dies; anything else is another fault.
      const crash = b && b.output.find((l) => /WebProcess CRASHED/.test(l));
      if (crash) crashed++;
      else failed++;
      const seen = b && b.page.lastProbe;
      console.log(`session ${i + 1}: ${crash ? 'CRASHED' : 'FAILED'} ${e.message.split('\n')[0].slice(0, 200)}` +
        (seen ? ` (last seen: state ${seen.state}, frame ${seen.frame})` : ' (before the first frame)'));
    } finally {
      if (b) await b.close().catch(() => {});
    }
    done++;
  }
  console.log(`${name}: ${crashed} of ${done} fresh sessions crashed, ${failed} failed otherwise (${query}, ${VIEW.width}x${VIEW.height})`);
  return crashed + failed;
}

(async () => {
  if (!fs.existsSync(path.join(ROOT, 'spinrace.wasm'))) {
    console.error(`No web build in ${ROOT}: run scripts/web.sh first`);
    process.exit(2);
  }
  const inject = option('inject') ? fs.readFileSync(option('inject'), 'utf8') : null;
  const server = createServer(ROOT, {
    onRequest: (req, res) => {
      const p = new URL(req.url, 'http://localhost').pathname;
      if (!inject || (p !== '/' && p !== '/index.html')) return true;
      const html = fs.readFileSync(path.join(ROOT, 'index.html'), 'utf8')
        .replace('<head>', `<head><script>${inject}</script>`);
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
      res.end(html);
      return false;
    },
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  let failed = 0, passed = 0;
  if (SESSIONS > 0) {
    for (const name of ENGINES) failed += await crashRate(name, url, option('query') || '?autoplay=1&seed=3');
  } else {
    let reference = null;
    for (const name of ENGINES) {
      const start = Date.now();
      try {
        let files;
        try {
          files = await runEngine(name, url, console.log);
        } catch (e) {
          // Should WebKitGTK's page process still die inside the software GL driver (see
          // WEBKIT_ENV), that is said loudly and the engine runs once more in a fresh session.
          if (!e.pageCrashed) throw e;
          console.log(`     ${name}: THE PAGE PROCESS CRASHED (${e.message.split('\n')[0]}); once more in a fresh session`);
          files = await runEngine(name, url, console.log);
        }
        if (name === 'chromium') reference = files;
        else if (!reference) throw new Error('no chromium run to compare the race with');
        else {
          for (const k of Object.keys(files))
            if (files[k] !== reference[k]) throw new Error(`the race left ${k} ${files[k]}, chromium ${reference[k]}`);
        }
        passed++;
        console.log(`ok   ${name}: race, save, reload, title, click, drag${name === 'chromium' ? '' : ' (the same race as chromium)'} ` +
          `(${((Date.now() - start) / 1000).toFixed(1)} s)`);
      } catch (e) {
        if (e.skip) { console.log(`skip ${name}: ${e.message}`); continue; }
        failed++;
        console.log(`FAIL ${name}: ${e.message}`);
      }
    }
    console.log(`engines: ${passed} passed, ${failed} failed`);
  }
  server.close();
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
