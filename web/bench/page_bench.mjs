// The browser edition's figures, measured in headless Chromium on the
// built page (web/build first):
//   node web/bench/page_bench.mjs
// page weight gzipped; first board after navigation; a key to the board
// redrawn (median of 100); a paste of 29999 letters to the board redrawn.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {cpus, loadavg} from 'node:os';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {Browser} from '../tests/browser.mjs';
import {pageDir} from '../tests/paths.mjs';

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(2)} ms`;

function pageWeight() {
    const counted = /\.(html|js|wasm)$/;
    let total = 0;
    let css = 0;
    const lines = [];
    // The page's own files; the collection's puzzles are fetched one by one when chosen.
    for (const name of readdirSync(pageDir).sort()) {
        if (!statSync(path.join(pageDir, name)).isFile()) continue;
        const bytes = readFileSync(path.join(pageDir, name));
        const gzipped = gzipSync(bytes, {level: 9}).length;
        if (counted.test(name))
            total += gzipped;
        else if (name.endsWith('.css'))
            css += gzipped;
        lines.push(
            `  ${name.padEnd(24)} ${String(bytes.length).padStart(7)} B, gzipped ${gzipped} B`);
    }
    console.log('page weight (build/web):');
    console.log(lines.join('\n'));
    console.log(
        `HTML + JavaScript + WebAssembly, gzipped: ${(total / 1024).toFixed(1)} KB ` +
        `(target 150 KB); with the style sheet ${((total + css) / 1024).toFixed(1)} KB`);
}

// Records, in the page, when each key arrived and when the board was next
// put on the canvas.
function instrument() {
    window.benchKeys = [];
    window.benchDraws = [];
    addEventListener('keydown', (event) => window.benchKeys.push(event.timeStamp), true);
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        put.apply(this, args);
        window.benchDraws.push(performance.now());
    };
}

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));

// Each load in a fresh profile, with nothing cached; one load first warms
// up the browser itself.
async function firstBoard(browser, runs) {
    const times = [];
    for (let run = -1; run < runs; run++) {
        const page = await browser.open();
        const time = await page.evaluate(
            () => performance.getEntriesByName('kelvarin-first-board')[0].startTime);
        if (run >= 0) times.push(time);
        await page.context().close();
    }
    console.log(
        `first board after navigation: median ${ms(median(times))}, ` +
        `max ${ms(Math.max(...times))} of ${runs} fresh loads (target 150 ms)`);
}

async function keyToRedraw(browser, keys) {
    const page = await browser.open({initScript: instrument});
    const times = [];
    for (let key = 0; key < keys; key++) {
        await nextFrame(page);
        const before = await page.evaluate(() => window.benchDraws.length);
        await page.keyboard.press(key % 2 ? 'ArrowUp' : 'ArrowDown');
        times.push(await page.evaluate((drawn) => {
            const draws = window.benchDraws;
            if (draws.length <= drawn) return NaN;
            return draws[drawn] - window.benchKeys.at(-1);
        }, before));
    }
    await page.context().close();
    if (times.some(Number.isNaN)) throw new Error('a key was not drawn');
    console.log(
        `key to board redrawn: median ${ms(median(times))}, ` +
        `max ${ms(Math.max(...times))} of ${keys} keys (target 2 ms)`);
}

async function paste(browser, letters) {
    const page = await browser.open({
        initScript: instrument,
        permissions: ['clipboard-read', 'clipboard-write'],
    });
    let seed = 12345;
    let text = '';
    for (let i = 0; i < letters; i++) {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        text += 'udlrUDLRNSWE'[(seed >> 8) % 12];
    }
    await page.evaluate((moves) => navigator.clipboard.writeText(moves), text);
    await nextFrame(page);
    const before = await page.evaluate(() => window.benchDraws.length);
    await page.keyboard.press('Control+v');
    const elapsed = await (await page.waitForFunction((drawn) => {
                        const draws = window.benchDraws;
                        return draws.length > drawn && draws[drawn] - window.benchKeys.at(-1);
                    }, before)).jsonValue();
    const title = await page.title();
    await page.context().close();
    console.log(
        `paste of ${letters} letters to board redrawn: ${ms(elapsed)} (target 500 ms); ` +
        `after it: ${title}`);
}

pageWeight();
console.log(
    `load average ${loadavg().map((load) => load.toFixed(1)).join(' ')} on ${cpus().length} cores`);
const browser = await Browser.start({separateServer: true});
try {
    await firstBoard(browser, 20);
    await keyToRedraw(browser, 100);
    await paste(browser, 29999);
} finally {
    await browser.stop();
}
