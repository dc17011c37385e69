// Links: the address names the puzzle shown, a link opens its puzzle at its
// moves, Back and Forward move between puzzles, Share copies the link; and
// the completion moment, whatever road leads to a solved position.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {linkFragment} from '../page/links.js';

import {gotoGame, title, until, untilEqual} from './browser.mjs';
import {browserForTests, builtinTitle, choosePuzzle, chooserEntry, notice, noticeOpen, openGame, pageNote, typeScript,} from './page_helpers.mjs';
import {cliPath, fixtures, repoRoot} from './paths.mjs';

const shared = browserForTests();
const permissions = ['clipboard-read', 'clipboard-write'];

// The board on the canvas as kelvarin-cli run --json reports it.
// Opens the page at a link, as a new load.
async function openLink(page, link) {
    await page.goto('about:blank');
    await gotoGame(page, link);
}

const boardRows = (page) => page.evaluate(() => {
    const {width, height} = document.getElementById('board');
    return [width / 53, height / 53];
});
function cliGame(source, script) {
    return JSON.parse(execFileSync(
        cliPath, ['run', ...source, '--script', script, '--json'], {encoding: 'utf8'}));
}

test(
    'a link opens a puzzle text at its moves, and the address names the puzzle shown',
    async (t) => {
        const file = path.join(fixtures, 'ragged.kvn');
        const text = readFileSync(file, 'latin1');
        const page = await openGame(t, shared.browser);
        const fragment = linkFragment({kind: 'text', text, name: 'shared.kvn'}, 'rrdr');
        await openLink(page, `${shared.browser.url}${fragment}`);
        const expected = cliGame(['--file', file], 'rrdr');
        assert.equal(
            await title(page), `Kelvarin [shared.kvn] [8 x 7] (${expected.historyPosition} moves)`);
        assert.deepEqual(await boardRows(page), [expected.width, expected.height]);
        // Copy solution gives the moves the link carried.
        await page.context().grantPermissions(permissions, {origin: shared.browser.url});
        await page.keyboard.press('Control+c');
        await untilEqual(
            () => page.evaluate(() => navigator.clipboard.readText()),
            expected.history.slice(0, expected.historyPosition), 'the moves');
        assert.equal(
            await page.evaluate(() => location.hash),
            linkFragment({kind: 'text', text, name: 'shared.kvn'}));

        for (const [link, expectedTitle] of [
                 ['#b=4&m=dEuN', builtinTitle(4, '5 x 5', 4)],
                 ['#c=01.kvn', 'Kelvarin [01.kvn] [6 x 6] (0 moves)'],
                 ['#b=2', builtinTitle(2, '5 x 5', 0)],
        ]) {
            await openLink(page, `${shared.browser.url}${link}`);
            assert.equal(await title(page), expectedTitle, link);
        }
        for (const link of ['#b=40', '#c=none.kvn', '#p=zz', '#m=3']) {
            await openLink(page, `${shared.browser.url}${link}`);
            assert.equal(
                await until(() => pageNote(page), 'the note'),
                'Link not opened. The page\'s address names no puzzle this page has.', link);
            assert.equal(await noticeOpen(page), false);
            assert.equal(await title(page), builtinTitle(2, '5 x 5', 0), link);
            assert.equal(await page.evaluate(() => location.hash), '#b=2');
        }
        // The one error: the browser's line for the collection entry not found.
        assert.deepEqual(page.errors.splice(0), [
            'Failed to load resource: the server responded with a status of 404 (Not Found) ' +
                `(${shared.browser.url}puzzles/none.kvn)`,
        ]);
    });

