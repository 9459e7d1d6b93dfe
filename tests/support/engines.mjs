// One way to drive the page in each browser engine: Chromium and Firefox through
// puppeteer-core, WebKit through WebDriver. Each resolves to
// { goto(url), evaluate(fn, arg), waitUntil(fn, milliseconds), screenshot(path), refused,
//   accessibilityTree(), close() },
// where `refused` lists the requests to another origin that were refused, and
// accessibilityTree() resolves to the nodes of Accessibility.getFullAXTree
// (both Chromium only; null elsewhere).
import { writeFileSync } from 'node:fs';
import { launchChromium, launchFirefox } from './browser.mjs';
import { launchWebKit } from './webkit.mjs';

// Waiting is done inside the page: a driver that asks the page again and again
// (Firefox over BiDi) holds back its timers, about 35 ms each time.
export const engineNames = ['chromium', 'firefox', 'webkit'];

// Refuses every request of a puppeteer page to another origin than `origin`;
// resolves to the list of those refused, which grows as they come.
export async function refuseOtherOrigins(page, origin) {
    const refused = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (new URL(request.url()).origin === origin || request.url().startsWith('data:')) {
            request.continue();
        } else {
            refused.push(request.url());
            request.abort('blockedbyclient');
        }
    });
    return refused;
}

// In Chromium, its own protocol (CDP) refuses requests to other origins and reads the accessibility tree.
async function puppeteerEngine(browser, origin, chromium) {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 700 });
    const refused = chromium ? await refuseOtherOrigins(page, origin) : null;
    const accessibilityTree = chromium ? async () => {
        const client = await page.createCDPSession();
        return (await client.send('Accessibility.getFullAXTree')).nodes;
    } : null;
    return {
        refused,
        accessibilityTree,
        goto: (url) => page.goto(url, { waitUntil: 'load' }),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitUntil: (fn, milliseconds) => page.waitForFunction(fn, { timeout: milliseconds, polling: 500 }),
        screenshot: (path) => page.screenshot({ path }),
        close: () => browser.close(),
    };
}

// `origin` is the page's own: in Chromium every request elsewhere is refused.
export async function openEngine(name, origin) {
    if (name === 'chromium') return puppeteerEngine(await launchChromium(), origin, true);
    if (name === 'firefox') return puppeteerEngine(await launchFirefox(), origin, false);
    const webkit = await launchWebKit();
    return {
        refused: null,
        accessibilityTree: null,
        goto: (url) => webkit.goto(url),
        evaluate: (fn, arg) => webkit.evaluate(fn, arg),
        waitUntil: (fn, milliseconds) => webkit.waitUntil(fn, milliseconds),
        screenshot: async (path) => writeFileSync(path, await webkit.screenshot()),
        close: () => webkit.close(),
    };
}
