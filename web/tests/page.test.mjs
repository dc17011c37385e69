// The page in headless Chromium, played as a person plays it: keys,
// buttons, swipes, files, the clipboard and the notices, with the board's
// pixels checked against kelvarin-cli render.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {Browser, pageDeadline, reloadGame, title, until, untilEqual} from './browser.mjs';
import {builtinTitle, heading, notice, noticeOpen, typeScript} from './page_helpers.mjs';
import {cliPath, fixtures, pageDir, repoRoot} from './paths.mjs';

let browser;
before(async () => {
    browser = await Browser.start();
});
after(async () => {
    await browser?.stop();
});

const scratch = mkdtempSync(path.join(tmpdir(), 'kelvarin-page-'));

// Opens the game in a fresh profile and, once the test is done, checks
// that the page logged no error.
async function openGame(t, options) {
    const page = await browser.open(options);
    t.after(async () => {
        await page.context().close();
        assert.deepEqual(page.errors, [], 'errors on the page\'s console');
    });
    return page;
}

async function selectBuiltin(page, number) {
    await page.getByRole('button', {name: 'Load built-in puzzle...'}).click();
    await page.locator('#puzzle-number').fill(String(number));
    await page.keyboard.press('Enter');
    await until(async () => (await title(page)).includes(`# ${number}]`), `puzzle ${number}`);
}

// The canvas, byte for byte, against the picture kelvarin-cli render
// draws of the same game.
let renders = 0;
async function compareWithRender(page, source, script) {
    const out = path.join(scratch, `render-${renders++}.png`);
    execFileSync(cliPath, ['render', ...source, '--script', script, '--out', out]);
    const png = readFileSync(out).toString('base64');
    return page.evaluate(async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = document.getElementById('board');
        const {width, height} = image;
        if (canvas.width !== width || canvas.height !== height) {
            return `canvas ${canvas.width} x ${canvas.height}, render ${width} x ${height}`;
        }
        const reference = new OffscreenCanvas(width, height).getContext('2d');
        reference.drawImage(image, 0, 0);
        const expected = reference.getImageData(0, 0, width, height).data;
        const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        let differing = 0;
        let first = -1;
        for (let i = 0; i < expected.length; i++) {
            if (expected[i] === shown[i]) continue;
            differing++;
            if (first < 0) first = i >> 2;
        }
        if (!differing) return 'equal';
        return `${differing} bytes differ, first at x ${first % width}, y ${
            Math.floor(first / width)}`;
    }, png);
}

async function expectBoardLikeRender(page, source, script) {
    await untilEqual(
        () => compareWithRender(page, source, script), 'equal',
        `the board of ${source.join(' ')} after "${script}"`);
}

test('the title and the heading follow the keys', async (t) => {
    const page = await openGame(t);
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 0));
    await typeScript(page, 'ul');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 2), 'the title after two moves');
    assert.equal(await heading(page), builtinTitle(1, '5 x 5', 2));
    await typeScript(page, '<');
    await untilEqual(() => heading(page), builtinTitle(1, '5 x 5', 1), 'the heading after Undo');
    const cases = [
        ['Control+x', 1, 2],
        ['Control+r', 1, 0],
        ['Control+x', 1, 1],
        ['Control+l', 1, 0],
        ['Control+n', 2, 0],
        ['Control+n', 3, 0],
        ['Control+p', 2, 0],
        ['Control+s', 2, 0],
    ];
    for (const [key, number, moves] of cases) {
        await page.keyboard.press(key);
        await untilEqual(
            async () => (await title(page)).match(/# (\d+)\].*\((\d+) moves/).slice(1),
            [String(number), String(moves)], `the title after ${key}`);
    }
});