test('Back and Forward move between the puzzles shown, each where it was left', async (t) => {
    const page = await openGame(t, shared.browser);
    await choosePuzzle(page, 'builtin:3');
    await typeScript(page, 'rd');
    await page.keyboard.press('Control+n');
    await untilEqual(() => title(page), builtinTitle(4, '5 x 5', 0), 'puzzle 4');
    await page.locator('#file-input').setInputFiles(path.join(fixtures, 'crlf-boxes.kvn'));
    await untilEqual(() => title(page), 'Kelvarin [crlf-boxes.kvn] [7 x 5] (0 moves)', 'the file');
    await typeScript(page, 'r');
    const steps = [
        ['goBack', builtinTitle(4, '5 x 5', 0)],
        ['goBack', builtinTitle(3, '5 x 5', 2)],
        ['goBack', builtinTitle(1, '5 x 5', 0)],
        ['goForward', builtinTitle(3, '5 x 5', 2)],
        ['goForward', builtinTitle(4, '5 x 5', 0)],
        ['goForward', 'Kelvarin [crlf-boxes.kvn] [7 x 5] (1 moves)'],
    ];
    for (const [step, expected] of steps) {
        await page[step]();
        await untilEqual(() => title(page), expected, step);
    }
});

test('Share copies a link that opens the puzzle at the moves played', async (t) => {
    const page = await openGame(t, shared.browser, {permissions});
    await choosePuzzle(page, 'builtin:2');
    await typeScript(page, 'rUll');
    await page.getByRole('button', {name: 'Share'}).click();
    const link = await until(async () => {
        const text = await page.evaluate(() => navigator.clipboard.readText());
        return text.startsWith('http') && text;
    }, 'the link');
    assert.equal(new URL(link).hash, '#b=2&m=rUll');
    const other = await openGame(t, shared.browser);
    await openLink(other, link);
    assert.equal(await title(other), builtinTitle(2, '5 x 5', 4));
});

const completion = (page) =>
    page.locator('#completion')
        .evaluate((banner) => !banner.hidden && banner.querySelector('.what').textContent);

test(
    'a solved position is said on every road to it, with the fewest moves and the next puzzle',
    async (t) => {
        const page = await openGame(t, shared.browser, {permissions});
        await until(
            async () =>
                (await page.locator('[data-puzzle="builtin:1"]').textContent()).includes('optimum'),
            'the optimum');
        // A paste, Undo and Redo.
        await page.evaluate(() => navigator.clipboard.writeText('uldRR'));
        await page.keyboard.press('Control+v');
        await untilEqual(
            () => completion(page), 'Solved in 5 moves, the fewest possible.', 'after a paste');
        await page.keyboard.press('Control+z');
        await untilEqual(() => completion(page), false, 'after Undo');
        await page.keyboard.press('Control+x');
        await untilEqual(
            () => completion(page), 'Solved in 5 moves, the fewest possible.', 'after Redo');
        // Arrow moves: the game's notice says it too, and leads on.
        await page.keyboard.press('Control+r');
        await typeScript(page, 'uduldRR');
        assert.deepEqual(await until(() => notice(page), 'the notice'), {
            caption: 'Solved!',
            text: 'Congratulations!',
        });
        assert.equal(
            await page.locator('#notice .extra').textContent(),
            'Solved in 7 moves; the fewest possible is 5.');
        await page.locator('#notice').getByRole('button', {name: 'Next unsolved'}).click();
        await untilEqual(
            () => title(page), builtinTitle(2, '5 x 5', 0), 'the next unsolved puzzle');
        assert.equal(await completion(page), false);
        // A link whose moves solve the puzzle, as the page opens.
        await openLink(page, `${shared.browser.url}#b=1&m=uldRR`);
        await untilEqual(
            () => completion(page), 'Solved in 5 moves, the fewest possible.', 'after a link');
        // From the banner: after the last built-in puzzle comes the collection.
        await choosePuzzle(page, 'builtin:18');
        await page.evaluate(() => navigator.clipboard.writeText('rdLNRDurESlULLrdRR'));
        await page.keyboard.press('Control+v');
        await until(() => completion(page), 'puzzle 18 solved');
        await page.locator('#completion').getByRole('button', {name: 'Next unsolved'}).click();
        const first = JSON.parse(
            readFileSync(path.join(repoRoot, 'puzzles', 'index.json'), 'utf8')).puzzles[0];
        await untilEqual(
            () => title(page),
            `Kelvarin [01.kvn] [${first.width} x ${first.height}] (0 moves)`, 'the collection');
        // The chooser shows each collection puzzle's grade.
        assert.match(await chooserEntry(page, 'collection:01.kvn').textContent(),
                     new RegExp(`\\b${first.grade}\\b`));
    });
