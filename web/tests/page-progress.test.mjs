// The page's progress through everything the browser's storage can do:
// refused, full, damaged, shared by two tabs, and carried to a file and back.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {gotoGame, reloadGame, title, until, untilEqual} from './browser.mjs';
import {browserForTests, builtinTitle, choosePuzzle, chooserEntry, closeNotice, noticeOpen, openGame, pageNote, playSolution, typeScript,} from './page_helpers.mjs';

const shared = browserForTests();
const permissions = ['clipboard-read', 'clipboard-write'];
const solutions = {
    1: 'uldRR',
    2: 'rUlldSEEulurDD',
    4: 'dEuNdllDruuWdrdlUrrdWulUEDDEUU'
};
const storageStatus = (page) =>
    page.locator('#storage-status').evaluate((line) => (line.hidden ? '' : line.textContent));
const solvedText = (page, number) => chooserEntry(page, `builtin:${number}`).textContent();
const isSolved = async (page, number) => /solved in/.test(await solvedText(page, number));
// The record as the page last wrote it, or null.
const storedRecord = (page) => page.evaluate(() => {
    try {
        return JSON.parse(localStorage.getItem('kelvarin-progress'));
    } catch {
        return null;
    }
});

// Puts a record into the storage from another document of the site, so
// that no page of the game writes its own over it, then opens the game.
async function plantRecord(page, text) {
    await page.goto(`${shared.browser.url}collection.json`);
    await page.evaluate((record) => {
        localStorage.clear();
        localStorage.setItem('kelvarin-progress', record);
    }, text);
    await gotoGame(page, shared.browser.url);
}

// Solves a built-in puzzle by pasting its solution (the page needs the
// clipboard permissions).
async function solveBuiltin(page, number) {
    await choosePuzzle(page, `builtin:${number}`);
    await until(async () => (await title(page)).includes(`# ${number}]`), `puzzle ${number}`);
    await page.evaluate((moves) => navigator.clipboard.writeText(moves), solutions[number]);
    await page.keyboard.press('Control+v');
    await until(() => isSolved(page, number), `puzzle ${number} marked solved`);
}

test('with storage refused the game plays on and says progress is not kept', async (t) => {
    const refuse = () => {
        Object.defineProperty(window, 'localStorage', {
            get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
    };
    const page = await openGame(t, shared.browser, {initScript: refuse, permissions});
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 0));
    assert.match(await storageStatus(page), /^Progress is not kept: the browser does not let/);
    await solveBuiltin(page, 1);
    await page.getByRole('button', {name: 'Next puzzle'}).click();
    await typeScript(page, 'r');
    await untilEqual(() => title(page), builtinTitle(2, '5 x 5', 1), 'a move on puzzle 2');
});

test('with storage full the game plays on, and the line goes once it is kept again', async (t) => {
    const fill = () => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function(...args) {
            if (window.storageFull !== false)
                throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return setItem.apply(this, args);
        };
    };
    const page = await openGame(t, shared.browser, {initScript: fill, permissions});
    await solveBuiltin(page, 1);
    await untilEqual(
        () => storageStatus(page),
        'Progress is not kept: the browser\'s storage for this page is full.', 'the quiet line');
    assert.equal(await noticeOpen(page), false);
    await page.evaluate(() => {
        window.storageFull = false;
    });
    await typeScript(page, 'l');
    await untilEqual(() => storageStatus(page), '', 'the line gone once stored');
    await reloadGame(page);
    assert.equal(await isSolved(page, 1), true);
});

test('with storage nearly full the solved puzzles and the latest positions are kept', async (t) => {
    const limit = () => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function(key, value) {
            if (String(value).length > 350)
                throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return setItem.call(this, key, value);
        };
    };
    const page = await openGame(t, shared.browser, {initScript: limit, permissions});
    await page.evaluate((moves) => navigator.clipboard.writeText(moves), 'ud'.repeat(150));
    await page.keyboard.press('Control+v');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 300), 'a long history');
    await solveBuiltin(page, 2);
    await untilEqual(
        () => storageStatus(page),
        'The browser\'s storage for this page is full: the solved puzzles are kept, and only ' +
            'the latest positions.',
        'the quiet line');
    await reloadGame(page);
    assert.equal(await title(page), builtinTitle(2, '5 x 5', 14));
    assert.equal(await isSolved(page, 2), true);
    await choosePuzzle(page, 'builtin:1');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 0), 'the older position let go');
});

