// Serves the web build with its precompressed files: spinrace.wasm.br where the browser takes
// brotli, .gz where it takes gzip, the file itself otherwise. Used by `scripts/web.sh --serve`
// and by the browser test.
//   node web/serve.cjs DIR [PORT]
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Accept-Encoding "gzip, deflate, br" -> the encodings taken (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && parseFloat(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

function createServer(root, options = {}) {
  root = path.resolve(root);
  return http.createServer((req, res) => {
    let p;
    try {
      p = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400); res.end(); return;
    }
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    if (options.onRequest && options.onRequest(req, res) === false) return;
    const takes = accepted(req.headers['accept-encoding']);
    const choices = [['br', '.br'], ['gzip', '.gz']].filter(([e, ext]) => takes.has(e) &&
      fs.existsSync(file + ext));
    const [encoding, ext] = choices[0] || [null, ''];
    fs.readFile(file + ext, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Vary': 'Accept-Encoding',
        // The service worker keeps the files offline; the server always gives the newest.
        'Cache-Control': 'no-cache',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
}

module.exports = { createServer, accepted };

if (require.main === module) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  createServer(root).listen(port, '127.0.0.1', () => {
    console.log(`Serving ${root} on http://127.0.0.1:${port}/ (Ctrl-C stops)`);
  });
}
