// The show's page in browsers, served from its folder on loopback.
//   node check-page.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   exact         the whole show in real time in Chromium: every hand-over's
//                 bytes and moment, the bar after chosen frames, the final screen read back from
//                 xterm.js, a screenshot of it, and playing it again; every request to another
//                 origin is refused and counted
//   screen:NAME   in real time, on a phone in portrait or landscape or on a desktop (NAME is
//                 one of the viewports below): at 5 s the cursor and the status line show that
//                 the show has begun; at the end the whole terminal is in view, its text as large
//                 as the fit makes it, its screen the final one, turned or resized too; axe-core
//                 finds nothing mid-bar and at the end, and the colours are the show's, readable
//   full-screen:chromium
//                 at 1920×1080: the button, pressed from the keyboard, puts the terminal in full
//                 screen, which it fills, and the end shows there
//   fallback      without JavaScript, and without WebAssembly: a plain message; without full
//                 screen: no button for it
//   failed-load   the program's files withheld: a plain message, then a working second try
//   real:ENGINE   one run in real time in chromium, firefox or webkit: the stream with nothing
//                 early and its pauses kept, the final screen, no error in the page
//   away:ENGINE   one run in real time in chromium (throttling hidden tabs, as visitors' does)
//                 or firefox, its tab hidden behind another from 2 s to 40 s: once back, the
//                 terminal holds what the show has typed by then, and the whole show is on time
//   away-to-end:ENGINE
//                 the same, hidden from 2 s until the show is over: once back, the final screen
//   disk:ENGINE   one run in real time in chromium or firefox of index.html opened as a file
//                 from PAGE_FOLDER (the unpacked zip): the exact show, on time
//   listener:ENGINE
//                 one run in real time, as a screen reader hears it: each line told once, in
//                 order, soon after its line feed; the bar once, at its end; in Chromium, the
//                 region in the accessibility tree
// The expected show and screen come from EXPECTED_SHOW_PROGRAM, which prints the
// tests' hand-written tables.
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { fail, failAfter, hueName, launchChromium } from '../support/browser.mjs';
import { serveFolder } from '../support/serve.mjs';
import { engineNames, openEngine, recordPageErrors, refuseOtherOrigins } from '../support/engines.mjs';
import {
    bytesToText, colourHues, expect, expectFinalScreen, expectHandOvers, expectLine, expectedStream, finish, framePrefix,
    expectedLinesAt, loadExpected, readForeignResourcesInPage, readScreenInPage, readShowInPage,
} from '../support/show-checks.mjs';

// The screens the page is checked on, each with the smallest font size that
// fitting the terminal to it gives, less a little for rounding (font sizes in px).
const viewports = {
    'small-phone': { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true, font: 8.2 },
    phone: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true, font: 9.3 },
    'tall-phone': { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, font: 10.2 },
    landscape: { width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, font: 13.1 },
    'wide-landscape': { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, font: 14.2 },
    desktop: { width: 1366, height: 768, font: 15 },
};
// In full screen, on a 1920×1080 screen. Headless Firefox refuses full screen to
// pages, whose documents never have the focus there, so only Chromium is asked.
const fullScreens = { chromium: { width: 1920, height: 1080, font: 40 } };

const [check, pageFolder, expectedProgram, artefacts] = process.argv.slice(2);
const [checkName, checkArgument] = (check ?? '').split(':');
const known = ['exact', 'fallback', 'failed-load'].includes(check)
    || (checkName === 'screen' && checkArgument in viewports)
    || (checkName === 'full-screen' && checkArgument in fullScreens)
    || (['real', 'listener'].includes(checkName) && engineNames.includes(checkArgument))
    || (['away', 'away-to-end', 'disk'].includes(checkName) && ['chromium', 'firefox'].includes(checkArgument));
if (!known || !pageFolder || !expectedProgram || !artefacts) {
    fail(`usage: check-page.mjs exact|fallback|failed-load|screen:${Object.keys(viewports).join('|screen:')}|`
        + 'full-screen:chromium|real:ENGINE|listener:ENGINE|away:ENGINE|away-to-end:ENGINE|disk:ENGINE '
        + 'PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER');
}
const expected = loadExpected(expectedProgram);
mkdirSync(artefacts, { recursive: true });
console.log(`page: ${resolve(pageFolder)}`);
// A real run takes 53 s; nothing here should take more than four minutes.
failAfter(240);

// How late a real run may be on a busy machine (with the whole suite on two
// cores, the latest hand-over came 0.28 s late), and how early a hand-over may
// seem on a clock that the browser coarsens (0.1 ms in Chromium, 1 ms elsewhere).
const lateness = 1500;
const earliness = 1;
// How much longer than its pause the median gap between hand-overs may be
// (measured the same way: 0.3 ms in Chromium, 0 in Firefox, 1 ms in WebKit).
const gapMedianBound = 2.5;

