// One way to drive the page in each browser engine: Chromium and Firefox through
// puppeteer-core, WebKit through WebDriver. Each resolves to
// { page, goto(url), evaluate(fn, arg), waitUntil(fn, milliseconds, ...args), screenshot(path), capture(),
//   refused, accessibilityTree(), hide(), reveal(), errors, close() },
// where capture() resolves to the window's screenshot, a PNG, `page` is the
// puppeteer page (null in WebKit; there `webkit` is the WebDriver session, whose
// frames and windows webkit.mjs reaches), `refused` lists the requests to another
// origin that were refused, and accessibilityTree()
// resolves to the nodes of Accessibility.getFullAXTree (both Chromium only;
// null elsewhere); hide() puts another tab in front of the page (in WebKit,
// minimises its window), as a visitor who looks away does, and reveal() brings
// the page back; `errors` lists the page's errors as the driver saw them
// (Chromium and Firefox; null in WebKit, whose pages keep their own in
// window.pageErrors, as every engine's do). For the checks of the layout:
// setViewport(size) lays the page out at size.width × size.height and resolves
// to its viewport as the page reads it; click(selector) and pressEnter(selector)
// press an element from the pointer and from the keyboard, both gestures of the
// user's; pressKeys(keys) presses keys from the keyboard where the focus is,
// each a key's name ('Tab', 'Enter', 'Space') or a chord ('Shift+Tab');
// addScriptFile(path) runs a script file in the page; and in WebKit,
// setWindowSize(size) sizes the window itself, toolbar and all, and resolves to
// the viewport as the page reads it then.
import { readFileSync, writeFileSync } from 'node:fs';
import { launchChromium, launchFirefox } from './browser.mjs';
import { recordErrorsInPage } from './serve.mjs';
import { goToPlace, launchWebKit, placeView } from './webkit.mjs';

// Waiting is done inside the page: a driver that asks the page again and again
// (Firefox over BiDi) holds back its timers, about 35 ms each time.
// WebKit here is WebKitGTK's MiniBrowser on an X display, which cannot stand
// for an iPhone's or iPad's Safari in everything: it has a mouse and no touch,
// one device pixel to a CSS pixel (phones are laid out at their size only),
// element full screen where the iPhone has none (so the page's button is offered
// there; its lack is checked by taking full screen away, as in the others), and no
// accessibility tree over WebDriver (only AT-SPI, from outside the browser). Touch,
// pixel ratios and the tree are checked in Chromium alone.
export const engineNames = ['chromium', 'firefox', 'webkit'];

// Runs the script file at `path` in WebKit's page, as a <script> of its own, as
// puppeteer's addScriptTag does.
function addScriptFileInWebKit(webkit, path) {
    return webkit.evaluate(
        (source) => {
            const script = document.createElement('script');
            script.textContent = source;
            document.head.append(script);
        },
        readFileSync(path, 'utf8'),
    );
}

// Refuses every request of a puppeteer page to another origin than those in
// `origins`; resolves to the list of those refused, which grows as they come.
export async function refuseOtherOrigins(page, origins) {
    const refused = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const url = new URL(request.url());
        const own = origins.some((origin) =>
            origin.startsWith('file:') ? url.protocol === 'file:' : url.origin === origin,
        );
        if (own || ['data:', 'blob:'].includes(url.protocol)) {
            request.continue();
        } else {
            refused.push(request.url());
            request.abort('blockedbyclient');
        }
    });
    return refused;
}

// Records the errors of a puppeteer page, as they come, in the array it returns.
export function recordPageErrors(page) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
    });
    return errors;
}