test('a damaged record is set aside with a notice and never stops the page', async (t) => {
    const page = await openGame(t, shared.browser);
    // Not a record at all, then ones with a damaged field among good ones:
    // what can be read is kept, the puzzle shown last among it.
    const records = [
        ['{"solved":null,"last":{"source":{"kind":"builtin","number":3}}}', false, 1],
        [
            '{"version":2,"solved":{"builtin:2":{"moves":14},"builtin:3":{"moves":"x"}},' +
                '"positions":{"builtin:5":{"history":"ud","position":9}},"current":"builtin:5"}',
            true, 5
        ],
        [
            '{"solved":{"builtin:2":{"moves":14}},"last":{"source":{"kind":"builtin","number":6},' +
                '"history":"lQ","position":1}}',
            true, 1
        ],
    ];
    for (const [record, keepsPuzzle2, shownNumber] of records) {
        await plantRecord(page, record);
        // Said on a line of the page: the game plays on at once.
        const shown = await until(() => pageNote(page), 'the note');
        assert.match(shown, /^Progress set aside\. The saved progress was damaged\./, record);
        assert.equal(await noticeOpen(page), false);
        const key = shown.split(' ').at(-1);
        assert.equal(await page.evaluate((name) => localStorage.getItem(name), key), record);
        assert.match(await title(page), new RegExp(`# ${shownNumber}\\].*\\(0 moves\\)`));
        assert.equal(await isSolved(page, 2), keepsPuzzle2, record);
        await page.keyboard.press('Control+n');
        await until(
            async () => (await title(page)).includes(`# ${shownNumber + 1}]`), 'the next puzzle');
        // The record written afresh is sound: no notice the next time.
        await until(
            async () => (await storedRecord(page))?.current === `builtin:${shownNumber + 1}`,
            'the record written afresh');
        await reloadGame(page);
        assert.equal(await noticeOpen(page), false);
        assert.match(await title(page), new RegExp(`# ${shownNumber + 1}\\]`));
    }
});

test('a record of the first form comes back: solved puzzles and the last position', async (t) => {
    const page = await openGame(t, shared.browser);
    await plantRecord(page, JSON.stringify({
        solved: {'builtin:1': {moves: 5}},
        last: {source: {kind: 'builtin', number: 3}, history: 'rdu', position: 1},
    }));
    assert.equal(await noticeOpen(page), false);
    assert.equal(await title(page), builtinTitle(3, '5 x 5', 1));
    assert.equal(await isSolved(page, 1), true);
});

test('every puzzle keeps its own position', async (t) => {
    const page = await openGame(t, shared.browser);
    await typeScript(page, 'ul');
    await choosePuzzle(page, 'builtin:3');
    await typeScript(page, 'rdu<');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 2), 'two moves on 3');
    await page.keyboard.press('Control+n');
    await untilEqual(() => title(page), builtinTitle(4, '5 x 5', 0), 'puzzle 4');
    await typeScript(page, 'd');
    await page.keyboard.press('Control+p');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 2), 'puzzle 3 as it was left');
    await typeScript(page, '>');
    await untilEqual(() => title(page), builtinTitle(3, '5 x 5', 3), 'its redo list kept');
    await choosePuzzle(page, 'builtin:1');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 2), 'puzzle 1 as it was left');
    // Reload and Restart still start the puzzle afresh.
    await page.keyboard.press('Control+l');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 0), 'reloaded');
    await reloadGame(page);
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 0));
    await page.keyboard.press('Control+n');
    await page.keyboard.press('Control+n');
    await page.keyboard.press('Control+n');
    await untilEqual(() => title(page), builtinTitle(4, '5 x 5', 1), 'puzzle 4 after a new visit');
});