const pause = (milliseconds) => new Promise((done) => setTimeout(done, Math.max(0, milliseconds)));

// A page in headless Chromium, at `viewport`, on a server with `serverOptions`;
// requests to other origins are refused, and errors in the page are counted
// unless `errorsExpected`.
async function withPage({ viewport = { width: 900, height: 700 }, serverOptions = {}, errorsExpected = false },
    run) {
    const server = await serveFolder(resolve(pageFolder), serverOptions);
    const browser = await launchChromium();
    try {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        const refused = await refuseOtherOrigins(page, server.origin);
        const errors = recordPageErrors(page);
        await run(page, server, errors);
        expect(refused.length === 0, `nothing is fetched from another origin (${refused.join(' ') || 'none'})`);
        if (!errorsExpected) expect(errors.length === 0, `no error in the page (${errors.join('; ') || 'none'})`);
    } finally {
        await browser.close();
        await server.close();
    }
}

// In the page: once the hand-over of rank `index` has been parsed by the
// terminal, the screen, read by `reader` (a function's source), and how many
// hand-overs had come by then.
function readScreenAfterHandOver(index, reader) {
    const read = new Function(`return (${reader});`)();
    return new Promise((resolve) => {
        const wait = () => {
            if (show.handOvers.length <= index) setTimeout(wait, 2);
            else show.terminal.write('', () => resolve({ screen: read(), handOversSeen: show.handOvers.length }));
        };
        wait();
    });
}

// In the page: waits until `moment` milliseconds after main was called.
function waitUntilMoment(moment) {
    return new Promise((resolve) => {
        const wait = () => {
            const left = moment - (performance.now() - show.startedAt);
            if (show.startedAt > 0 && left <= 0) resolve();
            else setTimeout(wait, show.startedAt > 0 ? Math.min(left, 500) : 50);
        };
        wait();
    });
}

async function checkExactShow() {
    await withPage({}, async (page, { origin }) => {
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        await page.waitForFunction(() => window.show?.startedAt > 0, { timeout: 20000 });
        // The bar right after chosen frames, each read before the next frame comes.
        const frameWrites = expected.writes.filter((write) => bytesToText(write.bytes).includes(`${framePrefix}[`));
        expect(frameWrites.length === 99, `the expected show draws the bar 99 times, 0 % to 98 % (${frameWrites.length})`);
        for (const percent of [0, 1, 2, 57, 98]) {
            const index = expected.writes.indexOf(frameWrites[percent]);
            const { screen, handOversSeen } = await page.evaluate(readScreenAfterHandOver, index,
                readScreenInPage.toString());
            const visible = expected.frames[percent].slice(framePrefix.length);
            expect(handOversSeen === index + 1, `the ${percent} % frame is read before the next hand-over`);
            expectLine(screen.lines[4], visible, true, 2, `after the ${percent} % frame, line 5`);
            expect(screen.cursorRow === 4 && screen.cursorColumn === 57,
                `after the ${percent} % frame, the cursor is behind the percent sign (${screen.cursorColumn})`);
        }

        await page.waitForFunction(() => show.ended, { timeout: expected.totalMillis + 30000, polling: 500 });
        const timing = expectHandOvers(expected, await page.evaluate(readShowInPage), earliness, lateness,
            `within ${lateness / 1000} s of its moment`, gapMedianBound);
        console.log(`first hand-over at ${timing.first.toFixed(1)} ms, end at ${timing.end.toFixed(1)} ms, `
            + `median gap less its pause ${timing.gaps.median.toFixed(2)} ms`);
        expectFinalScreen(expected, await page.evaluate(readScreenInPage));

        // The DOM renderer: the screen's text is in the page, for selection and assistive technology.
        const inPage = await page.evaluate(() => ({
            text: document.querySelector('#terminal .xterm-rows')?.textContent ?? '',
            canvases: document.querySelectorAll('#terminal canvas').length,
        }));
        const missing = expected.finalScreen.filter((line) => !inPage.text.includes(line.text));
        expect(missing.length === 0 && inPage.canvases === 0,
            `the screen's text is in the page's DOM, drawn without a canvas (${missing.length} lines missing)`);
        const shot = join(artefacts, 'page-final-screen.png');
        await (await page.$('#terminal')).screenshot({ path: shot });
        console.log(`the final screen is in ${shot}`);

        // Once it is over, the visitor may play it again: a new run from the start.
        const replay = await page.$('#replay:not([hidden])');
        if (expect(replay !== null, 'the page offers to play the show again')) {
            await replay.click();
            await page.waitForFunction(() => show.startedAt > 0 && !show.ended, { timeout: 20000 });
            await page.evaluate(waitUntilMoment, 9990);
            expect((await page.evaluate(readShowInPage)).handOvers.length === 0, 'played again, it starts with ten seconds of silence');
            await page.waitForFunction(() => show.ended, { timeout: expected.totalMillis + 30000, polling: 500 });
            const again = await page.evaluate(readShowInPage);
            const stream = again.handOvers.map((handOver) => bytesToText(handOver.bytes)).join('');
            expect(again.ended && stream === expectedStream(expected), 'played again, it plays the whole show once more');
        }
    });
}