test('the canvas shows what kelvarin-cli render draws', async (t) => {
    const page = await openGame(t);
    await expectBoardLikeRender(page, ['--builtin', '1'], '');
    await typeScript(page, 'ul');
    await expectBoardLikeRender(page, ['--builtin', '1'], 'ul');
    await typeScript(page, '<drr');
    await expectBoardLikeRender(page, ['--builtin', '1'], 'ul<drr');
    await page.keyboard.press('Enter');
    for (const [number, script] of [[7, 'rdlluurrdl'], [12, 'ldrruullddrrdlu^r'], [18, 'lluurd']]) {
        await selectBuiltin(page, number);
        await typeScript(page, script);
        await expectBoardLikeRender(page, ['--builtin', String(number)], script);
    }
    const file = path.join(fixtures, 'ragged.kvn');
    await page.locator('#file-input').setInputFiles(file);
    await until(async () => (await title(page)).startsWith('Kelvarin [ragged.kvn]'), 'the file');
    await typeScript(page, 'rrdrr<~u');
    await expectBoardLikeRender(page, ['--file', file], 'rrdrr<~u');
});

test('every button runs its command', async (t) => {
    const page = await openGame(t);
    const click = (name) => page.getByRole('button', {name, exact: true}).click();
    const cases = [
        ['Down', builtinTitle(1, '5 x 5', 1)],
        ['Left', builtinTitle(1, '5 x 5', 2)],
        ['Right', builtinTitle(1, '5 x 5', 3)],
        ['Up', builtinTitle(1, '5 x 5', 4)],
        ['Undo', builtinTitle(1, '5 x 5', 3)],
        ['Restart', builtinTitle(1, '5 x 5', 0)],
        ['Redo', builtinTitle(1, '5 x 5', 1)],
        ['Reload', builtinTitle(1, '5 x 5', 0)],
        ['Redo', builtinTitle(1, '5 x 5', 0)],
        ['Next puzzle', builtinTitle(2, '5 x 5', 0)],
        ['Next puzzle', builtinTitle(3, '5 x 5', 0)],
        ['Previous puzzle', builtinTitle(2, '5 x 5', 0)],
    ];
    for (const [name, expected] of cases) {
        await click(name);
        await untilEqual(() => title(page), expected, `the title after ${name}`);
    }
    await selectBuiltin(page, 17);
    assert.equal(await title(page), builtinTitle(17, '8 x 4', 0));
    await click('Next puzzle');
    await click('Next puzzle');
    await untilEqual(() => title(page), builtinTitle(18, '7 x 4', 0), 'no puzzle after 18');

    const chooser = page.waitForEvent('filechooser');
    await click('Open puzzle...');
    await (await chooser).setFiles(path.join(fixtures, 'crlf-boxes.kvn'));
    await untilEqual(() => title(page), 'Kelvarin [crlf-boxes.kvn] [7 x 5] (0 moves)', 'the file');
    await click('Next puzzle');
    await click('Previous puzzle');
    await click('Right');
    await untilEqual(() => title(page), 'Kelvarin [crlf-boxes.kvn] [7 x 5] (1 moves)', 'a move');

    await click('About...');
    const about = await until(() => notice(page), 'the About notice');
    assert.equal(about.caption, 'About');
    assert.match(about.text, /^Kelvarin - Beta 004\n/);
    await page.getByRole('button', {name: 'OK'}).click();
    await untilEqual(() => noticeOpen(page), false, 'the notice closed');
});

test('the number field takes 1 to 18 and nothing else', async (t) => {
    const page = await openGame(t);
    await page.keyboard.press('ArrowDown');
    await page.getByRole('button', {name: 'Load built-in puzzle...'}).click();
    const dialog = page.locator('#select-puzzle');
    const field = page.locator('#puzzle-number');
    assert.equal(await page.getByText('Input a number [1 to 18]').isVisible(), true);
    for (const typed of ['0', '19', 'abc', '', ' ', '1a', '-3', '2.5']) {
        await field.fill(typed);
        await page.keyboard.press('Enter');
        await untilEqual(() => field.inputValue(), '', `the field emptied after "${typed}"`);
        assert.equal(await dialog.evaluate((element) => element.open), true);
        assert.equal(await field.evaluate((element) => element === document.activeElement), true);
    }
    await field.fill('4');
    await page.getByRole('button', {name: 'OK'}).click();
    await untilEqual(() => title(page), builtinTitle(4, '5 x 5', 0), 'puzzle 4');

    await page.keyboard.press('ArrowUp');
    await page.getByRole('button', {name: 'Load built-in puzzle...'}).click();
    await field.fill('7');
    await page.getByRole('button', {name: 'Close'}).click();
    assert.equal(await dialog.evaluate((element) => element.open), false);
    assert.equal(await title(page), builtinTitle(4, '5 x 5', 1));
});

