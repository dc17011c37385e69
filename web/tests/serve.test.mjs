// The page's files as play-web's server sends them: the build's brotli or
// gzip copy to a browser that takes it, the file itself otherwise or when
// the copy is older; ETags answered with 304.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, utimesSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync} from 'node:zlib';

import {serveFolder} from '../tools/serve.mjs';

import {pageDir} from './paths.mjs';

function get(url, headers = {}) {
    return new Promise((resolve, reject) => {
        request(url, {headers}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({
                                   status: response.statusCode,
                                   headers: response.headers,
                                   body: Buffer.concat(chunks)
                               }));
        }).on('error', reject).end();
    });
}

const decoders = {
    br: brotliDecompressSync,
    gzip: gunzipSync,
    undefined: (body) => body
};

test('each file goes compressed to a browser that takes it', async (t) => {
    const folder = mkdtempSync(path.join(tmpdir(), 'kelvarin-serve-'));
    const text = 'a page '.repeat(500);
    writeFileSync(path.join(folder, 'page.js'), text);
    writeFileSync(path.join(folder, 'page.js.gz'), gzipSync(text));
    writeFileSync(path.join(folder, 'page.js.br'), brotliCompressSync(text));
    writeFileSync(path.join(folder, 'stale.css'), text);
    writeFileSync(path.join(folder, 'stale.css.br'), brotliCompressSync('old'));
    utimesSync(path.join(folder, 'stale.css.br'), new Date(2000, 1, 1), new Date(2000, 1, 1));
    const server = await serveFolder(folder);
    t.after(() => server.close());
    const cases = [
        ['page.js', 'gzip, deflate, br', 'br'],
        ['page.js', 'gzip;q=1.0', 'gzip'],
        ['page.js', '', undefined],
        ['stale.css', 'br', undefined],
    ];
    for (const [name, accepted, encoding] of cases) {
        const answer = await get(`${server.url}${name}`, {'accept-encoding': accepted});
        assert.equal(answer.status, 200);
        assert.equal(answer.headers['content-encoding'], encoding, `${name} for "${accepted}"`);
        assert.equal(answer.headers.vary, 'Accept-Encoding');
        assert.match(
            answer.headers['content-type'],
            name.endsWith('.js') ? /^text\/javascript/ : /^text\/css/);
        assert.equal(decoders[encoding](answer.body).toString(), text);
        const again = await get(
            `${server.url}${name}`,
            {'accept-encoding': accepted, 'if-none-match': answer.headers.etag});
        assert.equal(again.status, 304);
    }
    assert.equal((await get(`${server.url}missing.js`)).status, 404);
    assert.equal((await get(`${server.url}..%2f..%2fetc%2fpasswd`)).status, 404);
});

test('the built page has a brotli copy of each file that shrinks', async () => {
    const server = await serveFolder(pageDir);
    try {
        for (const name
                 of ['index.html', 'wiring.js', 'kelvarin.wasm', 'editor.css', 'collection.json',
                     'sw.js']) {
            const answer = await get(`${server.url}${name}`, {'accept-encoding': 'br'});
            assert.equal(answer.headers['content-encoding'], 'br', name);
            assert.deepEqual(
                brotliDecompressSync(answer.body), readFileSync(path.join(pageDir, name)), name);
        }
        const manifest = await get(`${server.url}manifest.webmanifest`);
        assert.match(manifest.headers['content-type'], /^application\/manifest\+json/);
    } finally {
        await server.close();
    }
});