async function checkFallbacks() {
    // A browser that lets no element go full screen, as the iPhone's Safari: no button.
    await withPage({}, async (page, { origin }) => {
        await page.evaluateOnNewDocument(() => {
            Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
            delete Element.prototype.requestFullscreen;
        });
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        await page.waitForFunction(() => window.show?.startedAt > 0, { timeout: 20000 });
        const hidden = await page.$eval('#full-screen', (element) => element.hidden);
        expect(hidden, 'where no element may go full screen, the page offers no full-screen button');
    });
    await withPage({}, async (page, { origin }) => {
        await page.evaluateOnNewDocument(() => {
            delete globalThis.WebAssembly;
        });
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        const status = await page.$eval('#status', (element) => element.textContent);
        expect(status.includes('WebAssembly'), `without WebAssembly, a plain message: ${JSON.stringify(status)}`);
    });
    await withPage({}, async (page, { origin }) => {
        await page.setJavaScriptEnabled(false);
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        const text = await page.$eval('main', (element) => element.innerText);
        expect(text.includes('activez JavaScript'), 'without JavaScript, a plain message');
        // What shows before any script has run: the page's text and the terminal's empty frame.
        const frame = await page.$eval('#terminal', (element) => element.getBoundingClientRect().toJSON());
        expect(text.includes('multivers') && frame.width >= 700 && frame.height >= 400,
            `before its scripts, the page shows its text and the terminal's frame (${frame.width}×${frame.height} px)`);
    });
}

