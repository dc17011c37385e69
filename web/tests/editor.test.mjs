// The editor in headless Chromium, used as an author uses it: the palette
// by mouse and by keys, the live facts and the solver's verdict, undo,
// resizing, test play, saving and a phone's screen.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {parseLink} from '../page/links.js';

import {Browser, pageDeadline, title, until, untilEqual} from './browser.mjs';
import {cliPath, pageDir} from './paths.mjs';

let browser;
before(async () => {
    browser = await Browser.start();
});
after(async () => {
    await browser?.stop();
});

const scratch = mkdtempSync(path.join(tmpdir(), 'kelvarin-editor-'));
const optimum = JSON.parse(readFileSync(path.join(pageDir, 'builtin-optimum.json'), 'utf8'));

async function openEditor(t, options = {}) {
    const page =
        await browser.open({permissions: ['clipboard-read', 'clipboard-write'], ...options});
    t.after(async () => {
        await page.context().close();
        assert.deepEqual(page.errors, [], 'errors on the page\'s console');
    });
    // Edit is among the game's commands, behind the menu on a phone.
    const menu = page.getByRole('button', {name: 'Menu', exact: true});
    if (await menu.isVisible()) await menu.click();
    await page.getByRole('button', {name: 'Edit', exact: true}).click();
    await page.waitForSelector('#editor[data-ready]');
    return page;
}

// Every fact as the page shows it, with the solver's verdict.
const facts = (page) => page.locator('#editor-facts').evaluate((list) => {
    const shown = {};
    for (const value of list.querySelectorAll('[data-fact]')) {
        shown[value.dataset.fact] = value.textContent;
    }
    const proof = list.querySelector('[data-fact="proof"]').dataset;
    shown.verdict = proof.verdict;
    if (proof.moves) shown.moves = Number(proof.moves);
    if (proof.boxMoves) shown.boxMoves = Number(proof.boxMoves);
    return shown;
});

async function untilVerdict(page, verdict, what) {
    return until(async () => {
        const shown = await facts(page);
        return shown.verdict === verdict && shown;
    }, what, 2 * pageDeadline);
}

// The puzzle text, as Copy puts it on the clipboard.
async function puzzleText(page) {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.getByRole('button', {name: 'Copy puzzle text'}).click();
    return until(() => page.evaluate(() => navigator.clipboard.readText()), 'the copied text');
}

async function newRoom(page, width, height) {
    await page.locator('#editor-width').fill(String(width));
    await page.locator('#editor-height').fill(String(height));
    await page.getByRole('button', {name: 'New empty room'}).click();
}

// The square's middle, from the board's top left corner.
async function squareOffset(page, row, col) {
    const board = page.locator('#editor-board');
    const box = await board.boundingBox();
    const {width, height} =
        await board.evaluate((canvas) => ({width: canvas.width / 53, height: canvas.height / 53}));
    return {x: ((col + 0.5) * box.width) / width, y: ((row + 0.5) * box.height) / height};
}

// The square's middle, in the page's coordinates, with the board in view:
// a click elsewhere on the editor may have scrolled it away.
async function squarePoint(page, row, col) {
    const board = page.locator('#editor-board');
    await board.scrollIntoViewIfNeeded();
    const offset = await squareOffset(page, row, col);
    const box = await board.boundingBox();
    return {x: box.x + offset.x, y: box.y + offset.y};
}

// A click where the board is when the mouse comes: scrolled into view
// and hit there.
async function clickSquare(page, row, col, options) {
    await page.locator('#editor-board')
        .click({...options, position: await squareOffset(page, row, col)});
}

const piece = (page, name) => page.getByRole('button', {name, exact: true});

