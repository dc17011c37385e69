// Bundles the page's modules for the web, minified, into the page's folder:
//   node web/tools/bundle-page.mjs PAGE_SOURCES MODULES FOLDER
// PAGE_SOURCES is web/page, MODULES the folder of emscripten's kelvarin*.js.
// Over HTTP/1.1 each module the first board waits for costs a request,
// and a browser asks for only six at a time, so the first board's modules
// go into main.js and what it shares with the rest of the page into
// chunks that index.html asks for beside main.js. Everything else (the
// wiring, the editor, the workers and their solver) stays out of the
// first board's way and loads later as before.
import {build} from 'esbuild';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [sources, modules, folder] = process.argv.slice(2).map((arg) => path.resolve(arg));
if (!folder) {
    console.error('usage: node bundle-page.mjs PAGE_SOURCES MODULES FOLDER');
    process.exit(2);
}

// The files the page and its workers ask for by name, so they keep it.
// solver_limits.js is one too: a test changes the page's solver limits
// through it.
const entryPoints = ['main', 'solver_worker', 'editor_rating_worker', 'solver_limits'];

// emscripten's modules are built beside the page's sources, not among them.
const emscriptenModules = {
    name: 'emscripten-modules',
    setup(bundler) {
        bundler.onResolve({filter: /^\.\/kelvarin[\w-]*\.js$/}, ({path: request}) => {
            const built = path.join(modules, request);
            return existsSync(built) ? {path: built} : undefined;
        });
    },
};

const result = await build({
    entryPoints:
        Object.fromEntries(entryPoints.map((name) => [name, path.join(sources, `${name}.js`)])),
    absWorkingDir: folder,
    outdir: folder,
    entryNames: '[name]',
    chunkNames: '[name]-[hash]',
    bundle: true,
    splitting: true,
    format: 'esm',
    target: 'es2022',
    minify: true,
    legalComments: 'none',
    metafile: true,
    logLevel: 'warning',
    plugins: [emscriptenModules],
});

// The chunks main.js imports, asked for with it rather than after it.
const chunks = result.metafile.outputs['main.js']
                   .imports.filter(({kind, external}) => kind === 'import-statement' && !external)
                   .map(({path: chunk}) => path.basename(chunk));
const index = path.join(folder, 'index.html');
const marker = '<!-- the first board\'s chunks -->';
const html = readFileSync(index, 'utf8');
if (!html.includes(marker)) throw new Error(`index.html has no ${marker}`);
writeFileSync(
    index,
    html.replace(
        marker, chunks.map((chunk) => `<link rel="modulepreload" href="${chunk}">`).join('\n')));
