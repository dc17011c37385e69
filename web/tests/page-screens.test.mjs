// The page on every screen: the whole board in view at phone and laptop
// sizes and at every zoom, the largest that fits, pixel for pixel the
// game's picture at whole scales; the phone's layout, its chooser sheet,
// its touch targets and tap-to-walk.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {title, until, untilEqual} from './browser.mjs';
import {browserForTests, builtinTitle, choosePuzzle, openGame,} from './page_helpers.mjs';
import {cliPath, fixtures, repoRoot} from './paths.mjs';

const shared = browserForTests();
const scratch = mkdtempSync(path.join(tmpdir(), 'kelvarin-screens-'));
const phone = {
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true
};
const laptop = {
    viewport: {width: 1366, height: 768}
};
// The shipped collection's first puzzle of 14 x 14, whatever its number.
const large = JSON.parse(readFileSync(path.join(repoRoot, 'puzzles', 'index.json'), 'utf8'))
                  .puzzles.find(({width, height}) => width === 14 && height === 14)
                  .name;
const boards = [
    ['6 x 6', path.join(repoRoot, 'puzzles', '01.kvn')],
    ['14 x 14', path.join(repoRoot, 'puzzles', large)],
    ['16 x 16', path.join(fixtures, 'room-16.kvn')],
];

async function openPuzzleFile(page, file) {
    await page.locator('#file-input').setInputFiles(file);
    await until(
        async () => (await title(page)).startsWith(`Kelvarin [${path.basename(file)}]`), file);
}

// Where the board and the page stand, in CSS pixels.
const layout = (page) => page.evaluate(() => {
    const canvas = document.getElementById('board');
    const box = canvas.getBoundingClientRect();
    const area = canvas.parentElement.getBoundingClientRect();
    const root = document.documentElement;
    return {
        box: {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width},
        area: {width: area.width, height: area.height},
        picture: {width: canvas.width, height: canvas.height},
        view: {width: innerWidth, height: innerHeight},
        scrolls: root.scrollHeight > innerHeight || root.scrollWidth > innerWidth || scrollY !== 0,
        ratio: devicePixelRatio,
        rendering: getComputedStyle(canvas).imageRendering,
    };
});

// The whole board in view with no scrolling, at the largest size that fits
// its area less a pixel each side (a whole scale a little smaller counts),
// unsmoothed only when whole.
function assertFits(shown, what) {
    const {box, area, picture, view, ratio} = shown;
    const message = `${what}: ${JSON.stringify(shown)}`;
    assert.equal(shown.scrolls, false, message);
    assert.ok(
        box.left >= 0 && box.top >= 0 && box.right <= view.width + 0.01 &&
            box.bottom <= view.height + 0.01,
        message);
    const fit =
        Math.min((area.width - 2) / picture.width, (area.height - 2) / picture.height) * ratio;
    const scale = (box.width / picture.width) * ratio;
    assert.ok(scale <= fit + 1e-3 && scale >= 0.9 * fit - 1e-3, message);
    const whole = Math.abs(scale - Math.round(scale)) < 1e-3;
    assert.equal(shown.rendering, whole ? 'pixelated' : 'auto', message);
}

async function untilFits(page, what) {
    try {
        await until(async () => {
            try {
                assertFits(await layout(page), what);
                return true;
            } catch {
                return false;
            }
        }, what);
    } catch {
        assertFits(await layout(page), what);
    }
}

// Every button shown is a touch target of 44 CSS pixels at least.
const smallButtons = (page) => page.evaluate(
    () => Array.from(document.querySelectorAll('button'))
              .filter(
                  (button) => button.offsetParent !== null && !button.closest('dialog:not([open])'))
              .map(
                  (button) =>
                      [button.textContent.trim() || button.getAttribute('aria-label'),
                       button.getBoundingClientRect()])
              .filter(([, box]) => box.width < 44 || box.height < 44)
              .map(([name, box]) => `${name} ${box.width} x ${box.height}`));

const inView = (page, name) => page.getByRole('button', {name, exact: true}).evaluate((button) => {
    const box = button.getBoundingClientRect();
    return box.width > 0 && box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight &&
        box.right <= innerWidth;
});

test(
    'the whole board is in view on a phone and a laptop, and the main commands with it',
    async (t) => {
        for (const [device, options, commands] of [
                 [
                     'phone', phone,
                     ['Undo', 'Redo', 'Restart', 'Hint', 'Menu', 'Up', 'Down', 'Left', 'Right']
                 ],
                 [
                     'laptop', laptop,
                     ['Undo', 'Redo', 'Restart', 'Hint', 'Solve', 'Reload', 'Next puzzle']
                 ],
        ]) {
            const page = await openGame(t, shared.browser, {contextOptions: options});
            await untilFits(page, `${device}, puzzle 1`);
            for (const [size, file] of boards) {
                await openPuzzleFile(page, file);
                await untilFits(page, `${device}, ${size}`);
                for (const name of commands)
                    assert.equal(await inView(page, name), true, `${device}: ${name}`);
            }
            assert.deepEqual(await smallButtons(page), [], device);
            // Turned on its side, the phone shows the whole board again.
            if (device === 'phone') {
                await page.setViewportSize({width: 844, height: 390});
                await untilFits(page, 'phone in landscape');
            }
        }
    });