async function dropFile(page, name, text) {
    await page.evaluate(({fileName, content}) => {
        const data = new DataTransfer();
        data.items.add(new File([content], fileName));
        const board = document.getElementById('board');
        for (const type of ['dragenter', 'dragover', 'drop']) {
            board.dispatchEvent(
                new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
        }
    }, {fileName: name, content: text});
}

test('a puzzle file opens from the picker or a drop, and a bad one is refused', async (t) => {
    const page = await openGame(t);
    await dropFile(page, 'dropped.kvn', readFileSync(path.join(fixtures, 'ragged.kvn'), 'latin1'));
    await untilEqual(
        () => title(page), 'Kelvarin [dropped.kvn] [8 x 7] (0 moves)', 'the dropped file');
    await typeScript(page, 'rld');
    await expectBoardLikeRender(page, ['--file', path.join(fixtures, 'ragged.kvn')], 'rld');

    await dropFile(
        page, 'dropped.kvn', readFileSync(path.join(fixtures, 'no-player.kvn'), 'latin1'));
    const refused = await until(() => notice(page), 'the notice of the bad file');
    assert.deepEqual(refused, {
        caption: 'Puzzle not loaded',
        text: 'The puzzle file\ndropped.kvn\ncannot be loaded.\n\nThe puzzle has no player ("@").',
    });
    await page.keyboard.press('Enter');
    await untilEqual(() => noticeOpen(page), false, 'the notice closed');
    assert.equal(await title(page), 'Kelvarin [dropped.kvn] [8 x 7] (3 moves)');
    assert.equal(
        await compareWithRender(page, ['--file', path.join(fixtures, 'ragged.kvn')], 'rld'),
        'equal');
    // Reload reads the text that was opened, not the refused one.
    await page.keyboard.press('Control+l');
    await untilEqual(() => title(page), 'Kelvarin [dropped.kvn] [8 x 7] (0 moves)', 'reloaded');

    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'crlf-boxes.kvn'));
    await untilEqual(() => title(page), 'Kelvarin [crlf-boxes.kvn] [7 x 5] (0 moves)', 'the file');

    const longName = `${'n'.repeat(256)}.kvn`;
    await dropFile(page, longName, readFileSync(path.join(fixtures, 'ragged.kvn'), 'latin1'));
    assert.deepEqual(await until(() => notice(page), 'the notice of the long name'), {
        caption: 'File not opened',
        text: `The name of the file\n${longName}\nis longer than 259 bytes.`,
    });
    assert.equal(await title(page), 'Kelvarin [crlf-boxes.kvn] [7 x 5] (0 moves)');
});

const clipboardText = (page) => page.evaluate(() => navigator.clipboard.readText());

// Counts the pictures the page puts on the canvas.
function countDraws() {
    window.draws = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        window.draws++;
        return put.apply(this, args);
    };
}

