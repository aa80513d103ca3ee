// What a portal sends before the game can start: the wasm and the JavaScript of the web build
// (the page and the game's files not counted), raw and gzip-compressed at the best level.
//   node web/tests/sizes.mjs [BUILD_FOLDER]     (after ./run web; default build/web)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const folder = process.argv[2] ?? path.resolve(import.meta.dirname, '..', '..', 'build', 'web');
const files = ['fernwick.wasm', 'fernwick.js'];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

let raw = 0;
let gzip = 0;
for (const name of files) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    console.log(`${name.padEnd(14)} ${String(bytes.length).padStart(9)} B raw (${kib(bytes.length)}), ${String(packed).padStart(8)} B gzip (${kib(packed)})`);
}
console.log(`${'together'.padEnd(14)} ${String(raw).padStart(9)} B raw (${kib(raw)}), ${String(gzip).padStart(8)} B gzip (${kib(gzip)}; bar: 2 MB)`);
