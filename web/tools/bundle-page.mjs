// Bundles the page's modules for the web, minified, into the page's folder:
//   node web/tools/bundle-page.mjs PAGE_SOURCES MODULES FOLDER
// PAGE_SOURCES is web/page, MODULES the folder of emscripten's kelvarin*.js.
// On a slow line the page itself arrives well before anything it asks
// for, and every byte asked for afterwards shares the line with the wasm.
// So the first board's modules, with emscripten's glue, and the style sheet
// go into index.html itself, and the wasm is the one file the first board
// waits for. Everything else (the wiring, the editor, the workers and their
// solver) is bundled apart and loads later as before; the few modules the
// wiring shares with the first board are copied into it, which holds since
// none of them keeps state of its own.
import {build} from 'esbuild';
import {existsSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [sources, modules, folder] = process.argv.slice(2).map((arg) => path.resolve(arg));
if (!folder) {
    console.error('usage: node bundle-page.mjs PAGE_SOURCES MODULES FOLDER');
    process.exit(2);
}

// The files the page and its workers ask for by name, so they keep it.
// solver_limits.js is one too: a test changes the page's solver limits
// through it.
const laterEntries = ['wiring', 'solver_worker', 'editor_rating_worker', 'solver_limits'];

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

// The first board's modules ask for the later ones by their file names.
const laterModules = {
    name: 'later-modules',
    setup(bundler) {
        const names = laterEntries.map((name) => `./${name}.js`);
        bundler.onResolve({filter: /^\.\/\w+\.js$/}, ({path: request, kind}) => {
            if (kind !== 'dynamic-import' || !names.includes(request)) return undefined;
            return {path: request, external: true};
        });
    },
};

const options = {
    absWorkingDir: folder,
    bundle: true,
    format: 'esm',
    target: 'es2022',
    minify: true,
    legalComments: 'none',
    logLevel: 'warning',
    plugins: [emscriptenModules],
};

const firstBoard = await build({
    ...options,
    entryPoints: [path.join(sources, 'main.js')],
    write: false,
    plugins: [emscriptenModules, laterModules],
});
const script = firstBoard.outputFiles[0].text;

await build({
    ...options,
    entryPoints:
        Object.fromEntries(laterEntries.map((name) => [name, path.join(sources, `${name}.js`)])),
    outdir: folder,
    entryNames: '[name]',
    chunkNames: '[name]-[hash]',
    splitting: true,
});

// An inline script or style ends at the first "</script" or "</style" in
// it, and "<!--" may hide its end, so neither may appear in what goes in.
function inlined(text, tag) {
    if (/<\/(script|style)|<!--/i.test(text))
        throw new Error(`the page's ${tag} cannot be inlined`);
    return `<${tag}${tag === 'script' ? ' type="module"' : ''}>${text.trimEnd()}</${tag}>`;
}

const index = path.join(folder, 'index.html');
const styleSheet = path.join(folder, 'style.css');
const replacements = [
    ['<script type="module" src="main.js"></script>', inlined(script, 'script')],
    [
        '<link rel="stylesheet" href="style.css">',
        inlined(readFileSync(styleSheet, 'utf8'), 'style')
    ],
];
let html = readFileSync(index, 'utf8');
for (const [tag, replacement] of replacements) {
    if (!html.includes(tag)) throw new Error(`index.html has no ${tag}`);
    html = html.replace(tag, () => replacement);
}
writeFileSync(index, html);
rmSync(styleSheet);