test('Copy and Paste solution use the clipboard when the browser allows it', async (t) => {
    const page = await openGame(t, {
        permissions: ['clipboard-read', 'clipboard-write'],
        initScript: countDraws,
    });
    await typeScript(page, 'uld<');
    await page.keyboard.press('Control+c');
    await untilEqual(() => clipboardText(page), 'ul', 'the copied moves');
    await page.evaluate(() => navigator.clipboard.writeText('u l\nd x rr'));
    await page.keyboard.press('Control+r');
    await page.keyboard.press('Control+v');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 5), 'the pasted moves');
    await expectBoardLikeRender(page, ['--builtin', '1'], 'uldrr');
    // A paste that solves the puzzle brings up no notice; the next key does.
    assert.equal(await noticeOpen(page), false);
    await page.keyboard.press('ArrowRight');
    assert.equal((await until(() => notice(page), 'the solved notice')).caption, 'Solved!');
    await page.keyboard.press('Enter');
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.getByRole('button', {name: 'Copy solution'}).click();
    await untilEqual(() => clipboardText(page), 'uldRR', 'the copied solution');
    await page.keyboard.press('Control+r');
    await page.getByRole('button', {name: 'Paste solution'}).click();
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 5), 'the pasted solution');

    // A long paste replays every letter but draws the board once.
    const letters =
        Array.from({length: 5000}, (_, i) => 'udlrLRUD'[(i * 7 + (i >> 3)) % 8]).join('') + 'u';
    await page.keyboard.press('Control+r');
    await page.evaluate((text) => navigator.clipboard.writeText(text), letters);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    const drawsBefore = await page.evaluate(() => window.draws);
    await page.keyboard.press('Control+v');
    const expected = JSON.parse(execFileSync(
        cliPath, ['run', '--builtin', '1', '--script', `uldrr^${letters}`, '--json'],
        {encoding: 'utf8'}));
    const restarted = JSON.parse(execFileSync(
        cliPath, ['run', '--builtin', '1', '--script', 'uldrr^', '--json'], {encoding: 'utf8'}));
    assert.notDeepEqual(expected.board, restarted.board, 'the paste changes the board');
    await untilEqual(
        () => title(page), builtinTitle(1, '5 x 5', expected.historyPosition), 'the long paste');
    await expectBoardLikeRender(page, ['--builtin', '1'], `uldrr^${letters}`);
    assert.equal(await page.evaluate(() => window.draws) - drawsBefore, 1);
});

test('without clipboard access a text box stands in for it', async (t) => {
    const refuseWrite = () => {
        navigator.clipboard.writeText = () =>
            Promise.reject(new DOMException('refused', 'NotAllowedError'));
    };
    const page = await openGame(t, {initScript: refuseWrite});
    const box = page.locator('#clipboard-box');
    await typeScript(page, 'ul');
    await page.keyboard.press('Control+c');
    await until(() => box.evaluate((dialog) => dialog.open), 'the copy box');
    assert.equal(await box.locator('textarea').inputValue(), 'ul');
    await box.getByRole('button', {name: 'Close'}).click();

    await page.keyboard.press('Control+r');
    await page.keyboard.press('Control+v');
    await until(() => box.evaluate((dialog) => dialog.open), 'the paste box');
    await box.locator('textarea').fill('uldrr');
    await box.getByRole('button', {name: 'Paste these moves'}).click();
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 5), 'the moves pasted in the box');
    assert.equal(await box.evaluate((dialog) => dialog.open), false);
});

test('the solved notice comes after every arrow key that leaves the puzzle solved', async (t) => {
    const page = await openGame(t);
    await typeScript(page, 'uldr');
    assert.equal(await noticeOpen(page), false);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(
        await until(() => notice(page), 'the notice'),
        {caption: 'Solved!', text: 'Congratulations!'});
    // Keys do not reach the game while the notice is open.
    await page.keyboard.press('ArrowLeft');
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 5));
    await page.keyboard.press('Enter');
    await untilEqual(() => noticeOpen(page), false, 'the notice closed');
    await page.keyboard.press('ArrowRight');
    await until(() => notice(page), 'the notice after a refused move');
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 5));
    await page.keyboard.press('Enter');
    await untilEqual(() => noticeOpen(page), false, 'the notice closed');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+x');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 5), 'redone');
    assert.equal(await noticeOpen(page), false);
});

test('swipes on a touch screen move the player', async (t) => {
    const page = await openGame(t, {contextOptions: {hasTouch: true}});
    const touch = await page.context().newCDPSession(page);
    const box = await page.locator('#board').boundingBox();
    const centre = {x: box.x + box.width / 2, y: box.y + box.height / 2};
    const swipe = async (dx, dy) => {
        const steps = [0, 0.5, 1].map((f) => ({x: centre.x + dx * f, y: centre.y + dy * f}));
        await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [steps[0]]});
        await touch.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [steps[1]]});
        await touch.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [steps[2]]});
        await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    };
    await swipe(0, -60);
    await swipe(-50, 10);
    await swipe(0, 60);
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 3), 'three swipes');
    await expectBoardLikeRender(page, ['--builtin', '1'], 'uld');
});

