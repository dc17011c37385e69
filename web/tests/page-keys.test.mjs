// Keyboard and pointer conventions: Ctrl+C copies selected text when there
// is some, Cmd does what Ctrl does, Escape closes what is open, the solver's
// words go with its plan; and dark mode leaves the board as the game draws it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {title, until, untilEqual} from './browser.mjs';
import {browserForTests, builtinTitle, noticeOpen, openGame, typeScript} from './page_helpers.mjs';

const shared = browserForTests();
const permissions = ['clipboard-read', 'clipboard-write'];
const clipboardText = (page) => page.evaluate(() => navigator.clipboard.readText());
const statusText = (page) => page.locator('#solver-status').textContent();

test('Ctrl+C copies the selected text, and the moves when nothing is selected', async (t) => {
    const page = await openGame(t, shared.browser, {permissions});
    await typeScript(page, 'ud');
    await page.getByRole('button', {name: 'Hint'}).click();
    const hint = await until(
        async () => (await statusText(page)).startsWith('Next move') && statusText(page), 'a hint');
    await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('solver-status'));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
    });
    await page.keyboard.press('Control+c');
    await untilEqual(() => clipboardText(page), hint, 'the selected text');
    await page.evaluate(() => getSelection().removeAllRanges());
    await page.keyboard.press('Control+c');
    await untilEqual(() => clipboardText(page), 'ud', 'the moves');
});

test('Cmd works as Ctrl', async (t) => {
    const page = await openGame(t, shared.browser, {permissions});
    await typeScript(page, 'ul');
    for (const [key, moves] of [['Meta+z', 1], ['Meta+x', 2], ['Meta+r', 0], ['Meta+x', 1]]) {
        await page.keyboard.press(key);
        await untilEqual(() => title(page), builtinTitle(1, '5 x 5', moves), key);
    }
    await page.keyboard.press('Meta+c');
    await untilEqual(() => clipboardText(page), 'u', 'copied with Cmd+C');
    await page.keyboard.press('Meta+n');
    await untilEqual(() => title(page), builtinTitle(2, '5 x 5', 0), 'Cmd+N');
});

test('Escape closes the notices and the clipboard box', async (t) => {
    const page = await openGame(t, shared.browser);
    await page.getByRole('button', {name: 'About...'}).click();
    await until(() => noticeOpen(page), 'the About notice');
    await page.keyboard.press('Escape');
    await untilEqual(() => noticeOpen(page), false, 'the notice closed');
    await page.evaluate(() => {
        navigator.clipboard.readText = () =>
            Promise.reject(new DOMException('refused', 'NotAllowedError'));
    });
    await page.keyboard.press('Control+v');
    const box = page.locator('#clipboard-box');
    await until(() => box.evaluate((dialog) => dialog.open), 'the paste box');
    await page.keyboard.press('Escape');
    await untilEqual(() => box.evaluate((dialog) => dialog.open), false, 'the box closed');
    await typeScript(page, 'u');
    await untilEqual(() => title(page), builtinTitle(1, '5 x 5', 1), 'keys back with the game');
});

test('a move off the solver\'s plan takes its words away', async (t) => {
    const page = await openGame(t, shared.browser);
    await page.getByRole('button', {name: 'Solve'}).click();
    await until(async () => /moves to go/.test(await statusText(page)), 'the plan');
    await typeScript(page, 'r');
    await untilEqual(() => statusText(page), '', 'the status after a move off the plan');
});

test('dark mode darkens the page around a board drawn as the game draws it', async (t) => {
    const pictures = {};
    for (const colorScheme of ['light', 'dark']) {
        const page = await openGame(t, shared.browser, {contextOptions: {colorScheme}});
        pictures[colorScheme] = await page.evaluate(() => {
            const canvas = document.getElementById('board');
            const pixels =
                canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let sum = 0;
            for (let i = 0; i < pixels.length; i++) sum = (sum * 31 + pixels[i]) >>> 0;
            return {
                sum,
                background: getComputedStyle(document.documentElement).backgroundColor,
                filter: getComputedStyle(canvas).filter,
            };
        });
    }
    assert.equal(pictures.dark.sum, pictures.light.sum);
    assert.equal(pictures.dark.filter, 'none');
    assert.notEqual(pictures.dark.background, pictures.light.background);
});
