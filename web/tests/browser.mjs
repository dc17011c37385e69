// Headless Chromium on the built page, served from 127.0.0.1, with a
// polling helper and a record of the page's console errors.
import {spawn} from 'node:child_process';
import {once} from 'node:events';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {serveFolder} from '../tools/serve.mjs';

import {pageDir} from './paths.mjs';

const serveScript = fileURLToPath(new URL('../tools/serve.mjs', import.meta.url));
export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Waits until check() answers something other than undefined or false;
// fails with the last value seen once the deadline has passed. The
// deadline is for a small machine busy with other work: a page that
// passes does not wait it out.
export const pageDeadline = 15000;
export async function until(check, what, timeoutMs = pageDeadline) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
        last = await check();
        if (last !== undefined && last !== false) return last;
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

export async function untilEqual(read, expected, what, timeoutMs) {
    let seen;
    try {
        await until(async () => {
            seen = await read();
            return JSON.stringify(seen) === JSON.stringify(expected);
        }, what, timeoutMs);
    } catch {
        throw new Error(
            `timed out waiting for ${what}: expected ${JSON.stringify(expected)}, ` +
            `last seen ${JSON.stringify(seen)}`);
    }
}

export class Browser {
    // A server in a process of its own answers as a web host would, undelayed
    // by the work of this one; the tests share their process with it.
    static async start({separateServer = false, folder = pageDir} = {}) {
        const browser = new Browser();
        browser.server = await (separateServer ? serveInProcess(folder) : serveFolder(folder));
        browser.chromium = await chromium.launch({executablePath: chromiumPath});
        return browser;
    }

    get url() { return this.server.url; }

    // A fresh profile (no storage, no permissions) with one page that has
    // loaded the game. Every console error and uncaught exception is kept.
    async open({permissions = [], contextOptions = {}, initScript} = {}) {
        const context = await this.chromium.newContext(contextOptions);
        if (permissions.length) await context.grantPermissions(permissions, {origin: this.url});
        if (initScript) await context.addInitScript(initScript);
        const page = await context.newPage();
        page.errors = [];
        // A resource that failed says which it was.
        page.on('console', (message) => {
            if (message.type() !== 'error') return;
            const {url} = message.location();
            page.errors.push(url ? `${message.text()} (${url})` : message.text());
        });
        page.on('pageerror', (error) => page.errors.push(error.message));
        await gotoGame(page, this.url);
        return page;
    }

    async stop() {
        await this.chromium?.close();
        await this.server?.close();
    }
}

async function serveInProcess(folder) {
    const server =
        spawn(process.execPath, [serveScript, folder], {stdio: ['ignore', 'pipe', 'inherit']});
    const [line] = await once(server.stdout, 'data');
    return {
        url: line.toString().trim(),
        close: async () => {
            server.kill();
            await once(server, 'exit');
        },
    };
}

export async function gotoGame(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
}

export async function reloadGame(page) {
    await page.reload();
    await page.waitForSelector('html[data-ready]');
}

export const title = (page) => page.title();
