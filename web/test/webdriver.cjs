// Just enough of the W3C WebDriver protocol to drive WebKitGTK's MiniBrowser through Debian's
// WebKitWebDriver: open a session, go to an address, run a script, move and press the mouse,
// size the window. Node's own fetch; no package.
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {
  constructor(command, status, value) {
    super(`${command}: ${value.error || status}: ${value.message || JSON.stringify(value)}`);
    this.code = value.error || String(status);
  }
}

class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const url = `${this.base}/session/${this.id}${path}`;
    const res = await fetch(url, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json().catch(() => ({ value: { error: `HTTP ${res.status}` } }));
    if (!res.ok || (json.value && json.value.error)) throw new WebDriverError(`${method} ${path}`, res.status, json.value || {});
    return json.value;
  }

  goto(url) { return this.command('POST', '/url', { url }); }
  refresh() { return this.command('POST', '/refresh', {}); }
  // `fn` runs in the page with `args`; its result comes back as JSON.
  evaluate(fn, ...args) {
    return this.command('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }
  setWindowSize(width, height) { return this.command('POST', '/window/rect', { width, height }); }
  // One mouse, kept between calls: a press stays down until `mouseUp`.
  mouse(steps) {
    return this.command('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }],
    });
  }
  mouseMove(x, y) { return this.mouse([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]); }
  mouseDown() { return this.mouse([{ type: 'pointerDown', button: 0 }]); }
  mouseUp() { return this.mouse([{ type: 'pointerUp', button: 0 }]); }
  async close() {
    await fetch(`${this.base}/session/${this.id}`, { method: 'DELETE' }).catch(() => {});
  }
}

function stopGroup(child) {
  try { process.kill(-child.pid, 'SIGTERM'); } catch (e) { /* already gone */ }
}

// Starts the driver on a free port; `onOutput` gets its (and the browser's) output line by line.
// `env` is the environment of the driver and so of the browser it starts.
async function startDriver(binary, onOutput, env = process.env) {
  const port = await freePort();
  // Its own process group: the browser it starts goes down with it, even after a crash.
  const child = spawn(binary, [`--port=${port}`], { stdio: ['ignore', 'pipe', 'pipe'], detached: true, env });
  const forward = (chunk) => { for (const line of String(chunk).split('\n')) if (line) onOutput(line); };
  child.stdout.on('data', forward);
  child.stderr.on('data', forward);
  const base = `http://127.0.0.1:${port}`;
  // Ready when it answers its status; a driver that does not start is a failure, not a hang.
  for (let i = 0; ; i++) {
    if (child.exitCode !== null) throw new Error(`${binary} exited with ${child.exitCode}`);
    const ok = await fetch(`${base}/status`).then((r) => r.ok, () => false);
    if (ok) break;
    if (i > 200) { stopGroup(child); throw new Error(`${binary} did not answer on port ${port}`); }
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    async newSession(capabilities) {
      const res = await fetch(`${base}/session`, {
        method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
      });
      const json = await res.json();
      if (!res.ok || json.value.error) throw new WebDriverError('POST /session', res.status, json.value);
      return new Session(base, json.value.sessionId);
    },
    stop() {
      const exited = new Promise((r) => (child.exitCode !== null ? r() : child.on('exit', r)));
      stopGroup(child);
      return exited;
    },
  };
}

module.exports = { startDriver };
