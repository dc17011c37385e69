// Finishes the built page in its folder, once every file is in place:
//   node web/tools/finish-page.mjs FOLDER
// - the web app's icons, from the game's icon (favicon.ico) scaled up, and
//   the tab's icon inside index.html;
// - sw.js, the service worker, with the list of the page's files and a
//   version that changes whenever any of them does;
// - a gzip and a brotli copy of every file that compresses, which the
//   server sends to a browser that takes them.
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {brotliCompressSync, constants, deflateSync, gzipSync} from 'node:zlib';

const folder = path.resolve(process.argv[2] ?? '');
if (!process.argv[2]) {
    console.error('usage: node finish-page.mjs FOLDER');
    process.exit(2);
}

// The largest picture of an .ico file of 32-bit pictures, as RGBA rows from the top.
function largestIconPicture(ico) {
    const count = ico.readUInt16LE(4);
    let best = null;
    for (let entry = 0; entry < count; entry++) {
        const at = 6 + entry * 16;
        const size = ico[at] || 256;
        const offset = ico.readUInt32LE(at + 12);
        if (!best || size > best.size) best = {size, offset};
    }
    const header = best.offset;
    const width = ico.readInt32LE(header + 4);
    const height = ico.readInt32LE(header + 8) / 2;
    if (ico.readUInt16LE(header + 14) !== 32) throw new Error('the icon is not of 32-bit pictures');
    const pixels = header + ico.readUInt32LE(header);
    const rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const from = pixels + ((height - 1 - y) * width + x) * 4;
            const to = (y * width + x) * 4;
            rgba[to] = ico[from + 2];
            rgba[to + 1] = ico[from + 1];
            rgba[to + 2] = ico[from];
            rgba[to + 3] = ico[from + 3];
        }
    }
    return {width, height, rgba};
}

const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
}

// The picture scaled by a whole factor, each pixel a square, as a PNG.
function scaledPng({width, height, rgba}, factor) {
    const size = [width * factor, height * factor];
    const rows = [];
    for (let y = 0; y < size[1]; y++) {
        const row = Buffer.alloc(1 + size[0] * 4);
        for (let x = 0; x < size[0]; x++) {
            const from = (Math.floor(y / factor) * width + Math.floor(x / factor)) * 4;
            rgba.copy(row, 1 + x * 4, from, from + 4);
        }
        rows.push(row);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size[0], 0);
    header.writeUInt32BE(size[1], 4);
    header.set([8, 6, 0, 0, 0], 8);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        pngChunk('IHDR', header),
        pngChunk('IDAT', deflateSync(Buffer.concat(rows), {level: 9})),
        pngChunk('IEND', Buffer.alloc(0)),
    ]);
}

function writeIcons() {
    const picture = largestIconPicture(readFileSync(path.join(folder, 'favicon.ico')));
    for (const size of [192, 512]) {
        const factor = Math.ceil(size / picture.width);
        writeFileSync(path.join(folder, `icon-${size}.png`), scaledPng(picture, factor));
    }
    inlineTabIcon(picture);
}

// The tab's icon goes into the page itself: a browser fetches a linked tab
// icon on its own, at times past the page's worker, so offline it would
// fail to load. At its own size it is a few hundred bytes.
function inlineTabIcon(picture) {
    const index = path.join(folder, 'index.html');
    const html = readFileSync(index, 'utf8');
    const link = '<link rel="icon" href="favicon.ico">';
    if (!html.includes(link)) throw new Error(`index.html has no ${link}`);
    const data = scaledPng(picture, 1).toString('base64');
    writeFileSync(
        index,
        html.replace(
            link, `<link rel="icon" type="image/png" href="data:image/png;base64,${data}">`));
}

const compressedEnding = /\.(gz|br)$/;

// Every file of the page but the service worker and the compressed copies,
// as paths from the folder.
function pageFiles(from = folder) {
    const files = [];
    for (const name of readdirSync(from).sort()) {
        const full = path.join(from, name);
        if (statSync(full).isDirectory())
            files.push(...pageFiles(full));
        else if (!compressedEnding.test(name))
            files.push(path.relative(folder, full).split(path.sep).join('/'));
    }
    return files.filter((file) => file !== 'sw.js' && file !== 'service_worker.js');
}

function writeServiceWorker() {
    const files = pageFiles();
    const hash = createHash('sha256');
    for (const file of files) hash.update(file).update(readFileSync(path.join(folder, file)));
    const worker = readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
    const list = JSON.stringify(['./', ...files], null, 1);
    writeFileSync(
        path.join(folder, 'sw.js'),
        `// Made by web/tools/finish-page.mjs from service_worker.js.\n` +
            `const offlineVersion = '${hash.digest('hex').slice(0, 16)}';\n` +
            `const offlineFiles = ${list};\n${worker}`);
    rmSync(path.join(folder, 'service_worker.js'));
}

// Only what shrinks by a tenth at least is worth a copy.
function compressAll() {
    for (const file of [...pageFiles(), 'sw.js']) {
        const full = path.join(folder, file);
        const bytes = readFileSync(full);
        const copies = {
            gz: gzipSync(bytes, {level: 9}),
            br: brotliCompressSync(bytes, {
                params: {
                    [constants.BROTLI_PARAM_QUALITY]: 11,
                    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
                },
            }),
        };
        for (const [ending, copy] of Object.entries(copies)) {
            const name = `${full}.${ending}`;
            if (copy.length <= bytes.length * 0.9)
                writeFileSync(name, copy);
            else
                rmSync(name, {force: true});
        }
    }
}

writeIcons();
writeServiceWorker();
compressAll();