test('two tabs merge their progress', async (t) => {
    const first = await openGame(t, shared.browser, {permissions});
    const second = await first.context().newPage();
    await second.goto(shared.browser.url);
    await second.waitForSelector('html[data-ready]');
    await solveBuiltin(first, 4);
    await solveBuiltin(second, 1);
    // Each tab learns of the other's at once, and a move in either keeps both.
    await until(() => isSolved(first, 1), 'puzzle 1 solved in the first tab');
    await until(() => isSolved(second, 4), 'puzzle 4 solved in the second tab');
    await typeScript(first, 'u');
    await solveBuiltin(second, 2);
    await until(() => isSolved(first, 2), 'puzzle 2 solved in the first tab');
    await until(async () => {
        const solved = (await storedRecord(first))?.solved ?? {};
        return ['builtin:1', 'builtin:2', 'builtin:4'].every((id) => solved[id]);
    }, 'the three solved puzzles stored');
    await reloadGame(first);
    for (const number of [1, 2, 4])
        assert.equal(await isSolved(first, number), true, `puzzle ${number}`);
    // The fewer moves win.
    await choosePuzzle(first, 'builtin:1');
    await playSolution(first, 'udulldRR');
    await playSolution(second, 'r');
    await reloadGame(second);
    assert.match(await solvedText(second, 1), /solved in 5$/);
});

test(
    'a tab that missed the other tab\'s news keeps its solved puzzles and smaller bests',
    async (t) => {
        const first = await openGame(t, shared.browser, {permissions});
        // This tab hears nothing of the other, so only its own saves can merge.
        const deaf = await first.context().newPage();
        await deaf.addInitScript(() => {
            addEventListener('storage', (event) => event.stopImmediatePropagation(), true);
        });
        await deaf.goto(shared.browser.url);
        await deaf.waitForSelector('html[data-ready]');
        await solveBuiltin(first, 4);
        await solveBuiltin(first, 1);
        await until(
            async () => (await storedRecord(first))?.solved?.['builtin:1'], 'puzzle 1 stored');
        // Nor can the other tab put back what the deaf tab's save would lose.
        await first.close();
        await choosePuzzle(deaf, 'builtin:1');
        await playSolution(deaf, 'uduldRR');
        await until(
            async () => (await storedRecord(deaf))?.positions?.['builtin:1']?.position === 7,
            'the deaf tab\'s position stored');
        const record = await storedRecord(deaf);
        assert.deepEqual(record.solved['builtin:1'], {moves: 5}, 'the fewer moves kept');
        assert.deepEqual(
            record.solved['builtin:4'], {moves: solutions[4].length}, 'the other tab\'s');
        await until(
            async () => /solved in 5$/.test(await solvedText(deaf, 1)),
            'the deaf tab shows the smaller best');
    });

test('progress goes to a file and comes back from it', async (t) => {
    const page = await openGame(t, shared.browser, {permissions});
    await solveBuiltin(page, 2);
    await typeScript(page, '^ud');
    const download = page.waitForEvent('download');
    await page.getByRole('button', {name: 'Export progress'}).click();
    const file = await (await download).path();
    const exported = JSON.parse(readFileSync(file, 'utf8'));
    assert.deepEqual(exported.solved, {'builtin:2': {moves: 14}});

    const other = await openGame(t, shared.browser, {permissions});
    await solveBuiltin(other, 1);
    const chooser = other.waitForEvent('filechooser');
    await other.getByRole('button', {name: 'Import progress...'}).click();
    await (await chooser).setFiles(file);
    assert.equal((await closeNotice(other)).caption, 'Progress imported');
    await until(() => isSolved(other, 2), 'puzzle 2 solved after the import');
    assert.equal(await isSolved(other, 1), true);
    await choosePuzzle(other, 'builtin:2');
    await untilEqual(() => title(other), builtinTitle(2, '5 x 5', 2), 'the imported position');

    const refused = other.waitForEvent('filechooser');
    await other.getByRole('button', {name: 'Import progress...'}).click();
    await (await refused)
        .setFiles({name: 'notes.json', mimeType: 'application/json', buffer: Buffer.from('[1,2]')});
    assert.deepEqual(await closeNotice(other), {
        caption: 'Progress not imported',
        text: 'notes.json\nis not a Kelvarin progress file.',
    });
});