test('progress and the last position come back with the page', async (t) => {
    const page = await openGame(t);
    const puzzle = (number) => page.locator(`[data-puzzle="builtin:${number}"]`);
    await typeScript(page, 'uldrr');
    await until(() => notice(page), 'the notice');
    await page.keyboard.press('Enter');
    await untilEqual(
        () => puzzle(1).textContent(), 'Puzzle 15 \u00d7 5 \u00b7 optimum 5 \u00b7 solved in 5',
        'puzzle 1 solved');
    assert.equal(await puzzle(2).textContent(), 'Puzzle 25 \u00d7 5 \u00b7 optimum 14');
    await puzzle(3).click();
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 0), 'puzzle 3');
    await typeScript(page, 'rdu<<');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 1), 'one move left');
    await reloadGame(page);
    assert.equal(await title(page), builtinTitle(3, '5 x 5', 1));
    await expectBoardLikeRender(page, ['--builtin', '3'], 'rdu<<');
    assert.match(await puzzle(1).textContent(), /solved in 5/);
    assert.equal(await puzzle(1).evaluate((button) => button.classList.contains('solved')), true);
    assert.equal(await puzzle(3).evaluate((button) => button.classList.contains('current')), true);
    await typeScript(page, '>>');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 3), 'the redo list kept');

    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'ragged.kvn'));
    await untilEqual(() => title(page), 'Kelvarin [ragged.kvn] [8 x 7] (0 moves)', 'the file');
    await typeScript(page, 'rld');
    await reloadGame(page);
    assert.equal(await title(page), 'Kelvarin [ragged.kvn] [8 x 7] (3 moves)');
    await page.keyboard.press('Control+l');
    await untilEqual(() => title(page), 'Kelvarin [ragged.kvn] [8 x 7] (0 moves)', 'reloaded');
});

function cliMovesLeft(number, script) {
    const args = ['solve', '--builtin', String(number), '--script', script, '--json'];
    return JSON.parse(execFileSync(cliPath, args, {encoding: 'utf8'})).moves;
}

const solverStatus = (page) => page.locator('#solver-status').evaluate((status) => ({
                                                                           text: status.textContent,
                                                                           ...status.dataset,
                                                                       }));

test(
    'a hint is the first move of an optimal solution, and Solve plays one to the end',
    async (t) => {
        const page = await openGame(t);
        await selectBuiltin(page, 6);
        await typeScript(page, 'ldr');
        await untilEqual(() => title(page), builtinTitle(6, '6 x 6', 3), 'three moves');
        const played = 'ldr';
        await page.getByRole('button', {name: 'Hint'}).click();
        const {hint} = await until(
            async () => (await solverStatus(page)).hint && solverStatus(page), 'a hint',
            2 * pageDeadline);
        assert.equal(hint.length, 1);
        const left = cliMovesLeft(6, played);
        assert.equal(
            cliMovesLeft(6, played + hint), left - 1, `the hint ${hint} after "${played}"`);

        await page.getByRole('button', {name: 'Solve'}).click();
        const {solution} = await until(
            async () => (await solverStatus(page)).solution && solverStatus(page), 'the solution');
        assert.equal(solution.length, left);
        assert.equal(solution[0], hint);
        const next = page.getByRole('button', {name: 'Play next move'});
        for (let move = 1; move <= left; move++) {
            await next.click();
            await untilEqual(() => title(page), builtinTitle(6, '6 x 6', 3 + move), `move ${move}`);
            if (move < left)
                assert.equal((await solverStatus(page)).solution, solution.slice(move));
        }
        assert.equal((await until(() => notice(page), 'the solved notice')).caption, 'Solved!');
        await page.keyboard.press('Enter');
        assert.equal(await next.isVisible(), false);
        await page.getByRole('button', {name: 'Hint'}).click();
        await untilEqual(
            async () => (await solverStatus(page)).text, 'The puzzle is solved.',
            'a hint on the solved puzzle');
    });