// Contrast of two sRGB colours, as WCAG 2 defines it.
function contrast(first, second) {
    const luminance = ([r, g, b]) => {
        const linear = (value) => {
            const channel = value / 255;
            return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// In the page: where the terminal, its rows and the bar's "98%" are, and how wide the page is laid out.
function readLayout() {
    document.getElementById('terminal').scrollIntoView({ block: 'center' });
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')];
    const screenBox = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const frameBox = document.getElementById('terminal').getBoundingClientRect();
    const barRow = rows[4];
    const walker = document.createTreeWalker(barRow, NodeFilter.SHOW_TEXT);
    let percentBox = null;
    for (let node = walker.nextNode(); node && !percentBox; node = walker.nextNode()) {
        const at = node.textContent.indexOf('98%');
        if (at >= 0) {
            const range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + 3);
            const box = range.getBoundingClientRect();
            percentBox = { left: box.left, right: box.right, top: box.top, bottom: box.bottom };
        }
    }
    window.scrollTo(200, window.scrollY);
    const scrolledSideways = window.scrollX;
    window.scrollTo(0, window.scrollY);
    return {
        innerWidth: window.innerWidth,
        innerHeight: window.innerHeight,
        scrollWidth: document.documentElement.scrollWidth,
        scrolledSideways,
        frame: { left: frameBox.left, right: frameBox.right, top: frameBox.top, bottom: frameBox.bottom },
        screen: { left: screenBox.left, right: screenBox.right },
        rowCount: rows.length,
        columns: show.terminal.cols,
        fontSize: show.terminal.options.fontSize,
        rowHeight: rows[0].getBoundingClientRect().height,
        percentBox,
    };
}

// In the page: for each of the first 20 rows, the colour, weight and text of each of its written spans.
function readRowStyles() {
    const parse = (colour) => colour.match(/[\d.]+/g).slice(0, 3).map(Number);
    // The first opaque background behind the rows: the terminal's own.
    let background = 'rgba(0, 0, 0, 0)';
    for (let element = document.querySelector('#terminal .xterm-rows'); element; element = element.parentElement) {
        background = getComputedStyle(element).backgroundColor;
        if (!/^rgba\(.*, 0\)$|^transparent$/.test(background)) break;
    }
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')].slice(0, 20);
    return {
        background: parse(background),
        rows: rows.map((row) => [...row.querySelectorAll('span')]
            .filter((span) => span.textContent.trim() !== '')
            .map((span) => {
                const style = getComputedStyle(span);
                return { text: span.textContent, colour: parse(style.color), weight: Number(style.fontWeight) };
            })),
    };
}

// Scrolled into view, the whole terminal inside the screen, the page as wide as
// the screen, the bar's 98% in view, and text at least `font` px large.
async function expectFits(page, viewport, font) {
    const where = `at ${viewport.width}×${viewport.height}`;
    const layout = await page.evaluate(readLayout);
    expect(layout.innerWidth === viewport.width && layout.scrollWidth <= viewport.width,
        `${where}, the page is laid out as wide as the screen (${layout.innerWidth} px, content ${layout.scrollWidth} px)`);
    expect(layout.scrolledSideways === 0, `${where}, nothing scrolls sideways (${layout.scrolledSideways} px)`);
    const { frame } = layout;
    expect(frame.left >= 0 && frame.right <= viewport.width && frame.top >= 0 && frame.bottom <= layout.innerHeight,
        `${where}, scrolled into view, the whole terminal is inside the screen (${frame.left.toFixed(1)} to `
        + `${frame.right.toFixed(1)} px across, ${frame.top.toFixed(1)} to ${frame.bottom.toFixed(1)} px down)`);
    expect(layout.screen.left >= 0 && layout.screen.right <= viewport.width,
        `${where}, all ${layout.columns} columns are inside the screen (${layout.screen.left.toFixed(1)} to ${layout.screen.right.toFixed(1)} px)`);
    const percent = layout.percentBox;
    expect(percent !== null && percent.left >= 0 && percent.right <= viewport.width && percent.top >= 0
        && percent.bottom <= layout.innerHeight,
        `${where}, the bar's 98% is on screen (${percent ? `${percent.left.toFixed(1)} to ${percent.right.toFixed(1)} px` : 'not found'})`);
    expect(layout.rowCount >= 21 && layout.rowCount <= 24 && layout.columns >= 58 && layout.columns <= 80,
        `${where}, the terminal has 58 to 80 columns and 21 to 24 rows (${layout.columns}×${layout.rowCount})`);
    expect(layout.fontSize >= font, `${where}, the text is ${layout.fontSize.toFixed(2)} px, at least ${font} px`);
    return layout;
}

// In the page: whether the terminal shows its cursor at the top left, and what the status line says.
function readSignOfLife() {
    const cursor = document.querySelector('#terminal .xterm-cursor');
    const firstRow = document.querySelector('#terminal .xterm-rows > div');
    const box = cursor?.getBoundingClientRect();
    const rowBox = firstRow.getBoundingClientRect();
    return {
        cursorDrawn: Boolean(box && box.width > 0 && box.height > 0 && Math.abs(box.top - rowBox.top) < 1
            && Math.abs(box.left - rowBox.left) < 1),
        cursorAt: [show.terminal.buffer.active.cursorX, show.terminal.buffer.active.cursorY],
        status: document.getElementById('status').textContent,
        statusLive: document.getElementById('status').getAttribute('aria-live'),
    };
}

// In the page: reads `reader` (a function's source) at `moment` ms after main was
// called, into window.readings[name], however late the checks come back for it.
function readAt(name, moment, reader) {
    window.readings ??= {};
    const read = new Function(`return (${reader});`)();
    const wait = () => {
        const left = moment - (performance.now() - show.startedAt);
        if (show.startedAt > 0 && left <= 0) window.readings[name] = read();
        else setTimeout(wait, show.startedAt > 0 ? left : 20);
    };
    wait();
}

// Asks the page, as soon as it has started the show, for a reading at 5 s.
async function awaitSignOfLife(page) {
    await page.evaluate(readAt, 'life', 5000, readSignOfLife.toString());
}

// At 5 s, in the silence: the cursor at the top left, and the status line says the show has begun.
async function expectSignOfLife(page, where) {
    await page.waitForFunction(() => window.readings?.life, { timeout: 30000, polling: 200 });
    const life = await page.evaluate(() => window.readings.life);
    expect(life.cursorDrawn && life.cursorAt.join() === '0,0',
        `${where}, at 5 s the cursor is drawn at the top left (${life.cursorDrawn ? 'drawn' : 'not drawn'} at ${life.cursorAt})`);
    expect(/commencé/.test(life.status) && /silence/.test(life.status) && life.statusLive === 'polite',
        `${where}, at 5 s a live status line says that the show has begun, in silence: ${JSON.stringify(life.status)}`);
}

function axeSource() {
    try {
        return createRequire(import.meta.url).resolve('axe-core/axe.min.js');
    } catch {
        return fail('axe-core is missing: npm ci');
    }
}

async function runAxe(page, when) {
    const results = await page.evaluate(() => axe.run(document));
    const found = results.violations.map((violation) => `${violation.id} (${violation.nodes.length})`);
    expect(found.length === 0, `axe-core finds no violation ${when} (${found.join(', ') || 'none'})`);
}

async function checkScreen(name) {
    const viewport = viewports[name];
    const where = `at ${viewport.width}×${viewport.height}`;
    const axePath = axeSource();
    await withPage({ viewport }, async (page, { origin }) => {
        await page.goto(`${origin}/`, { waitUntil: 'load' });
        await page.addScriptTag({ path: axePath });
        await page.waitForFunction(() => window.show?.startedAt > 0, { timeout: 20000 });
        await awaitSignOfLife(page);
        await expectSignOfLife(page, where);
        await page.evaluate(waitUntilMoment, 11000);
        const status = await page.$eval('#status', (element) => element.textContent);
        expect(status === '', `${where}, once the first letters have come the status line is empty (${JSON.stringify(status)})`);

        const frames = expected.writes.filter((write) => bytesToText(write.bytes).includes(`${framePrefix}[`));
        await page.evaluate(waitUntilMoment, frames[50].at + 40);
        await runAxe(page, 'while the bar climbs');
        await page.waitForFunction(() => show.ended, { timeout: expected.totalMillis + 30000, polling: 500 });
        await runAxe(page, 'at the final screen');
        expectFinalScreen(expected, await page.evaluate(readScreenInPage));
        const layout = await expectFits(page, viewport, viewport.font);
        console.log(`${where}: ${layout.columns}×${layout.rowCount} cells, text ${layout.fontSize.toFixed(2)} px, `
            + `rows ${layout.rowHeight.toFixed(1)} px high`);

        // The colours as the browser draws them: the show's hues, each readable on the terminal.
        const styles = await page.evaluate(readRowStyles);
        expected.finalScreen.forEach((line, row) => {
            const spans = styles.rows[row];
            if (line.text === '') return;
            const wantedHue = colourHues[line.colour];
            const wrongHue = spans.filter((span) => hueName(span.colour) !== wantedHue);
            const lowest = Math.min(...spans.map((span) => contrast(span.colour, styles.background)));
            const wrongWeight = spans.filter((span) => (span.weight >= 600) !== line.bold);
            expect(spans.length > 0 && wrongHue.length === 0 && wrongWeight.length === 0 && lowest >= 4.5,
                `${where}, line ${row + 1} is drawn ${line.bold ? 'bold ' : ''}${wantedHue}, `
                + `at a contrast of ${lowest.toFixed(2)}:1 at least`
                + (wrongHue.length + wrongWeight.length > 0 ? ` (not: ${JSON.stringify([...wrongHue, ...wrongWeight][0])})` : ''));
        });
        const shot = join(artefacts, `page-${name}.png`);
        await page.screenshot({ path: shot });
        console.log(`the page ${where}, scrolled to the terminal, is in ${shot}`);

        // Turned, or its window resized, it fits again, and still shows the final screen.
        const turned = { ...viewport, width: viewport.height, height: viewport.width };
        await page.setViewport(turned);
        await pause(300);
        await expectFits(page, turned, 0);
        expectFinalScreen(expected, await page.evaluate(readScreenInPage));
    });
}

// The page in full screen, from its button, on a screen of `fullScreens[engineName]`'s size.
async function checkFullScreen(engineName) {
    const screen = fullScreens[engineName];
    const where = `in full screen at ${screen.width}×${screen.height}`;
    const browser = await launchChromium([`--screen-info={${screen.width}x${screen.height}}`,
        `--window-size=${screen.width},${screen.height}`], { defaultViewport: null });
    const server = await serveFolder(resolve(pageFolder), { recordErrors: true });
    try {
        const page = (await browser.pages())[0] ?? await browser.newPage();
        await page.goto(`${server.origin}/`, { waitUntil: 'load' });
        await page.addScriptTag({ path: axeSource() });
        await page.waitForFunction(() => window.show?.startedAt > 0, { timeout: 20000 });
        // The sign of life is read at 5 s, once in full screen if the keyboard is quick enough.
        await awaitSignOfLife(page);
        const button = await page.$('#full-screen:not([hidden])');
        if (!expect(button !== null, 'the page offers full screen')) return;
        const name = await page.$eval('#full-screen', (element) => element.textContent);
        expect(name === 'Plein écran', `its button says "Plein écran" (${JSON.stringify(name)})`);
        // From the keyboard: the button takes the focus, and Enter presses it.
        await page.focus('#full-screen');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', { timeout: 10000 })
            .catch(() => {});
        await pause(500);
        const filled = await page.evaluate(() => {
            const box = document.getElementById('terminal').getBoundingClientRect();
            return { inFullScreen: document.fullscreenElement?.id, width: box.width, height: box.height,
                screenWidth: window.innerWidth, screenHeight: window.innerHeight };
        });
        expect(filled.inFullScreen === 'stage', `the keyboard puts the stage in full screen (${filled.inFullScreen})`);
        const share = Math.max(filled.width / filled.screenWidth, filled.height / filled.screenHeight);
        expect(share >= 0.8, `${where}, the terminal fills ${Math.round(share * 100)} % of the screen's width or height `
            + `(${filled.width.toFixed(0)}×${filled.height.toFixed(0)} of ${filled.screenWidth}×${filled.screenHeight})`);
        await expectSignOfLife(page, where);

        await page.waitForFunction(() => show.ended, { timeout: expected.totalMillis + 30000, polling: 500 });
        await runAxe(page, `${where}, at the final screen`);
        expectFinalScreen(expected, await page.evaluate(readScreenInPage));
        const layout = await expectFits(page, { width: filled.screenWidth, height: filled.screenHeight }, screen.font);
        console.log(`${where}: ${layout.columns}×${layout.rowCount} cells, text ${layout.fontSize.toFixed(2)} px`);
        const ending = await page.evaluate(() => {
            const inView = (element) => {
                const box = element.getBoundingClientRect();
                return !element.hidden && box.width > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
            };
            return { status: document.getElementById('status').textContent,
                statusInView: inView(document.getElementById('status')),
                replayInView: inView(document.getElementById('replay')),
                stillFullScreen: document.fullscreenElement?.id };
        });
        expect(ending.stillFullScreen === 'stage' && ending.statusInView && /terminé/.test(ending.status)
            && ending.replayInView, `${where}, at the end the screen says that the show is over and offers to `
            + `play it again (${JSON.stringify(ending.status)})`);
        const shot = join(artefacts, `page-full-screen-${engineName}.png`);
        await page.screenshot({ path: shot });
        console.log(`the page ${where} is in ${shot}`);

        // Leaving it (Escape, which headless Chromium does not pass to its full screen,
        // or the button), the terminal fits the page again.
        await page.click('#full-screen');
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
        await pause(300);
        const left = await page.evaluate(() => ({ element: document.fullscreenElement?.id ?? null,
            font: show.terminal.options.fontSize, button: document.getElementById('full-screen').textContent }));
        expect(left.element === null && left.font <= 15 && left.button === 'Plein écran',
            `the button leaves full screen, and the text is back to at most 15 px (${left.font.toFixed(2)} px)`);
        const errors = await page.evaluate(() => window.pageErrors);
        expect(errors.length === 0, `no error in the page (${errors.join('; ') || 'none'})`);
    } finally {
        await browser.close();
        await server.close();
    }
}

// The program's files withheld one at a time, as a host that misses one leaves them.
async function checkFailedLoad() {
    for (const file of ['entrevers.js', 'xterm.js']) {
        await withPage({ errorsExpected: true }, async (page, server, errors) => {
            server.withheld.add(file);
            await page.goto(`${server.origin}/`, { waitUntil: 'load' });
            await page.waitForFunction(() => !document.getElementById('replay').hidden, { timeout: 20000 });
            const said = await page.$eval('#status', (element) => element.textContent);
            const button = await page.$eval('#replay', (element) => element.textContent);
            expect(said.includes(file) && !/Error|Aborted|ASSERTIONS|Build with|wasm failed|\bat\b.*:\d/.test(said),
                `without ${file}, the page says so in plain words: ${JSON.stringify(said)}`);
            expect(button === 'Réessayer', `and offers to try again (${JSON.stringify(button)})`);
            expect(errors.some((error) => error.includes(file)), `the details are in the browser's console`);

            server.withheld.delete(file);
            await page.click('#replay');
            await page.waitForFunction(() => show.startedAt > 0, { timeout: 20000 });
            const status = await page.$eval('#status', (element) => element.textContent);
            expect(/commencé/.test(status) && !status.includes(file),
                `once the file is back, trying again starts the show: ${JSON.stringify(status)}`);
            await page.waitForFunction(() => show.handOvers.length > 0, { timeout: 30000, polling: 200 });
            const record = await page.evaluate(readShowInPage);
            expect(bytesToText(record.handOvers[0].bytes) === bytesToText(expected.writes[0].bytes),
                'and it plays, from its first byte');
        });
    }
}

// One whole run in real time, in one engine, read from the page's record and terminal.
async function checkInRealTime(engineName) {
    const server = await serveFolder(resolve(pageFolder), { recordErrors: true });
    const engine = await openEngine(engineName, server.origin);
    try {
        await engine.goto(`${server.origin}/`);
        await expectTheWholeShow(engine, engineName, 'in view');
        const foreign = [...(engine.refused ?? []), ...await engine.evaluate(readForeignResourcesInPage)];
        expect(foreign.length === 0, `nothing is fetched from another origin (${foreign.join(' ') || 'none'})`);
        const shot = join(artefacts, `page-real-time-${engineName}.png`);
        await engine.screenshot(shot);
        console.log(`the final screen in ${engineName} is in ${shot}`);
    } finally {
        await engine.close();
        await server.close();
    }
}

// In the page, once it has drawn a frame: its moment since main was called, and
// the text of the terminal's lines, trailing blanks left out.
function readLinesOnceDrawn() {
    return new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(() => {
            const buffer = show.terminal.buffer.active;
            const lines = [];
            for (let row = 0; row < show.terminal.rows; row += 1) {
                lines.push(buffer.getLine(buffer.viewportY + row).translateToString(true).trimEnd());
            }
            resolve({ at: performance.now() - show.startedAt, lines });
        }));
    });
}