test('built-in 1 drawn with the keys alone has the built-in\'s proven optimum', async (t) => {
    const page = await browser.open({permissions: ['clipboard-read', 'clipboard-write']});
    t.after(async () => {
        await page.context().close();
        assert.deepEqual(page.errors, [], 'errors on the page\'s console');
    });
    await page.getByRole('button', {name: 'Edit', exact: true}).focus();
    await page.keyboard.press('Enter');
    await page.waitForSelector('#editor[data-ready]');
    // The editor opens on the board; back along the Tab order to the room's width.
    const focused = () => page.evaluate(() => document.activeElement.id);
    await untilEqual(focused, 'editor-board', 'the board focused');
    for (let back = 0; back < 6; back++) await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'editor-width');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('5');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('5');
    await page.keyboard.press('Tab');
    // The new room takes the focus to the board.
    await page.keyboard.press('Enter');
    // The player chosen along the palette, a wall placed and cleared, the
    // boxes chosen by their keys, the marked large box turned east to west.
    const keys = [
        'Shift+Tab',  'ArrowRight', 'Tab',     'ArrowDown', 'ArrowDown',  'ArrowRight',
        'ArrowRight', ' ',          'ArrowUp', 'ArrowLeft', '#',          ' ',
        'Delete',     'ArrowDown',  'H',       ' ',         'ArrowRight', 'ArrowRight',
        'A',          ' ',          'o',       'o'
    ];
    for (const key of keys) await page.keyboard.press(key);
    const shown = await untilVerdict(page, 'solvable', 'the verdict');
    assert.equal(shown.moves, optimum[1]);
    assert.deepEqual(
        {reader: shown.reader, size: shown.size, walls: shown.walls, solved: shown.solved}, {
            reader: 'The game reads it.',
            size: '5 x 5',
            walls: 'Closed around the player.',
            solved: 'No.',
        });
    assert.equal(shown.boxes, '0 large, 1 marked large, 0 small, 1 marked small');
    const rated = await until(
        () => page.locator('[data-fact="rating"]')
                  .evaluate((value) => value.dataset.state === 'rated' && {
                      grade: value.dataset.grade,
                      text: value.textContent,
                  }),
        'the rating', 2 * pageDeadline);
    const cli = JSON.parse(execFileSync(
        cliPath, ['rate', '--builtin', '1', '--threads', '1', '--json'], {encoding: 'utf8'}));
    assert.equal(rated.grade, cli.measures.grade);
    assert.match(rated.text, /moves: 5 at the fewest, 60% of them walking/);
    assert.equal(await puzzleText(page), '#####\n#---#\n#H@C#\n#---#\n#####\n');
    // The game's own keys do nothing in the editor.
    assert.equal(await title(page), 'Kelvarin [Built-in Puzzle # 1] [5 x 5] (0 moves)');
});

test('built-in 3 drawn with the mouse: placing, painting walls, turning a box', async (t) => {
    const page = await openEditor(t);
    await newRoom(page, 5, 5);
    await piece(page, 'Player').click();
    await clickSquare(page, 1, 1);
    // A marked large box placed open east, then turned to north; the
    // cursor stands where the box was placed.
    await piece(page, 'Marked large box open east').click();
    await clickSquare(page, 2, 2);
    await clickSquare(page, 2, 2);
    for (let turn = 0; turn < 3; turn++) await page.getByRole('button', {name: 'Turn box'}).click();
    await piece(page, 'Marked small box open north').click();
    await clickSquare(page, 3, 1);
    await piece(page, 'Large box open west').click();
    await clickSquare(page, 1, 3);
    // A stroke of wall across the middle row, then one of floor over it.
    await piece(page, 'Wall').click();
    const from = await squarePoint(page, 2, 1);
    const to = await squarePoint(page, 2, 3);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, {steps: 6});
    await page.mouse.up();
    await untilEqual(async () => (await facts(page)).verdict, 'unsolvable', 'walled off');
    await page.getByRole('button', {name: 'Undo edit'}).click();
    const shown = await untilVerdict(page, 'solvable', 'the verdict');
    assert.equal(shown.moves, optimum[3]);
    assert.equal(await puzzleText(page), '#####\n#@-c#\n#-D-#\n#H--#\n#####\n');
});