test('a desktop shows a small board large', async (t) => {
    const page =
        await openGame(t, shared.browser, {contextOptions: {viewport: {width: 1280, height: 800}}});
    const shown = await layout(page);
    assertFits(shown, '5 x 5 on a desktop');
    assert.ok(shown.box.width >= 0.6 * shown.area.height, JSON.stringify(shown));
});

test('at every zoom the board keeps its size on the screen', async (t) => {
    // A zoom of z on a 1366 x 768 screen: z device pixels to the CSS pixel.
    const sizes = [];
    for (const zoom of [1, 1.25, 1.5, 1.75, 2]) {
        const page = await openGame(t, shared.browser, {
            contextOptions: {
                viewport: {width: Math.round(1366 / zoom), height: Math.round(768 / zoom)},
                deviceScaleFactor: zoom,
            }
        });
        for (const [size, file] of boards.slice(0, 1)) {
            await openPuzzleFile(page, file);
            const shown = await layout(page);
            assertFits(shown, `${size} at zoom ${zoom}`);
            sizes.push(shown.box.width * shown.ratio);
        }
        await page.context().close();
    }
    for (const size of sizes) assert.ok(size >= 0.75 * sizes[0], JSON.stringify(sizes));
});

// The board's pixels on the screen against kelvarin-cli render's picture,
// each picture pixel as factor x factor screen pixels.
async function screenLikeRender(page, source, factor) {
    const out = path.join(scratch, `render-${Date.now()}.png`);
    execFileSync(cliPath, ['render', ...source, '--out', out]);
    // The whole view, cut to the board here: an element's screenshot is cut
    // at whole CSS pixels, and the board may stand on a half one.
    const shot = await page.screenshot();
    return page.evaluate(async ({render, screen, scale}) => {
        const pixels = async (data, width, height) => {
            const image = new Image();
            image.src = `data:image/png;base64,${data}`;
            await image.decode();
            const context =
                new OffscreenCanvas(width ?? image.width, height ?? image.height).getContext('2d');
            context.imageSmoothingEnabled = false;
            context.drawImage(image, 0, 0, width ?? image.width, height ?? image.height);
            return context.getImageData(0, 0, context.canvas.width, context.canvas.height);
        };
        const box = document.getElementById('board').getBoundingClientRect();
        const view = await pixels(screen);
        const cut =
            new OffscreenCanvas(
                Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio))
                .getContext('2d');
        cut.putImageData(
            view, -Math.round(box.left * devicePixelRatio),
            -Math.round(box.top * devicePixelRatio));
        const shown = cut.getImageData(0, 0, cut.canvas.width, cut.canvas.height);
        const expected = await pixels(render, undefined, undefined);
        const wanted = await pixels(render, expected.width * scale, expected.height * scale);
        if (shown.width !== wanted.width || shown.height !== wanted.height)
            return `screen ${shown.width} x ${shown.height}, wanted ${wanted.width} x ${
                wanted.height}`;
        let differing = 0;
        let first = -1;
        for (let i = 0; i < wanted.data.length; i++) {
            if (wanted.data[i] === shown.data[i]) continue;
            differing++;
            if (first < 0) first = i >> 2;
        }
        return differing ? `${differing} bytes differ, first at x ${first % wanted.width}, y ${
                               Math.floor(first / wanted.width)} ${JSON.stringify(box)} ${
                               devicePixelRatio} ${view.width}` :
                           'equal';
    }, {
        render: readFileSync(out).toString('base64'),
        screen: shot.toString('base64'),
        scale: factor
    });
}

// Sizes the window so that the board's area is about areaHeight tall.
async function fitAreaTo(page, width, areaHeight) {
    let height = areaHeight + 120;
    for (let attempt = 0; attempt < 4; attempt++) {
        await page.setViewportSize({width, height});
        await until(async () => (await layout(page)).view.height === height, 'the new size');
        const shown = await layout(page);
        if (Math.abs(shown.area.height - areaHeight) < 3) return shown;
        height += Math.round(areaHeight - shown.area.height);
    }
    throw new Error('the area would not take the height');
}

test('at whole scales the screen shows the game\'s picture pixel for pixel', async (t) => {
    for (const [ratio, areaHeight, factor] of [[1, 280, 1], [1, 545, 2], [2, 280, 2]]) {
        const page =
            await openGame(t, shared.browser, {contextOptions: {deviceScaleFactor: ratio}});
        await fitAreaTo(page, 1000, areaHeight);
        await untilEqual(
            async () => Math.round((await layout(page)).box.width * ratio), 265 * factor,
            `the board at ${factor} device pixels a pixel`);
        await untilEqual(
            () => screenLikeRender(page, ['--builtin', '1'], factor), 'equal',
            `the screen at ${factor} device pixels a pixel`);
        await page.context().close();
    }
});