// The whole run in time, its final screen, and no error in the page, neither as
// the driver saw them nor as the page's own recorder did (when it is served with one).
async function expectTheWholeShow(engine, engineName, how) {
    await engine.waitUntil(() => window.show?.ended === true, expected.totalMillis + 60000)
        .catch((error) => console.log(`the show did not end in time: ${error.message}`));
    const record = await engine.evaluate(readShowInPage);
    const timing = expectHandOvers(expected, record, earliness, lateness,
        `within ${lateness / 1000} s of its moment`, gapMedianBound);
    console.log(`${engineName}, ${how}: first hand-over at ${timing.first.toFixed(1)} ms, last letter at `
        + `${record.handOvers.at(-3)?.at.toFixed(1)} ms, end at ${timing.end.toFixed(1)} ms, `
        + `latest ${timing.worstLate.toFixed(1)} ms, earliest ${timing.worstEarly.toFixed(1)} ms, `
        + `median gap less its pause ${timing.gaps.median.toFixed(2)} ms`);
    expectFinalScreen(expected, await engine.evaluate(readScreenInPage));
    const recorded = await engine.evaluate(() => window.pageErrors ?? []);
    const errors = [...(engine.errors ?? []), ...recorded];
    expect(errors.length === 0, `no error in the page (${errors.join('; ') || 'none'})`);
}

