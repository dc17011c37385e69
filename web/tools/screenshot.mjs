// Takes the README's picture of the page: puzzle 7 part way, with a hint.
//   node web/tools/screenshot.mjs docs/browser-edition.png
import {Browser, untilEqual} from '../tests/browser.mjs';

const out = process.argv[2] ?? 'docs/browser-edition.png';
const browser = await Browser.start();
try {
    const page = await browser.open({contextOptions: {viewport: {width: 1280, height: 720}}});
    await page.locator('[data-puzzle="builtin:1"]').click();
    for (const key of ['ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowRight']) {
        await page.keyboard.press(key);
    }
    await page.keyboard.press('Enter');
    await page.locator('[data-puzzle="builtin:7"]').click();
    for (const key of ['ArrowLeft', 'ArrowDown', 'ArrowLeft']) await page.keyboard.press(key);
    await page.getByRole('button', {name: 'Hint'}).click();
    await untilEqual(
        async () => Boolean(await page.locator('#solver-status').getAttribute('data-hint')), true,
        'the hint', 20000);
    await page.mouse.move(0, 0);
    await page.screenshot({path: out});
    console.log(out);
} finally {
    await browser.stop();
}