test(
    'on a phone the chooser is a sheet that closes on a choice, with the board in view',
    async (t) => {
        const page = await openGame(t, shared.browser, {contextOptions: phone});
        const chooser = page.locator('#chooser');
        assert.equal(await chooser.isVisible(), false);
        await page.getByRole('button', {name: 'Puzzles'}).click();
        assert.equal(await chooser.isVisible(), true);
        const entry = page.locator(`[data-puzzle="collection:${large}"]`);
        await entry.scrollIntoViewIfNeeded();
        await entry.click();
        await untilEqual(
            () => title(page), `Kelvarin [${large}] [14 x 14] (0 moves)`, 'the puzzle chosen');
        assert.equal(await chooser.isVisible(), false);
        await untilFits(page, 'after the choice');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'board');
        // Escape closes the sheet and the menu.
        for (const name of ['Puzzles', 'Menu']) {
            await page.getByRole('button', {name}).click();
            await page.keyboard.press('Escape');
            assert.equal(
                await page.locator(name === 'Menu' ? '#menu' : '#chooser').isVisible(), false,
                name);
        }
        await page.getByRole('button', {name: 'Menu'}).click();
        await page.getByRole('button', {name: 'Next puzzle'}).click();
        await untilEqual(
            () => title(page), `Kelvarin [${large}] [14 x 14] (0 moves)`, 'no next for a file');
        assert.equal(await page.locator('#menu').isVisible(), false);
    });

test('a tap walks to the square as steps, and a swipe still moves one square', async (t) => {
    const page = await openGame(
        t, shared.browser,
        {contextOptions: phone, permissions: ['clipboard-read', 'clipboard-write']});
    await openPuzzleFile(page, path.join(fixtures, 'room-16.kvn'));
    const tapSquare = async (row, col) => {
        const box = await page.locator('#board').boundingBox();
        await page.touchscreen.tap(
            box.x + ((col + 0.5) * box.width) / 16, box.y + ((row + 0.5) * box.height) / 16);
    };
    // Across the board: round the wall, through the gap in the next.
    await tapSquare(14, 10);
    await untilEqual(() => title(page), 'Kelvarin [room-16.kvn] [16 x 16] (22 moves)', 'the walk');
    // Copy solution (behind the menu on a phone) gives the moves walked.
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.evaluate(() => document.querySelector('[data-action="copy"]').click());
    const script =
        await until(() => page.evaluate(() => navigator.clipboard.readText()), 'the copied moves');
    const walked = execFileSync(
        cliPath,
        ['run', '--file', path.join(fixtures, 'room-16.kvn'), '--script', script, '--json'],
        {encoding: 'utf8'});
    const game = JSON.parse(walked);
    assert.deepEqual([game.playerRow, game.playerCol, game.historyPosition], [14, 10, 22]);
    assert.match(game.history, /^[udlr]{22}$/);
    // A wall, a box and the square the player stands on: no walk.
    for (const [row, col] of [[0, 0], [13, 11], [14, 10]]) await tapSquare(row, col);
    await page.keyboard.press('Control+z');
    await untilEqual(
        () => title(page), 'Kelvarin [room-16.kvn] [16 x 16] (21 moves)', 'one step undone');
    const touch = await page.context().newCDPSession(page);
    const box = await page.locator('#board').boundingBox();
    const start = {x: box.x + box.width / 2, y: box.y + box.height / 2};
    for (const [type, dx] of [['touchStart', 0], ['touchMove', -20], ['touchMove', -40]]) {
        await touch.send(
            'Input.dispatchTouchEvent', {type, touchPoints: [{x: start.x + dx, y: start.y}]});
    }
    await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await untilEqual(() => title(page), 'Kelvarin [room-16.kvn] [16 x 16] (22 moves)', 'a swipe');
});

test('the dialog for a number says why a number is refused, and Escape closes it', async (t) => {
    const page = await openGame(t, shared.browser);
    await page.getByRole('button', {name: 'Load built-in puzzle...'}).click();
    const field = page.locator('#puzzle-number');
    for (const [typed, why] of [
             ['19', '"19" is not a puzzle number: type a whole number from 1 to 18.'],
             ['', 'Nothing was typed: type a whole number from 1 to 18.']]) {
        await field.fill(typed);
        await page.keyboard.press('Enter');
        await untilEqual(() => page.locator('#puzzle-number-why').textContent(), why, typed);
    }
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#select-puzzle').evaluate((dialog) => dialog.open), false);
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 0));
    // A choice leaves the focus on the board, where Space and Enter do nothing.
    await choosePuzzle(page, 'builtin:3');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 1), 'the move kept');
});
