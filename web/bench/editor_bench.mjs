// The editor's figures, measured in headless Chromium on the built page
// (web/build first):
//   node web/bench/editor_bench.mjs
// a change to the live facts on a 50 x 50 drawing (a square placed, to the
// facts and the board shown); the first solvability answer after a drawing
// of each built-in puzzle's size is set up, and on a page that has just
// opened the editor.
import {cpus, loadavg} from 'node:os';

import {Browser} from '../tests/browser.mjs';

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(2)} ms`;

async function openEditor(browser) {
    const page = await browser.open();
    await page.getByRole('button', {name: 'Edit', exact: true}).click();
    await page.waitForSelector('#editor[data-ready]');
    return page;
}

// Each change is a click of the pointer that walls a floor square, timed in the page from the press
// to the facts and the board done.
async function liveFacts(browser, changes) {
    const page = await openEditor(browser);
    await page.locator('#editor-width').fill('50');
    await page.locator('#editor-height').fill('50');
    await page.getByRole('button', {name: 'New empty room'}).click();
    await page.getByRole('button', {name: 'Player', exact: true}).click();
    const canvas = page.locator('#editor-board');
    const box = await canvas.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.getByRole('button', {name: 'Wall', exact: true}).click();
    const times = await page.evaluate((count) => {
        const board = document.getElementById('editor-board');
        const rect = board.getBoundingClientRect();
        const square = rect.width / 50;
        const times = [];
        for (let change = 0; change < count; change++) {
            // A new square each time, along the rows, so each click changes it.
            const row = 1 + Math.floor(change / 48) % 48;
            const col = 1 + change % 48;
            const point = {
                clientX: rect.left + (col + 0.5) * square,
                clientY: rect.top + (row + 0.5) * square,
                pointerType: 'mouse',
                button: 0,
                pointerId: 1,
                bubbles: true,
            };
            const start = performance.now();
            board.dispatchEvent(new PointerEvent('pointerdown', point));
            board.dispatchEvent(new PointerEvent('pointerup', point));
            times.push(performance.now() - start);
        }
        return times;
    }, changes);
    const facts = await page.locator('[data-fact="boxes"]').textContent();
    await page.context().close();
    console.log(
        `live facts after a change on 50 x 50: median ${ms(median(times))}, ` +
        `max ${ms(Math.max(...times))} of ${changes} changes (target 16 ms); boxes: ${facts}`);
}

// From "Puzzle being played" to the verdict shown, for each built-in.
async function firstAnswer(browser) {
    const page = await openEditor(browser);
    const lines = [];
    const times = [];
    for (let number = 1; number <= 18; number++) {
        await page.getByRole('button', {name: 'Play', exact: true}).click();
        await page.getByRole('button', {name: 'Load built-in puzzle...'}).click();
        await page.locator('#puzzle-number').fill(String(number));
        await page.keyboard.press('Enter');
        await page.getByRole('button', {name: 'Edit', exact: true}).click();
        // The worker is warm: the editor has been open.
        const answer = await page.evaluate(
            () => new Promise((done) => {
                const proof = document.querySelector('[data-fact="proof"]');
                let start = 0;
                const watch = new MutationObserver(() => {
                    const verdict = proof.dataset.verdict;
                    if (verdict === 'searching' || !start) return;
                    watch.disconnect();
                    done({elapsed: performance.now() - start, verdict, moves: proof.dataset.moves});
                });
                watch.observe(proof, {attributes: true, childList: true});
                start = performance.now();
                document.querySelector('[data-editor="from-game"]').click();
            }));
        times.push(answer.elapsed);
        lines.push(
            `  built-in ${String(number).padStart(2)}: ${ms(answer.elapsed)} ` +
            `(${answer.verdict}, ${answer.moves} moves)`);
    }
    await page.context().close();
    console.log('first solvability answer after a change:');
    console.log(lines.join('\n'));
    console.log(`median ${ms(median(times))}, max ${ms(Math.max(...times))} (target 300 ms)`);
}

// The first answer of a page that has just opened the editor, its worker
// still loading the solver's module.
async function coldAnswer(browser, runs) {
    const times = [];
    for (let run = 0; run < runs; run++) {
        const page = await browser.open();
        times.push(await page.evaluate(
            () => new Promise((done) => {
                const start = performance.now();
                document.querySelector('button[data-mode="edit"]').click();
                const wait = setInterval(() => {
                    const proof = document.querySelector('[data-fact="proof"]');
                    const fromGame = document.querySelector('[data-editor="from-game"]');
                    if (!proof || !fromGame) return;
                    if (!proof.dataset.cold) {
                        proof.dataset.cold = 'asked';
                        fromGame.click();
                    }
                    if (proof.dataset.verdict === 'solvable') {
                        clearInterval(wait);
                        done(performance.now() - start);
                    }
                }, 1);
            })));
        await page.context().close();
    }
    console.log(`first answer from Edit pressed, editor and solver loading: median ${
        ms(median(times))}, max ${ms(Math.max(...times))} of ${runs} fresh pages`);
}

console.log(
    `load average ${loadavg().map((load) => load.toFixed(1)).join(' ')} on ${cpus().length} cores`);
const browser = await Browser.start({separateServer: true});
try {
    await liveFacts(browser, 200);
    await firstAnswer(browser);
    await coldAnswer(browser, 5);
} finally {
    await browser.stop();
}