// In Chromium, its own protocol (CDP) refuses requests to other origins and reads the accessibility tree.
// `viewport` null lays the page out at the window's size; `background` opens the
// page in a tab behind the one in front, as a middle click does.
async function puppeteerEngine(browser, origins, chromium, viewport = { width: 900, height: 700 }, background = false) {
    const page =
        viewport === null
            ? ((await browser.pages())[0] ?? (await browser.newPage()))
            : await browser.newPage({ background });
    if (viewport !== null) await page.setViewport(viewport);
    await page.evaluateOnNewDocument(recordErrorsInPage);
    const refused = chromium ? await refuseOtherOrigins(page, origins) : null;
    const accessibilityTree = chromium
        ? async () => {
              const client = await page.createCDPSession();
              return (await client.send('Accessibility.getFullAXTree')).nodes;
          }
        : null;
    const errors = recordPageErrors(page);
    let other = null;
    return {
        page,
        refused,
        accessibilityTree,
        errors,
        async hide() {
            other ??= await browser.newPage();
            await other.bringToFront();
        },
        reveal: () => page.bringToFront(),
        goto: (url) => page.goto(url, { waitUntil: 'load' }),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitUntil: (fn, milliseconds, ...args) =>
            page.waitForFunction(fn, { timeout: milliseconds, polling: 500 }, ...args),
        screenshot: (path) => page.screenshot({ path }),
        capture: () => page.screenshot(),
        close: () => browser.close(),
        // A phone's page wider than its new width reads, till it has fitted itself to
        // it, the width it is zoomed out to: its size is read once it reads the size
        // asked, or after 5 s.
        async setViewport(size) {
            await page.setViewport(size);
            await page
                .waitForFunction(
                    ({ width, height }) => innerWidth === width && innerHeight === height,
                    { timeout: 5000, polling: 'raf' },
                    size,
                )
                .catch(() => {});
            return page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        },
        click: (selector) => page.click(selector),
        async pressEnter(selector) {
            await page.focus(selector);
            await page.keyboard.press('Enter');
        },
        async pressKeys(keys) {
            for (const key of keys) {
                // Puppeteer names the space bar by its character.
                const chord = key.split('+').map((name) => (name === 'Space' ? ' ' : name));
                for (const name of chord) await page.keyboard.down(name);
                for (const name of chord.reverse()) await page.keyboard.up(name);
            }
        },
        addScriptFile: (path) => page.addScriptTag({ path }),
    };
}

// `origins` are the page's own and its host's ('file://' for pages opened from
// disk): in Chromium every request elsewhere is refused. Options: `viewport` (a
// puppeteer viewport, or null for the window's size), `background` (the page in
// a background tab), for Chromium `throttled` (hidden tabs throttled as a
// visitor's are) and `launchArguments` (for WebKit, MiniBrowser's switches), and
// for WebKit `screen`, the display's size (1280×800 unless given), which with
// `headful` Chromium gets too, drawn there instead of headless.
export async function openEngine(
    name,
    origins,
    { throttled = false, viewport, background = false, launchArguments = [], screen, headful = false } = {},
) {
    if (name === 'chromium') {
        const browser = await launchChromium(launchArguments, {
            throttled,
            defaultViewport: viewport === null ? null : undefined,
            screen: headful ? screen : undefined,
        });
        return puppeteerEngine(browser, origins, true, viewport, background);
    }
    if (name === 'firefox') return puppeteerEngine(await launchFirefox(), origins, false, viewport, background);
    const webkit = await launchWebKit({ screen, switches: launchArguments });
    if (viewport) await webkit.setViewport(viewport);
    // The top of the window that the commands go to, whatever frame they went to before.
    const top = placeView(webkit, {});
    return {
        page: null,
        webkit,
        refused: null,
        accessibilityTree: null,
        errors: null,
        hide: () => webkit.hide(),
        reveal: () => webkit.reveal(),
        goto: async (url) => {
            await goToPlace(webkit, {});
            await webkit.goto(url);
        },
        evaluate: (fn, arg) => top.evaluate(fn, arg),
        waitUntil: (fn, milliseconds, ...args) => top.waitUntil(fn, milliseconds, ...args),
        screenshot: async (path) => writeFileSync(path, await webkit.screenshot()),
        capture: () => webkit.screenshot(),
        close: () => webkit.close(),
        setViewport: (size) => webkit.setViewport(size),
        setWindowSize: (size) => webkit.setWindowSize(size),
        // In the top document, whatever frame the commands went to before.
        click: async (selector) => {
            await goToPlace(webkit, {});
            await webkit.click(selector);
        },
        pressEnter: async (selector) => {
            await goToPlace(webkit, {});
            await webkit.press(selector, '\uE007');
        },
        pressKeys: (keys) => webkit.pressKeys(keys),
        addScriptFile: (path) => addScriptFileInWebKit(webkit, path),
    };
}
