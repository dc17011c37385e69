// Serves a folder of static files on 127.0.0.1 on a free port.
//   node web/tools/serve.mjs FOLDER [PORT]   prints the URL, serves until stopped
// A file's brotli or gzip copy beside it (FILE.br, FILE.gz, as the build
// makes them) goes to a browser that takes it, when it is no older than
// the file. Every answer carries an ETag, so that a browser asks again
// cheaply.
import {readFile, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.webmanifest': 'application/manifest+json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.kvn': 'text/plain; charset=utf-8',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

async function fileFacts(file) {
    try {
        const facts = await stat(file);
        return facts.isFile() ? facts : null;
    } catch {
        return null;
    }
}

// The file to send for the request: the best copy the browser accepts.
async function chooseCopy(file, request) {
    const original = await fileFacts(file);
    if (!original) return null;
    const accepted = String(request.headers['accept-encoding'] ?? '')
                         .split(',')
                         .map((part) => part.trim().split(';')[0]);
    for (const [encoding, ending] of encodings) {
        if (!accepted.includes(encoding)) continue;
        const copy = await fileFacts(file + ending);
        if (copy && copy.mtimeMs >= original.mtimeMs)
            return {path: file + ending, facts: copy, encoding};
    }
    return {path: file, facts: original, encoding: null};
}

export function serveFolder(folder, port = 0) {
    const root = path.resolve(folder);
    const server = createServer(async (request, response) => {
        const {pathname} = new URL(request.url, 'http://localhost');
        let relative;
        try {
            relative = decodeURIComponent(pathname).replace(/\/$/, '/index.html');
        } catch {
            response.writeHead(400).end();
            return;
        }
        const file = path.join(root, path.normalize(relative));
        if (!file.startsWith(root + path.sep) || !['GET', 'HEAD'].includes(request.method)) {
            response.writeHead(404).end();
            return;
        }
        const copy = await chooseCopy(file, request);
        if (!copy) {
            response.writeHead(404).end();
            return;
        }
        const etag =
            `"${copy.facts.size.toString(36)}-${Math.floor(copy.facts.mtimeMs).toString(36)}${
                copy.encoding ? `-${copy.encoding}` : ''}"`;
        const headers = {
            'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
            'Cache-Control': 'no-cache',
            'ETag': etag,
            'Vary': 'Accept-Encoding',
        };
        if (copy.encoding) headers['Content-Encoding'] = copy.encoding;
        if (request.headers['if-none-match'] === etag) {
            response.writeHead(304, headers).end();
            return;
        }
        try {
            const body = await readFile(copy.path);
            headers['Content-Length'] = body.length;
            response.writeHead(200, headers);
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((done) => {
                    server.close(done);
                    server.closeAllConnections?.();
                }),
            });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [folder, port] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: node serve.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const {url} = await serveFolder(folder, Number(port ?? 0));
    console.log(url);
}