// A visitor who opens the page, looks at another tab from 2 s on, and comes back
// at `backAt` ms (after main was called), or once the show is over.
async function checkAway(engineName, backAt) {
    const server = await serveFolder(resolve(pageFolder), { recordErrors: true });
    const engine = await openEngine(engineName, server.origin, { throttled: true });
    try {
        await engine.goto(`${server.origin}/`);
        await engine.waitUntil(() => window.show?.startedAt > 0, 20000);
        const wait = await engine.evaluate(() => 2000 - (performance.now() - show.startedAt));
        await pause(wait);
        await engine.hide();
        const hiddenAt = performance.now();
        // Nothing asks the hidden page anything: that would wake it.
        await pause(backAt - 2000);
        await engine.reveal();
        const back = await engine.evaluate(readLinesOnceDrawn);
        const hidden = await engine.evaluate(() => document.visibilityState);
        console.log(`hidden for ${((performance.now() - hiddenAt) / 1000).toFixed(1)} s; back at `
            + `${(back.at / 1000).toFixed(2)} s, ${back.lines.join('').replace(/\s/g, '').length} characters on screen`);
        expect(hidden === 'visible', `the page is in view again (${hidden})`);
        // What the show had typed at some moment of the second before.
        const moments = [back.at - 1000, ...expected.writes.map((write) => write.at)
            .filter((at) => at > back.at - 1000 && at <= back.at)];
        const shown = back.lines.join('\n').trimEnd();
        const matching = moments.filter((moment) => expectedLinesAt(expected, moment).join('\n').trimEnd() === shown);
        if (matching.length === 0) {
            console.log(`on screen:\n${shown}\nthe show at that moment:\n${expectedLinesAt(expected, back.at).join('\n').trimEnd()}`);
        }
        expect(matching.length > 0, `back at ${(back.at / 1000).toFixed(2)} s, the terminal holds what the show `
            + `had typed in the second before (${JSON.stringify(back.lines.filter((line) => line !== '').at(-1))})`);
        await expectTheWholeShow(engine, engineName, `hidden from 2 s to ${(back.at / 1000).toFixed(1)} s`);
    } finally {
        await engine.close();
        await server.close();
    }
}