test('the reader\'s reason, an open border, and puzzles proven unsolvable', async (t) => {
    const page = await openEditor(t);
    await newRoom(page, 6, 5);
    let shown = await facts(page);
    assert.equal(shown.reader, 'Not read: The puzzle has no player ("@").');
    assert.equal(shown.verdict, 'none');
    assert.equal(await page.getByRole('button', {name: 'Test play'}).isDisabled(), true);

    await piece(page, 'Player').click();
    await clickSquare(page, 2, 2);
    // A gap in the right-hand wall: the board goes on beyond the rectangle.
    await piece(page, 'Floor').click();
    await clickSquare(page, 2, 5);
    shown = await untilVerdict(page, 'solvable', 'nothing to do');
    assert.equal(shown.walls, 'Open: the player can walk out of the rectangle.');
    assert.equal(shown.solved, 'Yes: it starts solved.');
    assert.equal(shown.moves, 0);

    await piece(page, 'Wall').click();
    await clickSquare(page, 2, 5);
    await piece(page, 'Marked small box open east').click();
    await clickSquare(page, 2, 3);
    shown = await untilVerdict(page, 'unsolvable', 'a marked small box and no large one');
    assert.equal(shown.marked, 'More marked small boxes (1) than marked large boxes (0).');
    assert.equal(shown.solved, 'No.');

    // A marked large box in the corner, open to the wall: the small box
    // can never enter it.
    await piece(page, 'Marked large box open north').click();
    await clickSquare(page, 1, 1);
    shown = await untilVerdict(page, 'unsolvable', 'the search\'s proof');
    assert.equal(shown.proof, 'Proven unsolvable: no reachable position is solved.');
});

test('undo and redo of edits, resizing at every side, right-click clears', async (t) => {
    const page = await openEditor(t);
    await newRoom(page, 4, 3);
    await piece(page, 'Player').click();
    await clickSquare(page, 1, 1);
    await piece(page, 'Small box open south').click();
    await clickSquare(page, 1, 2);
    assert.equal(await puzzleText(page), '####\n#@f#\n####\n');
    await clickSquare(page, 1, 2, {button: 'right'});
    assert.equal(await puzzleText(page), '####\n#@-#\n####\n');
    await page.getByRole('button', {name: 'Undo edit'}).click();
    assert.equal(await puzzleText(page), '####\n#@f#\n####\n');
    await page.keyboard.press('Control+z');
    assert.equal(await puzzleText(page), '####\n#@-#\n####\n');
    await page.keyboard.press('Control+y');
    assert.equal(await puzzleText(page), '####\n#@f#\n####\n');

    const resize = (name) => page.getByRole('button', {name, exact: true}).click();
    await resize('Add a row at the top');
    await resize('Add a column at the left');
    assert.equal(await puzzleText(page), '#####\n#####\n##@f#\n#####\n');
    await resize('Remove the bottom row');
    await resize('Remove the right column');
    await resize('Add a row at the bottom');
    await resize('Add a column at the right');
    assert.equal(await puzzleText(page), '#####\n#####\n##@f#\n#####\n');
    assert.equal((await facts(page)).size, '5 x 4');
    for (let undo = 0; undo < 6; undo++)
        await page.getByRole('button', {name: 'Undo edit'}).click();
    assert.equal(await puzzleText(page), '####\n#@f#\n####\n');
    await page.getByRole('button', {name: 'Redo edit'}).click();
    assert.equal(await puzzleText(page), '####\n####\n#@f#\n####\n');
});

const solution = (number) =>
    JSON.parse(execFileSync(
                   cliPath, ['solve', '--builtin', String(number), '--json'], {encoding: 'utf8'}))
        .solution;
const arrows = {
    u: 'ArrowUp',
    d: 'ArrowDown',
    l: 'ArrowLeft',
    r: 'ArrowRight'
};
const letterKey = (letter) =>
    arrows[{N: 'u', S: 'd', W: 'l', E: 'r'}[letter] ?? letter.toLowerCase()];

