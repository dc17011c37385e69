// The page offline: after one visit it loads and plays with the network
// gone, and a new version of the page is taken on the next load.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {Browser, pageDeadline, reloadGame, title, until, untilEqual} from './browser.mjs';
import {builtinTitle, choosePuzzle, closeNotice, typeScript} from './page_helpers.mjs';
import {pageDir, repoRoot} from './paths.mjs';

// Waits until the page's service worker has kept the page's files.
const untilKept = (page) => until(
    () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        return Boolean(registration.active) && (await caches.keys()).length > 0 &&
            navigator.serviceWorker.controller !== null;
    }),
    'the page kept offline', 2 * pageDeadline);

async function startOn(t, folder) {
    const browser = await Browser.start({folder});
    t.after(() => browser.stop());
    const page = await browser.open();
    t.after(() => page.context().close());
    return page;
}

test('after one visit the page loads and plays with the network gone', async (t) => {
    const page = await startOn(t, pageDir);
    await typeScript(page, 'ul');
    await untilKept(page);
    await page.context().setOffline(true);
    await reloadGame(page);
    assert.equal(await title(page), builtinTitle(1, '5 x 5', 2));
    await typeScript(page, 'drr');
    assert.equal((await closeNotice(page)).caption, 'Solved!');
    await choosePuzzle(page, 'collection:03.kvn');
    const third =
        JSON.parse(readFileSync(path.join(repoRoot, 'puzzles', 'index.json'), 'utf8')).puzzles[2];
    await untilEqual(
        () => title(page), `Kelvarin [03.kvn] [${third.width} x ${third.height}] (0 moves)`,
        'a collection puzzle offline');
    // A link to a puzzle opens offline too, by a new load of the page.
    const site = page.url().replace(/[#?].*$/, '');
    await page.goto('about:blank');
    await page.goto(`${site}?again#b=7`);
    await page.waitForSelector('html[data-ready]');
    assert.equal(await title(page), builtinTitle(7, '6 x 6', 0));
    assert.deepEqual(page.errors, []);
});

test('a new version of the page is taken on the next load', async (t) => {
    const folder = mkdtempSync(path.join(tmpdir(), 'kelvarin-update-'));
    cpSync(pageDir, folder, {recursive: true});
    const page = await startOn(t, folder);
    await untilKept(page);
    // The new version: a page whose heading says so, and its worker.
    const index = path.join(folder, 'index.html');
    writeFileSync(
        index,
        readFileSync(index, 'utf8')
            .replace(
                '<h1 id="title">Kelvarin</h1>',
                '<h1 id="title">Kelvarin</h1><p id="new-version"></p>'));
    const worker = path.join(folder, 'sw.js');
    writeFileSync(
        worker,
        readFileSync(worker, 'utf8')
            .replace(/offlineVersion = '[^']*'/, 'offlineVersion = \'next\''));
    const isNew = () => page.evaluate(() => document.getElementById('new-version') !== null);
    // This load is the page kept; it finds the new worker, which keeps the new page.
    await reloadGame(page);
    assert.equal(await isNew(), false);
    await until(
        () => page.evaluate(
            async () => (await caches.keys()).includes('kelvarin-next') &&
                (await navigator.serviceWorker.ready).active.scriptURL.endsWith('sw.js') &&
                !(await caches.keys()).some((name) => name !== 'kelvarin-next')),
        'the new version kept', 2 * pageDeadline);
    await reloadGame(page);
    assert.equal(await isNew(), true);
});