test('Hint says so when no solution is left', async (t) => {
    const page = await openGame(t);
    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'no-target.kvn'));
    await untilEqual(() => title(page), 'Kelvarin [no-target.kvn] [6 x 4] (0 moves)', 'the file');
    await page.getByRole('button', {name: 'Hint'}).click();
    await untilEqual(
        async () => (await solverStatus(page)).text,
        'No solution from here: undo some moves or restart.', 'the answer');
});

test('past the proof\'s limits Hint answers from a quick solution, and says so', async (t) => {
    const page = await openGame(t);
    // A memory limit that the proof of this room of five pairs outgrows in
    // a moment, and its quick solution does not; every line the status
    // shows is kept.
    await page.evaluate(async () => {
        const {solverLimits} = await import('./solver_limits.js');
        solverLimits.memoryBytes = 4 * 1024 * 1024;
        window.statusLines = [];
        const status = document.getElementById('solver-status');
        new MutationObserver(() => window.statusLines.push(status.textContent))
            .observe(status, {childList: true, characterData: true, subtree: true});
    });
    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'five-pairs.kvn'));
    await untilEqual(
        () => title(page), 'Kelvarin [five-pairs.kvn] [10 x 14] (0 moves)', 'the room');
    await page.getByRole('button', {name: 'Hint'}).click();
    const {hint, text} = await until(
        async () => (await solverStatus(page)).hint && solverStatus(page), 'a hint',
        2 * pageDeadline);
    assert.match(text, /^Next move .+ \(from a solution not proven shortest\)$/);
    assert.ok(
        (await page.evaluate(() => window.statusLines))
            .includes('No optimal solution within the limits: searching for any solution...'),
        'the proof ran out of its limits first');

    // The hint is the first move of the quick solution, which solves the room.
    await page.getByRole('button', {name: 'Solve'}).click();
    const plan = await until(
        async () => (await solverStatus(page)).solution && solverStatus(page), 'the solution');
    assert.equal(
        plan.text, `${plan.solution.length} moves to go, not proven shortest: ${plan.solution}`);
    assert.equal(plan.solution[0], hint);
    await typeScript(page, plan.solution);
    assert.equal((await until(() => notice(page), 'the solved notice')).caption, 'Solved!');
    assert.equal(
        await title(page), `Kelvarin [five-pairs.kvn] [10 x 14] (${plan.solution.length} moves)`);
});

test('a solver that fails is reported and started afresh for the next search', async (t) => {
    // The built page with a damaged solver module.
    const folder = mkdtempSync(path.join(tmpdir(), 'kelvarin-damaged-'));
    cpSync(pageDir, folder, {recursive: true});
    writeFileSync(path.join(folder, 'kelvarin-solver.wasm'), 'not a module');
    const damaged = await Browser.start({folder});
    t.after(() => damaged.stop());
    const page = await damaged.open();
    t.after(() => page.context().close());
    for (let attempt = 0; attempt < 2; attempt++) {
        await page.getByRole('button', {name: 'Hint'}).click();
        await untilEqual(
            async () => (await solverStatus(page)).text,
            'The solver stopped: it ran out of memory or failed.', 'the failure');
        assert.equal(await page.getByRole('button', {name: 'Cancel'}).isVisible(), false);
    }
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 0));
});

