// Serves a folder of static files on 127.0.0.1 on a free port.
//   node web/tools/serve.mjs FOLDER [PORT]   prints the URL, serves until stopped
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.kvn': 'text/plain; charset=utf-8',
};

export function serveFolder(folder, port = 0) {
    const root = path.resolve(folder);
    const server = createServer(async (request, response) => {
        const {pathname} = new URL(request.url, 'http://localhost');
        const relative = decodeURIComponent(pathname).replace(/\/$/, '/index.html');
        const file = path.join(root, path.normalize(relative));
        if (!file.startsWith(root + path.sep) || !['GET', 'HEAD'].includes(request.method)) {
            response.writeHead(404).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
            });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((done) => server.close(done)),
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
