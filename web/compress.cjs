// Writes FILE.br (brotli, quality 11) and FILE.gz (gzip -9) beside each file given, and prints
// the three sizes of each: the bytes a phone downloads.
//   node web/compress.cjs FILE...
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

let raw = 0, gz = 0, br = 0;
for (const file of process.argv.slice(2)) {
  const body = fs.readFileSync(file);
  const g = zlib.gzipSync(body, { level: 9 });
  const b = zlib.brotliCompressSync(body, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  });
  fs.writeFileSync(file + '.gz', g);
  fs.writeFileSync(file + '.br', b);
  raw += body.length; gz += g.length; br += b.length;
  console.log(`  ${path.basename(file).padEnd(22)} ${String(body.length).padStart(9)} raw, ` +
    `${String(g.length).padStart(9)} gzip, ${String(b.length).padStart(9)} brotli`);
}
console.log(`  ${'total'.padEnd(22)} ${String(raw).padStart(9)} raw, ${String(gz).padStart(9)} gzip, ` +
  `${String(br).padStart(9)} brotli`);