test('a search can be cancelled, and a move away drops the solution shown', async (t) => {
    const page = await openGame(t);
    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'wide-room.kvn'));
    await until(async () => (await title(page)).startsWith('Kelvarin [wide-room.kvn]'), 'the room');
    const solve = page.getByRole('button', {name: 'Solve'});
    await solve.click();
    await until(async () => (await solverStatus(page)).text.includes('positions'), 'progress');
    // The page goes on while the worker searches; a move ends the search.
    await page.keyboard.press('ArrowDown');
    await untilEqual(() => title(page), 'Kelvarin [wide-room.kvn] [16 x 14] (1 moves)', 'a move');
    await untilEqual(
        async () => (await solverStatus(page)).text, 'Search stopped: the position changed.',
        'the search stopped');
    await solve.click();
    await until(async () => (await solverStatus(page)).searching, 'searching again');
    await page.getByRole('button', {name: 'Cancel'}).click();
    await untilEqual(async () => (await solverStatus(page)).text, 'Search cancelled.', 'cancelled');
    assert.equal(await page.getByRole('button', {name: 'Cancel'}).isVisible(), false);

    await selectBuiltin(page, 2);
    await page.getByRole('button', {name: 'Solve'}).click();
    const {solution} = await until(
        async () => (await solverStatus(page)).solution && solverStatus(page),
        'a solution after the cancelled search');
    assert.equal(solution.length, cliMovesLeft(2, ''));
    const next = page.getByRole('button', {name: 'Play next move'});
    assert.equal(await next.isVisible(), true);
    await page.keyboard.press('ArrowDown');
    await untilEqual(() => next.isVisible(), false, 'the solution dropped after a move');
});

test('the collection is in the chooser and opens as puzzle files do', async (t) => {
    // The built page with a small collection of its own.
    const folder = mkdtempSync(path.join(tmpdir(), 'kelvarin-collection-'));
    cpSync(pageDir, folder, {recursive: true});
    cpSync(path.join(fixtures, 'collection'), path.join(folder, 'puzzles'), {recursive: true});
    cpSync(path.join(fixtures, 'collection', 'index.json'), path.join(folder, 'collection.json'));
    const withCollection = await Browser.start({folder});
    t.after(() => withCollection.stop());
    const page = await withCollection.open();
    t.after(async () => {
        await page.context().close();
        assert.deepEqual(page.errors, [], 'errors on the page\'s console');
    });
    const entry = (name) => page.locator(`[data-puzzle="collection:${name}"]`);
    await untilEqual(
        () => entry('02.kvn').textContent(), '026 \u00d7 5 \u00b7 optimum 4',
        'the collection in the chooser');
    await entry('02.kvn').click();
    await untilEqual(() => title(page), 'Kelvarin [02.kvn] [6 x 5] (0 moves)', 'the puzzle');
    await expectBoardLikeRender(page, ['--file', path.join(fixtures, 'collection', '02.kvn')], '');
    await page.keyboard.press('ArrowDown');
    await page.evaluate(() => {
        document.querySelector('[data-command="IDM_RELOAD"]').click();
    });
    await untilEqual(() => title(page), 'Kelvarin [02.kvn] [6 x 5] (0 moves)', 'reloaded');
    await page.keyboard.press('Control+n');
    assert.equal(await title(page), 'Kelvarin [02.kvn] [6 x 5] (0 moves)');
    await typeScript(page, 'ddrr');
    await until(() => notice(page), 'the solved notice');
    await page.keyboard.press('Enter');
    await untilEqual(
        () => entry('02.kvn').textContent(), '026 \u00d7 5 \u00b7 optimum 4 \u00b7 solved in 4',
        'the collection puzzle solved');
    await reloadGame(page);
    assert.equal(await title(page), 'Kelvarin [02.kvn] [6 x 5] (4 moves)');
    assert.equal(
        await entry('02.kvn').evaluate((button) => button.classList.contains('current')), true);
});

test('the shipped collection is in the chooser', async (t) => {
    const shipped = JSON.parse(readFileSync(path.join(repoRoot, 'puzzles', 'index.json'), 'utf8'));
    const page = await openGame(t);
    const entries = page.locator('[data-puzzle^="collection:"]');
    await untilEqual(() => entries.count(), shipped.puzzles.length, 'the collection');
    const {name, width, height, grade, moves} = shipped.puzzles[0];
    const entry = page.locator(`[data-puzzle="collection:${name}"]`);
    assert.match(
        await entry.textContent(),
        new RegExp(`${width} \u00d7 ${height} \u00b7 ${grade} \u00b7 optimum ${moves}$`));
    await entry.click();
    await untilEqual(
        () => title(page), `Kelvarin [${name}] [${width} x ${height}] (0 moves)`, name);
    await expectBoardLikeRender(page, ['--file', path.join(repoRoot, 'puzzles', name)], '');
});