// index.html opened as a file, as a visitor who unpacked the zip does.
async function checkFromDisk(engineName) {
    const url = pathToFileURL(join(resolve(pageFolder), 'index.html')).href;
    const engine = await openEngine(engineName, 'file://');
    try {
        await engine.goto(url);
        await expectTheWholeShow(engine, engineName, 'from disk');
        const foreign = [...(engine.refused ?? []), ...await engine.evaluate(readForeignResourcesInPage)];
        expect(foreign.length === 0, `nothing is fetched from elsewhere (${foreign.join(' ') || 'none'})`);
        const shot = join(artefacts, `page-from-disk-${engineName}.png`);
        await engine.screenshot(shot);
        console.log(`the final screen from disk in ${engineName} is in ${shot}`);
    } finally {
        await engine.close();
    }
    if (engineName === 'chromium') await expectAdviceWhereNoWorkerStarts(url);
}

// A browser that refuses the program's worker to a page opened from disk: the
// page says, in French, how to play it all the same.
async function expectAdviceWhereNoWorkerStarts(url) {
    const browser = await launchChromium();
    try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.Worker = function refusedWorker() {
                throw new DOMException('workers are refused here', 'SecurityError');
            };
        });
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => !document.getElementById('replay').hidden, { timeout: 20000 });
        const said = await page.$eval('#status', (element) => element.textContent);
        expect(/serveur web/.test(said) && /http\.server/.test(said) && /localhost/.test(said),
            `where no worker may start from disk, the page says what to do: ${JSON.stringify(said)}`);
    } finally {
        await browser.close();
    }
}

