// What the page tests share: a browser for the file's tests, the game
// opened in a fresh profile, keys for moves, and reading the title and
// the notices.
import assert from 'node:assert/strict';
import {after, before} from 'node:test';

import {Browser, pageDeadline, until} from './browser.mjs';

// A browser for the tests of one file, started before the first.
export function browserForTests(options) {
    const shared = {};
    before(async () => {
        shared.browser = await Browser.start(options);
    });
    after(async () => {
        await shared.browser?.stop();
    });
    return shared;
}

// Opens the game in a fresh profile and, once the test is done, checks
// that the page logged no error.
export async function openGame(t, browser, options) {
    const page = await browser.open(options);
    t.after(async () => {
        await page.context().close();
        assert.deepEqual(page.errors, [], 'errors on the page\'s console');
    });
    return page;
}

export const scriptKeys = {
    u: 'ArrowUp',
    d: 'ArrowDown',
    l: 'ArrowLeft',
    r: 'ArrowRight',
    '<': 'Control+z',
    '>': 'Control+x',
    '^': 'Control+r',
    '~': 'Control+l',
};
// A box move is the arrow of its direction; the board decides the kind.
for (const [letters, key] of [
         ['UN', 'ArrowUp'], ['DS', 'ArrowDown'], ['LW', 'ArrowLeft'], ['RE', 'ArrowRight']]) {
    for (const letter of letters) scriptKeys[letter] = key;
}

export async function typeScript(page, script) {
    for (const character of script) await page.keyboard.press(scriptKeys[character]);
}

export const builtinTitle = (number, size, moves) =>
    `Kelvarin [Built-in Puzzle # ${number}] [${size}] (${moves} moves)`;
export const heading = (page) => page.locator('#title').textContent();
export const noticeOpen = (page) => page.locator('#notice').evaluate((dialog) => dialog.open);
export const notice = (page) => page.locator('#notice').evaluate((dialog) => dialog.open && {
    caption: dialog.querySelector('.caption').textContent,
    text: dialog.querySelector('.text').textContent,
});

// Waits for the notice, then closes it; answers its caption and text.
export async function closeNotice(page) {
    const shown = await until(() => notice(page), 'a notice');
    await page.locator('#notice').getByRole('button', {name: 'OK'}).click();
    await until(async () => !(await noticeOpen(page)), 'the notice closed');
    return shown;
}

// The moves played with the arrow keys; a notice that a move brings up
// is closed.
export async function playSolution(page, letters) {
    await typeScript(page, letters);
    if (await noticeOpen(page)) await closeNotice(page);
}

export const chooserEntry = (page, id) => page.locator(`[data-puzzle="${id}"]`);

// Chooses a puzzle in the chooser, opening it first where it is a sheet.
// The collection's entries come a moment after the page is ready.
export async function choosePuzzle(page, id) {
    const entry = chooserEntry(page, id);
    await entry.waitFor({state: 'attached', timeout: pageDeadline});
    if (!(await entry.isVisible())) await page.getByRole('button', {name: 'Puzzles'}).click();
    await entry.click();
}

// The line of the page that says what asks nothing of the player.
export const pageNote = (page) =>
    page.locator('#page-note').evaluate((note) => !note.hidden && note.textContent);