test('a file opened in the editor, test played to the end, and back to the drawing', async (t) => {
    const page = await openEditor(t);
    const text = '#####\n#---#\n#H@C#\n#---#\n#####\n';
    await page.locator('#editor-file')
        .setInputFiles({name: 'first.kvn', mimeType: 'text/plain', buffer: Buffer.from(text)});
    await untilEqual(() => page.locator('#editor-name').inputValue(), 'first', 'the file\'s name');
    // Drawn on, then taken back, so that Redo has something after test play.
    await piece(page, 'Wall').click();
    await clickSquare(page, 1, 1);
    await page.keyboard.press('Control+z');
    await untilVerdict(page, 'solvable', 'the verdict');

    await page.getByRole('button', {name: 'Test play'}).click();
    await untilEqual(() => title(page), 'Kelvarin [first.kvn] [5 x 5] (0 moves)', 'test play');
    for (const letter of solution(1)) await page.keyboard.press(letterKey(letter));
    const notice = await until(
        () => page.locator('#notice').evaluate(
            (dialog) => dialog.open && dialog.querySelector('.caption').textContent),
        'the notice');
    assert.match(notice, /Congratulations|Solved/);
    await page.keyboard.press('Enter');
    await page.getByRole('button', {name: 'Back to Edit'}).click();
    assert.equal(await puzzleText(page), text);
    assert.equal(await page.getByRole('button', {name: 'Redo edit'}).isEnabled(), true);
    // Edit keys are the editor's again, the game's title stays.
    await page.keyboard.press('ArrowUp');
    assert.equal(await title(page), `Kelvarin [first.kvn] [5 x 5] (${solution(1).length} moves)`);
});

test(
    'a downloaded drawing opens in Play, and the puzzle being played starts a drawing',
    async (t) => {
        const page = await openEditor(t);
        await newRoom(page, 6, 4);
        await piece(page, 'Player').click();
        await clickSquare(page, 1, 1);
        await piece(page, 'Marked small box open west').click();
        await clickSquare(page, 2, 4);
        await piece(page, 'Marked large box open east').click();
        await clickSquare(page, 2, 1);
        await page.locator('#editor-name').fill('my room');
        const download = page.waitForEvent('download');
        await page.getByRole('button', {name: 'Download .kvn'}).click();
        const file = await download;
        assert.equal(file.suggestedFilename(), 'my room.kvn');
        const saved = path.join(scratch, 'my room.kvn');
        await file.saveAs(saved);
        assert.equal(readFileSync(saved, 'latin1'), '######\n#@---#\n#A--G#\n######\n');
        await page.evaluate(() => navigator.clipboard.writeText(''));
        await page.getByRole('button', {name: 'Copy share link'}).click();
        const link = new URL(
            await until(() => page.evaluate(() => navigator.clipboard.readText()), 'the link'));
        assert.equal(link.origin + link.pathname, new URL(browser.url).href);
        assert.deepEqual(parseLink(link.hash).puzzle, {
            kind: 'text',
            text: '######\n#@---#\n#A--G#\n######\n',
            name: 'my room.kvn',
        });
        // The link opens the drawing in Play, though this profile was left in the editor.
        const linked = await page.context().newPage();
        linked.on('pageerror', (error) => page.errors.push(error.message));
        await linked.goto(link.href);
        await linked.waitForSelector('html[data-ready]');
        await untilEqual(
            () => title(linked), 'Kelvarin [my room.kvn] [6 x 4] (0 moves)', 'the linked puzzle');
        assert.equal(await linked.locator('#board').isVisible(), true);
        assert.equal(await linked.locator('#editor').isVisible(), false);
        await linked.close();

        await page.getByRole('button', {name: 'Play', exact: true}).click();
        await page.locator('#file-input').setInputFiles(saved);
        await untilEqual(() => title(page), 'Kelvarin [my room.kvn] [6 x 4] (0 moves)', 'the file');
        await page.keyboard.press('ArrowRight');
        await page.getByRole('button', {name: 'Edit', exact: true}).click();
        await page.getByRole('button', {name: 'Puzzle being played'}).click();
        assert.equal(await puzzleText(page), '######\n#@---#\n#A--G#\n######\n');
    });