// What a listener hears, written out by hand: each line, when its line feed is
// written (milliseconds after main was called), and the bar once, at its end.
const toldLines = [
    [14400, 'Initialisation...'],
    [19400, 'Transport en cours...'],
    [23400, 'Transfert vers un autre multivers \u00e0 :'],
    [31420, 'Transfert : 98 %'],
    [32320, 'Erreur !'],
    [33220, 'Erreur !'],
    [36020, 'Transport sujet 0 \u00e9chou\u00e9'],
    [39520, 'Code erreur : Mezorans anomalie 0'],
    [41220, 'Erreur Critique'],
    [43420, 'point z\u00e9ro instable'],
    [46020, 'Lancement du Protocole 0'],
    [49720, 'Transport du sujet vers l\'entrevers'],
];
// How long after its line feed a line may be told.
const tellingDelay = 1500;

// In the page: notes every change of the live region, with its moment since main was called.
function recordNarration() {
    window.narrationChanges = [];
    const region = document.getElementById('narration');
    new MutationObserver((mutations) => {
        const at = performance.now() - show.startedAt;
        for (const mutation of mutations) {
            if (mutation.type === 'childList') {
                for (const node of mutation.addedNodes) narrationChanges.push({ at, added: node.textContent });
                if (mutation.removedNodes.length > 0) narrationChanges.push({ at, removed: mutation.removedNodes.length });
            } else {
                narrationChanges.push({ at, changed: mutation.target.textContent });
            }
        }
    }).observe(region, { childList: true, subtree: true, characterData: true });
}

async function checkForAListener(engineName) {
    const server = await serveFolder(resolve(pageFolder), { recordErrors: true });
    const engine = await openEngine(engineName, server.origin);
    try {
        await engine.goto(`${server.origin}/`);
        await engine.evaluate(recordNarration);
        await engine.waitUntil(() => window.show?.ended === true, expected.totalMillis + 60000)
            .catch((error) => console.log(`the show did not end in time: ${error.message}`));
        const changes = await engine.evaluate(() => window.narrationChanges);
        const told = changes.filter((change) => 'added' in change);
        expect(told.length === changes.length, `the region only ever has lines added (${changes.length - told.length} other changes)`);
        for (const change of told) console.log(`told at ${(change.at / 1000).toFixed(2)} s: ${change.added}`);
        expect(told.length === toldLines.length, `${told.length} lines told, as many as the show's (${toldLines.length})`);
        toldLines.forEach(([due, text], index) => {
            const change = told[index];
            const delay = change ? change.at - due : NaN;
            expect(change?.added === text && delay >= -earliness && delay <= tellingDelay,
                `line ${index + 1} is told as ${JSON.stringify(text)} within ${tellingDelay / 1000} s after its line feed `
                + `(${change ? `${JSON.stringify(change.added)}, ${delay.toFixed(1)} ms after` : 'not told'})`);
        });
        const region = await engine.evaluate(() => {
            const element = document.getElementById('narration');
            const box = element.getBoundingClientRect();
            return { live: element.getAttribute('aria-live'), width: box.width, height: box.height };
        });
        expect(region.live === 'polite' && region.width <= 1 && region.height <= 1,
            `the region is polite and hidden from sight (${region.live}, ${region.width}×${region.height} px)`);
        if (engine.accessibilityTree) {
            const nodes = await engine.accessibilityTree();
            const live = nodes.filter((node) => node.properties?.some((property) => property.name === 'live'
                && property.value.value === 'polite') && node.name?.value === 'Le spectacle, ligne par ligne');
            expect(live.length === 1, `the accessibility tree exposes the region as a polite live region (${live.length})`);
        }
        const errors = await engine.evaluate(() => window.pageErrors);
        expect(Array.isArray(errors) && errors.length === 0, `no error in the page (${errors?.join('; ') || 'none'})`);

        // Played again, the region starts empty.
        await engine.evaluate(() => document.getElementById('replay').click());
        await engine.waitUntil(() => show.ended === false, 5000);
        const left = await engine.evaluate(() => document.getElementById('narration').childElementCount);
        expect(left === 0, `played again, the region is emptied (${left} lines left)`);
    } finally {
        await engine.close();
        await server.close();
    }
}

if (check === 'exact') await checkExactShow();
else if (check === 'fallback') await checkFallbacks();
else if (check === 'failed-load') await checkFailedLoad();
else if (checkName === 'screen') await checkScreen(checkArgument);
else if (checkName === 'full-screen') await checkFullScreen(checkArgument);
else if (checkName === 'listener') await checkForAListener(checkArgument);
else if (checkName === 'away') await checkAway(checkArgument, 40000);
else if (checkName === 'away-to-end') await checkAway(checkArgument, expected.totalMillis + 2000);
else if (checkName === 'disk') await checkFromDisk(checkArgument);
else await checkInRealTime(checkArgument);
finish();
