// The browser edition's figures, measured in headless Chromium on the
// built page (web/build first), served compressed by play-web's server:
//   node web/bench/page_bench.mjs
// page weight gzipped; the bytes on the wire for the first board; first
// board after navigation on a desktop and on a throttled phone (CPU x 4,
// 1.6 Mbit/s, 150 ms latency); a key to the board redrawn (median of 100);
// a tap-to-walk across a 16 x 16 board to the board redrawn; a paste of
// 29999 letters to the board redrawn.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {cpus, loadavg} from 'node:os';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {Browser} from '../tests/browser.mjs';
import {fixtures, pageDir} from '../tests/paths.mjs';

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
        if (!statSync(path.join(pageDir, name)).isFile() || /\.(gz|br)$/.test(name)) continue;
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

// When the first board was drawn, and the bytes on the wire (headers
// included) of the page and of every file that had arrived by then.
const firstBoardFacts = () => {
    const drawn = performance.getEntriesByName('kelvarin-first-board')[0].startTime;
    const entries = [
        ...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource').filter((entry) => entry.responseEnd <= drawn),
    ];
    return {drawn, bytes: entries.reduce((sum, entry) => sum + entry.transferSize, 0)};
};

// The throttled phone: four times slower, 1.6 Mbit/s down, 150 ms each way.
async function throttle(page) {
    const session = await page.context().newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 150,
        downloadThroughput: (1.6e6 / 8),
        uploadThroughput: (0.75e6 / 8),
    });
    await session.send('Emulation.setCPUThrottlingRate', {rate: 4});
}

const phone = {
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true
};

// Each load in a fresh profile, with nothing cached; one load first warms
// up the browser itself.
async function firstBoard(browser, runs, {name, target, contextOptions, throttled}) {
    const times = [];
    let bytes = 0;
    for (let run = -1; run < runs; run++) {
        const context = await browser.chromium.newContext(contextOptions);
        const page = await context.newPage();
        if (throttled) await throttle(page);
        await page.goto(browser.url);
        await page.waitForFunction(
            () => performance.getEntriesByName('kelvarin-first-board').length > 0, null,
            {timeout: 60000});
        const facts = await page.evaluate(firstBoardFacts);
        if (run >= 0) times.push(facts.drawn);
        bytes = facts.bytes;
        await context.close();
    }
    console.log(
        `first board after navigation, ${name}: median ${ms(median(times))}, ` +
        `max ${ms(Math.max(...times))} of ${runs} fresh loads (target ${target} ms)`);
    return bytes;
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

// A tap far across a 16 x 16 room, then back, each walk to the board
// redrawn once.
async function tapToWalk(browser, walks) {
    const page = await browser.open({initScript: instrument});
    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'room-16.kvn'));
    await page.waitForFunction(() => document.title.startsWith('Kelvarin [room-16.kvn]'));
    await page.evaluate(() => {
        window.benchTaps = [];
        document.getElementById('board').addEventListener(
            'pointerup', (event) => window.benchTaps.push(event.timeStamp), true);
    });
    const box = await page.locator('#board').boundingBox();
    const square =
        (row,
         col) => [box.x + ((col + 0.5) * box.width) / 16, box.y + ((row + 0.5) * box.height) / 16];
    const times = [];
    let steps = 0;
    for (let walk = 0; walk < walks; walk++) {
        await nextFrame(page);
        const before = await page.evaluate(() => [window.benchDraws.length, document.title]);
        const [x, y] = walk % 2 ? square(1, 1) : square(14, 13);
        await page.mouse.click(x, y);
        const [time, title] = await page.evaluate((drawn) => {
            const draws = window.benchDraws;
            return [
                draws.length > drawn ? draws[drawn] - window.benchTaps.at(-1) : NaN, document.title
            ];
        }, before[0]);
        times.push(time);
        steps =
            Number(/\((\d+) moves\)/.exec(title)[1]) - Number(/\((\d+) moves\)/.exec(before[1])[1]);
    }
    await page.context().close();
    if (times.some(Number.isNaN)) throw new Error('a walk was not drawn');
    console.log(
        `tap-to-walk across 16 x 16 (${steps} steps) to board redrawn: median ${
            ms(median(times))}, ` +
        `max ${ms(Math.max(...times))} of ${walks} walks (target 5 ms)`);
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
    const bytes = await firstBoard(browser, 20, {name: 'desktop', target: 150, contextOptions: {}});
    console.log(
        `bytes on the wire for the first board: ${(bytes / 1024).toFixed(1)} KB (target 80 KB)`);
    await firstBoard(
        browser, 5, {name: 'throttled phone', target: 800, contextOptions: phone, throttled: true});
    await keyToRedraw(browser, 100);
    await tapToWalk(browser, 40);
    await paste(browser, 29999);
} finally {
    await browser.stop();
}