test(
    'on a phone the palette is a bar, the board fits, a tap places, a long press clears',
    async (t) => {
        const page = await openEditor(t, {
            contextOptions: {
                viewport: {width: 390, height: 844},
                deviceScaleFactor: 3,
                hasTouch: true,
                isMobile: true
            },
        });
        await newRoom(page, 12, 12);
        const palette = await page.locator('.editor-palette').boundingBox();
        assert.ok(
            palette.y + palette.height <= 844 && palette.y > 844 - 120, JSON.stringify(palette));
        assert.ok(palette.height < 80, 'one row of pieces');
        const board = await page.locator('#editor-board').boundingBox();
        assert.ok(board.x >= 0 && board.x + board.width <= 390, JSON.stringify(board));
        for (const button of await page.locator('.editor-palette button').all()) {
            const box = await button.boundingBox();
            assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
        }

        await page.locator('.editor-palette').getByRole('button', {name: 'Player'}).tap();
        const {x, y} = await squarePoint(page, 5, 5);
        await page.touchscreen.tap(x, y);
        await untilEqual(
            async () => (await facts(page)).reader, 'The game reads it.', 'the player');
        // A long press: the finger stays down past half a second.
        const touch = await page.context().newCDPSession(page);
        await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
        await untilEqual(
            async () => (await facts(page)).reader, 'Not read: The puzzle has no player ("@").',
            'the square cleared');
        await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});

        // A finger drawn across the room paints a wall from side to side.
        await page.locator('.editor-palette').getByRole('button', {name: 'Wall'}).tap();
        const from = await squarePoint(page, 6, 1);
        const to = await squarePoint(page, 6, 10);
        await touch.send(
            'Input.dispatchTouchEvent',
            {type: 'touchStart', touchPoints: [{x: from.x, y: from.y}]});
        for (let step = 1; step <= 9; step++) {
            const point = {x: from.x + ((to.x - from.x) * step) / 9, y: from.y};
            await touch.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [point]});
        }
        await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        await page.locator('.editor-palette').getByRole('button', {name: 'Player'}).tap();
        await page.touchscreen.tap(x, y);
        const text = await puzzleText(page);
        assert.equal(text.split('\n')[6], '############', text);
    });

async function dropOnEditor(page, name, text) {
    await page.evaluate(({fileName, content}) => {
        const data = new DataTransfer();
        data.items.add(new File([content], fileName));
        const board = document.getElementById('editor-board');
        for (const type of ['dragenter', 'dragover', 'drop']) {
            board.dispatchEvent(
                new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
        }
    }, {fileName: name, content: text});
}

test('drawings come back with the page, kept ones under their names', async (t) => {
    const page = await openEditor(t);
    // A file dropped on the editor opens there, not in the game.
    await dropOnEditor(page, 'dropped.kvn', '####\n#@e#\n####\n');
    await untilEqual(() => page.locator('#editor-name').inputValue(), 'dropped', 'the drop');
    assert.equal(await title(page), 'Kelvarin [Built-in Puzzle # 1] [5 x 5] (0 moves)');
    await page.getByRole('button', {name: 'Keep in this browser'}).click();
    await dropOnEditor(page, 'bad.kvn', '####\n#-e#\n####\n');
    await untilEqual(
        () => page.locator('.editor-message').textContent(),
        'bad.kvn not opened: The puzzle has no player ("@").', 'the reader\'s reason');
    await newRoom(page, 3, 3);
    await page.locator('#editor-name').fill('small');
    await page.locator('#editor-name').press('Tab');

    await page.reload();
    await page.waitForSelector('#editor[data-ready]');
    assert.equal(await page.locator('#editor-name').inputValue(), 'small');
    assert.equal(await puzzleText(page), '###\n#-#\n###\n');
    await page.locator('#editor-kept').selectOption('dropped');
    await page.getByRole('button', {name: 'Open kept'}).click();
    assert.equal(await puzzleText(page), '####\n#@e#\n####\n');
});

test('with storage refused the editor draws, proves and plays all the same', async (t) => {
    const page = await openEditor(t, {
        initScript: () => {
            Object.defineProperty(window, 'localStorage', {
                get() { throw new DOMException('refused', 'SecurityError'); },
            });
        },
    });
    await dropOnEditor(page, 'first.kvn', '#####\n#---#\n#H@C#\n#---#\n#####\n');
    assert.equal((await untilVerdict(page, 'solvable', 'the verdict')).moves, optimum[1]);
    await page.getByRole('button', {name: 'Keep in this browser'}).click();
    assert.deepEqual(
        await page.locator('#editor-kept option').allTextContents(), ['first'],
        'kept for this page');
    await page.getByRole('button', {name: 'Test play'}).click();
    await untilEqual(() => title(page), 'Kelvarin [first.kvn] [5 x 5] (0 moves)', 'test play');
});
