// The page's layout on every screen, in real time in Chromium and WebKit: the
// whole terminal in view, its text as large as the screen's size allows once
// the padding and margins this check allows are taken, readable colours, and
// the same again turned, resized or in full screen.
//   node check-layout.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   screen:NAME   on a phone in portrait or landscape or on a desktop (NAME is one of the
//                 viewports below): at 5 s the cursor and the status line show that the show has
//                 begun, and the status is gone with the first letter; axe-core finds nothing
//                 mid-bar and at the end; at the end the whole terminal is in view, its screen
//                 the final one in the show's colours, turned or resized too; turned back, with
//                 WCAG's text spacing over the page's styles, no text of it or its controls is lost
//   full-screen:chromium
//                 on a 1920×1080 screen: the button, pressed from the keyboard, puts the terminal
//                 in full screen, which it fills, with its sign of life there, and the end shows there,
//                 its text as large as the screen allows, with no cap; the button, pressed again,
//                 leaves, and the terminal fits the window as on a desktop; then the README's
//                 snippet in a post: the embed fits its frame, its own button, pressed from the
//                 pointer, puts it in full screen, which it fills as the page does, and pressed
//                 again leaves it, the embed fitting its frame again
//   every-screen:webkit
//                 both, around one show, in a window that each size is given in turn: in the
//                 silence, full screen from the keyboard with its sign of life, left again (the
//                 terminal fitting the window), then on the small phone the same as
//                 screen:small-phone up to the end; then every viewport and its turn, each checked
//                 at the final screen as above; then full screen again from the pointer, with the
//                 end shown there as full-screen:chromium's, left again, and the embed in a post
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { hueName } from '../support/browser.mjs';
import { barFrameWrites, colourHues } from '../support/expected-show.mjs';
import {
    expectPaddingAtMost,
    expectTheEmbedFitsAFrameOf,
    expectTextAsLargeAsTheRoomAllows,
    roomIn,
} from '../support/layout-bounds.mjs';
import {
    axePath,
    checkArguments,
    expectNoAxeViolation,
    readmeSnippet,
    untilInPage,
    waitForEnd,
    waitForFrame,
    waitForSizeInPage,
    waitForStart,
    withPage,
    writeHostPage,
} from '../support/page-driver.mjs';
import { readFitInPage, readScreenInPage, readStageInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';
import { expectFinalScreen } from '../support/screen-judgments.mjs';

// The screens the page is checked on.
const viewports = {
    'small-phone': { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    phone: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    'tall-phone': { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    landscape: { width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    'wide-landscape': { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    desktop: { width: 1366, height: 768 },
};
// On a page, the text is never larger than a desktop terminal's.
const largestTextOnAPage = 15;
// In full screen, on a 1920×1080 screen, the page and the embed in a post. Headless
// Firefox refuses full screen to pages, whose documents never have the focus there,
// so only Chromium and WebKit are asked, and the checks say so.
const fullScreens = { chromium: { width: 1920, height: 1080 }, webkit: { width: 1920, height: 1080 } };
const notInFirefox =
    'not checked in Firefox: full screen, of the page or of the embed in a post (headless Firefox '
    + 'refuses full screen to pages, whose documents never have the focus there)';

// What the page may give to other things than the terminal's cells, at most, on
// a screen `width` px wide: the terminal's padding a side (0.25rem up to 30rem
// wide, 0.5rem wider); across, the page's margins (0.5rem or 1rem a side) and
// what its column, 52rem (832 px) at most, leaves; down, a little air (8 px)
// above and below the terminal once it is scrolled to.
function pageAllowance(width) {
    const padding = width <= 480 ? 4 : 8;
    const margins = width <= 480 ? 8 : 16;
    return {
        padding,
        around: { width: Math.max(0, width - 2 * margins - 832) + 2 * margins + 2 * padding, height: 2 * padding + 8 },
    };
}
// In full screen: the terminal's padding, 0.5rem a side, and the line of controls
// below it, one line of 1rem buttons (measured once in Chromium: 50.8 px high).
const fullScreenAllowance = { padding: 8, controls: 52, around: { width: 16, height: 16 + 52 } };

const context = checkArguments(
    `check-layout.mjs screen:${Object.keys(viewports).join('|screen:')}|full-screen:chromium` + '|every-screen:webkit',
    (name, argument) =>
        (name === 'screen' && argument in viewports)
        || (name === 'full-screen' && argument === 'chromium')
        || (name === 'every-screen' && argument === 'webkit'),
);
const { expected } = context;
// The folder of the post that frames the embed, served from an origin of its own.
const hostFolder = join(context.artefacts, 'hosts', `layout-${context.name}-${context.argument}`);
mkdirSync(hostFolder, { recursive: true });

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

// In the page: for each of the first 20 rows, the colour, weight and text of each of its written spans.
function readRowStyles() {
    const parse = (colour) =>
        colour
            .match(/[\d.]+/g)
            .slice(0, 3)
            .map(Number);
    // The first opaque background behind the rows: the terminal's own.
    let background = 'rgba(0, 0, 0, 0)';
    for (let element = document.querySelector('#terminal .xterm-rows'); element; element = element.parentElement) {
        background = getComputedStyle(element).backgroundColor;
        if (!/^rgba\(.*, 0\)$|^transparent$/.test(background)) break;
    }
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')].slice(0, 20);
    return {
        background: parse(background),
        rows: rows.map((row) =>
            [...row.querySelectorAll('span')]
                .filter((span) => span.textContent.trim() !== '')
                .map((span) => {
                    const style = getComputedStyle(span);
                    return { text: span.textContent, colour: parse(style.color), weight: Number(style.fontWeight) };
                }),
        ),
    };
}

// Scrolled into view, the whole terminal inside the screen, the page as wide as
// the screen, the bar's 98% in view, the padding and the controls no larger than
// their allowance, and text as large as the rest of the screen allows: up to a
// desktop's on a page, without a cap in full screen (`fullScreen`). In the silence
// (`barDrawn` false), before there is a bar, its 98% is not looked for.
async function expectFits(engine, viewport, { fullScreen = false, barDrawn = true } = {}) {
    const where = `${fullScreen ? 'in full screen ' : ''}at ${viewport.width}×${viewport.height}`;
    const layout = await engine.evaluate(readFitInPage, true);
    expect(
        layout.width === viewport.width && layout.scrollWidth <= viewport.width,
        `${where}, the page is laid out as wide as the screen (${layout.width} px, content ${layout.scrollWidth} px)`,
    );
    expect(layout.scrolledSideways === 0, `${where}, nothing scrolls sideways (${layout.scrolledSideways} px)`);
    const frame = layout.terminal;
    expect(
        frame.left >= 0 && frame.right <= viewport.width && frame.top >= 0 && frame.bottom <= layout.height,
        `${where}, scrolled into view, the whole terminal is inside the screen (${frame.left.toFixed(1)} to `
            + `${frame.right.toFixed(1)} px across, ${frame.top.toFixed(1)} to ${frame.bottom.toFixed(1)} px down)`,
    );
    expect(
        layout.screen.left >= 0 && layout.screen.right <= viewport.width,
        `${where}, all ${layout.columns} columns are inside the screen (${layout.screen.left.toFixed(1)} to ${layout.screen.right.toFixed(1)} px)`,
    );
    const percent = layout.percentBox;
    if (!barDrawn) {
        console.log(`${where}, the bar's 98% is not looked for: in the silence there is no bar yet`);
    } else {
        expect(
            percent !== null
                && percent.left >= 0
                && percent.right <= viewport.width
                && percent.top >= 0
                && percent.bottom <= layout.height,
            `${where}, the bar's 98% is on screen (${percent ? `${percent.left.toFixed(1)} to ${percent.right.toFixed(1)} px` : 'not found'})`,
        );
    }
    expect(
        layout.drawnRows >= 21 && layout.drawnRows <= 24 && layout.columns >= 58 && layout.columns <= 80,
        `${where}, the terminal has 58 to 80 columns and 21 to 24 rows (${layout.columns}×${layout.drawnRows})`,
    );
    const allowance = fullScreen ? fullScreenAllowance : pageAllowance(viewport.width);
    expectPaddingAtMost(layout, allowance.padding, where);
    const controls = layout.controls.bottom - layout.controls.top;
    if (fullScreen) {
        expect(
            controls <= allowance.controls,
            `${where}, the line of controls is at most ${allowance.controls} px ` + `high (${controls.toFixed(1)} px)`,
        );
    }
    expectTextAsLargeAsTheRoomAllows(
        layout,
        roomIn(viewport, allowance.around),
        fullScreen ? Infinity : largestTextOnAPage,
        where,
    );
    console.log(
        `${where}: terminal ${(frame.right - frame.left).toFixed(1)}×${(frame.bottom - frame.top).toFixed(1)} px, `
            + `cells ${(layout.screen.right - layout.screen.left).toFixed(1)}×`
            + `${(layout.screen.bottom - layout.screen.top).toFixed(1)} px, controls ${controls.toFixed(1)} px high`,
    );
    return layout;
}

// In the silence: the cursor at the top left, and the status line says the show has begun.
function expectSignOfLife(life, where) {
    expect(
        life.cursorDrawnAtTopLeft && life.cursorAt.join() === '0,0',
        `${where}, in the silence the cursor is drawn at the top left (${life.cursorDrawnAtTopLeft ? 'drawn' : 'not drawn'} at ${life.cursorAt})`,
    );
    expect(
        /commencé/.test(life.status) && /silence/.test(life.status) && life.statusLive === 'polite',
        `${where}, in the silence a live status line says that the show has begun: ${JSON.stringify(life.status)}`,
    );
}

async function checkScreen(name) {
    const viewport = viewports[name];
    const where = `at ${viewport.width}×${viewport.height}`;
    await withPage(context, { viewport }, async (engine) => {
        await engine.open();
        await engine.addScriptFile(axePath());
        await waitForStart(engine);
        const life = await engine.evaluate(untilInPage, { moment: 5000, reader: readStageInPage.toString() });
        expect(
            life.handOvers === 0,
            `${where}, the sign of life is read in the silence (${life.handOvers} hand-overs by then)`,
        );
        expectSignOfLife(life, where);
        // The status goes with the first letter, however late it comes.
        const status = await engine.evaluate(untilInPage, {
            handOvers: 1,
            reader: "() => document.getElementById('status').textContent",
        });
        expect(
            status === '',
            `${where}, once the first letter has come the status line is empty (${JSON.stringify(status)})`,
        );

        const frames = barFrameWrites(expected);
        await engine.evaluate(untilInPage, { handOvers: expected.writes.indexOf(frames[50]) + 1 });
        await expectNoAxeViolation(engine, 'while the bar climbs');
        await waitForEnd(engine, expected);
        await expectNoAxeViolation(engine, 'at the final screen');
        expectFinalScreen(expected, await engine.evaluate(readScreenInPage));
        const layout = await expectFits(engine, viewport);
        console.log(
            `${where}: ${layout.columns}×${layout.drawnRows} cells, text ${layout.fontSize.toFixed(2)} px, `
                + `rows ${layout.rowHeight.toFixed(1)} px high`,
        );

        await expectColours(engine, where);
        await engine.shoot(name);

        // Turned, or its window resized, it fits again, and still shows the final screen.
        const turned = { ...viewport, width: viewport.height, height: viewport.width };
        await resizeTo(engine, turned);
        const turnedLayout = await expectFits(engine, turned);
        console.log(
            `turned, at ${turned.width}×${turned.height}: ${turnedLayout.columns}×${turnedLayout.drawnRows} cells, `
                + `text ${turnedLayout.fontSize.toFixed(2)} px`,
        );
        expectFinalScreen(expected, await engine.evaluate(readScreenInPage));

        // Turned back, with WCAG's text spacing over the page's styles.
        if (await resizeTo(engine, viewport)) await expectTextSpacingLosesNothing(engine, viewport, where);
        await engine.shoot(`${name}-text-spacing`);
    });
}

// WCAG's test of text spacing, as its own understanding of the criterion applies it:
// every element's lines 1.5 times its text, letters 0.12 em and words 0.16 em apart,
// and 2 em after each paragraph, over the page's own styles.
const textSpacing =
    '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; '
    + 'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';

// In the page: adds `css` as a stylesheet of its own, over the page's, and
// resolves once the page has drawn twice since, its observers run.
function addStylesInPage(css) {
    const style = document.createElement('style');
    style.textContent = css;
    document.head.append(style);
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

// In the page: whether WCAG's spacing holds on a paragraph, and for each of the
// terminal's first 20 rows its text's box against the row's and the cells'; the
// controls whose text overflows them; and how wide the page is laid out.
function readSpacedText() {
    document.getElementById('terminal').scrollIntoView({ block: 'center' });
    const paragraph = getComputedStyle(document.querySelector('p'));
    const screenBox = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')].slice(0, 20).map((row) => {
        const range = document.createRange();
        range.selectNodeContents(row);
        const text = range.getBoundingClientRect();
        const box = row.getBoundingClientRect();
        return {
            text: row.textContent.trimEnd(),
            right: text.right,
            top: text.top,
            bottom: text.bottom,
            rowTop: box.top,
            rowBottom: box.bottom,
            written: text.width > 0,
        };
    });
    const overflowing = [...document.querySelectorAll('#controls > *')]
        .filter(
            (element) =>
                !element.hidden
                && (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1),
        )
        .map((element) => element.id || element.localName);
    // The bar's row, its 57 letters from its opening bracket to its percent sign, against its cells.
    const barRange = document.createRange();
    barRange.selectNodeContents(document.querySelectorAll('#terminal .xterm-rows > div')[4]);
    const barText = barRange.toString().trimEnd();
    return {
        barAdvance: barRange.getBoundingClientRect().width / barText.length,
        barLetters: barText.length,
        cell: screenBox.width / show.terminal.cols,
        spaced: parseFloat(paragraph.letterSpacing) / parseFloat(paragraph.fontSize),
        lineHeight: parseFloat(paragraph.lineHeight) / parseFloat(paragraph.fontSize),
        screen: { right: screenBox.right, bottom: screenBox.bottom },
        rows,
        overflowing,
        scrollWidth: document.documentElement.scrollWidth,
    };
}

// With WCAG's text spacing on a screen of `viewport`'s size, no text is lost: the
// final screen's every row reads as it did, its text inside its row and the
// terminal's cells and on the screen, the controls' text inside them, and nothing
// scrolls sideways (a pixel's fraction aside: 0.5 px).
async function expectTextSpacingLosesNothing(engine, viewport, where) {
    await engine.evaluate(addStylesInPage, textSpacing);
    const spaced = await engine.evaluate(readSpacedText);
    expect(
        Math.abs(spaced.spaced - 0.12) < 0.005 && Math.abs(spaced.lineHeight - 1.5) < 0.01,
        `${where}, WCAG's text `
            + `spacing holds on the page's text (letters ${spaced.spaced.toFixed(3)} em apart, lines `
            + `${spaced.lineHeight.toFixed(2)} of the text)`,
    );
    expect(
        spaced.barLetters === 57 && Math.abs(spaced.barAdvance - spaced.cell) <= 0.05,
        `${where}, spaced, the bar's `
            + `${spaced.barLetters} letters keep to their cells: each ${spaced.barAdvance.toFixed(3)} px across, in cells of `
            + `${spaced.cell.toFixed(3)} px (0.05 px apart at most)`,
    );
    const wrongText = spaced.rows.filter((row, index) => row.text !== expected.finalScreen[index].text.trimEnd());
    expect(
        wrongText.length === 0,
        `${where}, spaced, the terminal's rows read the final screen `
            + `(${wrongText.length} differ${wrongText.length ? `: ${JSON.stringify(wrongText[0].text)}` : ''})`,
    );
    const outside = spaced.rows
        .map((row, index) => ({ ...row, line: index + 1 }))
        .filter(
            (row) =>
                row.written
                && (row.right > Math.min(spaced.screen.right, viewport.width) + 0.5
                    || row.bottom > spaced.screen.bottom + 0.5
                    || row.top < row.rowTop - 0.5
                    || row.bottom > row.rowBottom + 0.5),
        );
    expect(
        outside.length === 0,
        `${where}, spaced, every row's text is inside its row, the terminal's cells and the `
            + `screen (${outside.length} rows are not${
                outside.length
                    ? `: line ${outside[0].line} ends at `
                      + `${outside[0].right.toFixed(1)} px of ${Math.min(spaced.screen.right, viewport.width).toFixed(1)}, `
                      + `${outside[0].top.toFixed(1)} to ${outside[0].bottom.toFixed(1)} px down in a row from `
                      + `${outside[0].rowTop.toFixed(1)} to ${outside[0].rowBottom.toFixed(1)} px`
                    : ''
            })`,
    );
    expect(
        spaced.overflowing.length === 0 && spaced.scrollWidth <= viewport.width,
        `${where}, spaced, the controls' `
            + `text fits inside them and nothing scrolls sideways (${spaced.overflowing.join(', ') || 'none overflow'}; `
            + `content ${spaced.scrollWidth} px wide)`,
    );
}

// The final screen's colours as the browser draws them: the show's hues, each readable on the terminal.
async function expectColours(engine, where) {
    const styles = await engine.evaluate(readRowStyles);
    expected.finalScreen.forEach((line, row) => {
        const spans = styles.rows[row];
        if (line.text === '') return;
        const wantedHue = colourHues[line.colour];
        const wrongHue = spans.filter((span) => hueName(span.colour) !== wantedHue);
        const lowest = Math.min(...spans.map((span) => contrast(span.colour, styles.background)));
        const wrongWeight = spans.filter((span) => span.weight >= 600 !== line.bold);
        expect(
            spans.length > 0 && wrongHue.length === 0 && wrongWeight.length === 0 && lowest >= 4.5,
            `${where}, line ${row + 1} is drawn ${line.bold ? 'bold ' : ''}${wantedHue}, `
                + `at a contrast of ${lowest.toFixed(2)}:1 at least`
                + (wrongHue.length + wrongWeight.length > 0
                    ? ` (not: ${JSON.stringify([...wrongHue, ...wrongWeight][0])})`
                    : ''),
        );
    });
}

// Lays the page out at `size`, checks that its viewport is that size (in WebKit,
// where the window is sized, not the page), and waits until it has fitted itself.
async function resizeTo(engine, size) {
    const viewport = await engine.setViewport(size);
    if (
        !expect(
            viewport.width === size.width && viewport.height === size.height,
            `the page is laid out at `
                + `${size.width}×${size.height}, as the check asked (${viewport.width}×${viewport.height})`,
        )
    )
        return false;
    await engine.evaluate(waitForSizeInPage, size);
    return true;
}

// Presses the page's full-screen button, from the keyboard (`how` 'keyboard': it
// takes the focus, and Enter presses it) or the pointer, on a screen of `wanted`'s
// size: the stage has the whole screen, and the terminal fills it. Resolves to
// whether the stage went full screen.
async function enterFullScreen(engine, wanted, how) {
    const where = `in full screen at ${wanted.width}×${wanted.height}`;
    const button = await engine.evaluate(() => ({
        offered: !document.getElementById('full-screen').hidden,
        name: document.getElementById('full-screen').textContent,
    }));
    if (!expect(button.offered, 'the page offers full screen')) return false;
    expect(button.name === 'Plein écran', `its button says "Plein écran" (${JSON.stringify(button.name)})`);
    if (how === 'keyboard') await engine.pressEnter('#full-screen');
    else await engine.click('#full-screen');
    // Its fullscreenchange handled (the button renamed), and the screen drawn twice since.
    await engine
        .waitUntil(
            () =>
                document.fullscreenElement?.id === 'stage'
                && document.getElementById('full-screen').textContent === 'Quitter le plein écran',
            10000,
        )
        .catch(() => {});
    const inFullScreen = await engine.evaluate(() => document.fullscreenElement?.id);
    if (!expect(inFullScreen === 'stage', `the ${how} puts the stage in full screen (${inFullScreen})`)) return false;
    await engine.evaluate(waitForSizeInPage, wanted);
    const filled = await engine.evaluate(() => {
        const box = document.getElementById('terminal').getBoundingClientRect();
        return {
            width: box.width,
            height: box.height,
            screenWidth: screen.width,
            screenHeight: screen.height,
            innerWidth: window.innerWidth,
            innerHeight: window.innerHeight,
        };
    });
    expect(
        filled.screenWidth === wanted.width
            && filled.screenHeight === wanted.height
            && filled.innerWidth === wanted.width
            && filled.innerHeight === wanted.height,
        `${where}, the page has the whole screen (screen ${filled.screenWidth}×${filled.screenHeight}, `
            + `page ${filled.innerWidth}×${filled.innerHeight})`,
    );
    const share = Math.max(filled.width / wanted.width, filled.height / wanted.height);
    expect(
        share >= 0.8,
        `${where}, the terminal fills ${Math.round(share * 100)} % of the screen's width or height `
            + `(${filled.width.toFixed(0)}×${filled.height.toFixed(0)} of ${wanted.width}×${wanted.height})`,
    );
    return true;
}

// In full screen, while the silence lasts: the sign of life there.
async function expectSignOfLifeInFullScreen(engine, wanted) {
    const where = `in full screen at ${wanted.width}×${wanted.height}`;
    const life = await engine.evaluate(readStageInPage);
    expect(
        life.fullScreen === 'stage' && life.handOvers === 0,
        `${where}, the sign of life is read in full screen, in the silence (${life.fullScreen}, ${life.handOvers} hand-overs)`,
    );
    expectSignOfLife(life, where);
}

// In full screen, once the show is over: the final screen, as large as the
// screen allows, and what the screen says and offers then.
async function expectTheEndInFullScreen(engine, wanted) {
    const where = `in full screen at ${wanted.width}×${wanted.height}`;
    await expectNoAxeViolation(engine, `${where}, at the final screen`);
    expectFinalScreen(expected, await engine.evaluate(readScreenInPage));
    const layout = await expectFits(engine, wanted, { fullScreen: true });
    console.log(`${where}: ${layout.columns}×${layout.drawnRows} cells, text ${layout.fontSize.toFixed(2)} px`);
    const ending = await engine.evaluate(() => {
        const inView = (element) => {
            const box = element.getBoundingClientRect();
            return !element.hidden && box.width > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
        };
        return {
            status: document.getElementById('status').textContent,
            statusInView: inView(document.getElementById('status')),
            replayInView:
                inView(document.getElementById('show-control'))
                && document.getElementById('show-control').dataset.action === 'replay',
            stillFullScreen: document.fullscreenElement?.id,
        };
    });
    expect(
        ending.stillFullScreen === 'stage'
            && ending.statusInView
            && /terminé/.test(ending.status)
            && ending.replayInView,
        `${where}, at the end the screen says that the show is over and offers to `
            + `play it again (${JSON.stringify(ending.status)})`,
    );
    await engine.shoot(`full-screen-${engine.name}`);
}

// Leaving full screen (Escape, which headless Chromium does not pass to its full
// screen, or the button), the text is back to a page's, and the terminal is fitted
// again to the window, whose page is `windowed` (as the check sized it); `barDrawn`
// as expectFits takes it.
async function leaveFullScreen(engine, windowed, barDrawn = true) {
    await engine.click('#full-screen');
    await engine
        .waitUntil(
            () =>
                document.fullscreenElement === null
                && document.getElementById('full-screen').textContent === 'Plein écran',
            5000,
        )
        .catch(() => {});
    await engine.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
    const left = await engine.evaluate(() => ({
        element: document.fullscreenElement?.id ?? null,
        font: show.terminal.options.fontSize,
        button: document.getElementById('full-screen').textContent,
    }));
    expect(
        left.element === null && left.font <= 15 && left.button === 'Plein écran',
        `the button leaves full screen, and the text is back to at most 15 px (${left.font.toFixed(2)} px)`,
    );
    if (left.element !== null) return;
    const back = await engine
        .waitUntil((size) => innerWidth === size.width && innerHeight === size.height, 5000, windowed)
        .then(
            () => true,
            () => false,
        );
    expect(
        back,
        `once full screen is left, the page is back to its ${windowed.width}×${windowed.height} in the window`,
    );
    if (back) await engine.evaluate(waitForSizeInPage, windowed);
    const layout = await expectFits(engine, windowed, { barDrawn });
    console.log(
        `full screen left, at ${windowed.width}×${windowed.height}: ${layout.columns}×${layout.drawnRows} cells, `
            + `text ${layout.fontSize.toFixed(2)} px`,
    );
}

// The README's snippet in a post, at the top of a window of the screen's size
// (`wanted`): the embed fits the snippet's frame; its own button, pressed from
// the pointer in the frame, puts it in full screen, which it fills as the page
// does (held to the page's allowance there, whose buttons are larger); pressed
// again, it leaves, and the embed fits its frame again.
async function checkTheEmbedInFullScreen(engine, wanted) {
    const snippet = readmeSnippet();
    if (!expect(snippet !== null, 'the README holds an <iframe src="..."> snippet for a post')) return;
    const where = `the README's ${snippet.size.width}×${snippet.size.height} frame`;
    await engine.openHost(
        writeHostPage(hostFolder, 'post.html', {
            title: 'A post with the show in it',
            body:
                '<h1>A post</h1>\n<p>The show, framed as the README says:</p>\n'
                + snippet.text.replace(snippet.address, `${engine.origin}/embed.html`),
        }),
    );
    const view = await waitForFrame(engine, 'embed.html');
    // In view, the show starts, and once the first letter has come the status line
    // is empty (its words in the silence are not those its allowance was measured with).
    const started = await view
        .waitUntil(() => window.show?.handOvers.length >= 1 && !document.getElementById('full-screen').hidden, 30000)
        .then(
            () => true,
            () => false,
        );
    if (!expect(started, `${where}: the show starts, and its button offers full screen`)) return;
    expectTheEmbedFitsAFrameOf(await view.evaluate(readFitInPage), snippet.size, where);
    await view.click('#full-screen');
    const entered = await view
        .waitUntil(
            () =>
                document.fullscreenElement?.id === 'stage'
                && document.getElementById('full-screen').textContent === 'Quitter le plein écran',
            10000,
        )
        .then(
            () => true,
            () => false,
        );
    if (!expect(entered, `${where}: its button, pressed from the pointer, puts the embed in full screen`)) return;
    await view.evaluate(waitForSizeInPage, wanted);
    expectTheEmbedFitsAFrameOf(
        await view.evaluate(readFitInPage),
        wanted,
        `${where}, in full screen at ${wanted.width}×${wanted.height}`,
        { allowance: fullScreenAllowance },
    );
    await engine.shoot(`embed-full-screen-${engine.name}`);
    await view.click('#full-screen');
    const left = await view
        .waitUntil(
            () =>
                document.fullscreenElement === null
                && document.getElementById('full-screen').textContent === 'Plein écran',
            10000,
        )
        .then(
            () => true,
            () => false,
        );
    if (!expect(left, `${where}: its button, pressed again, leaves full screen`)) return;
    await view.evaluate(waitForSizeInPage, snippet.size);
    expectTheEmbedFitsAFrameOf(await view.evaluate(readFitInPage), snippet.size, `${where}, full screen left`);
}

// The page in full screen, from its button, on a screen of `fullScreens[engineName]`'s
// size, in a window as large; then the embed in a post.
async function checkFullScreen(engineName) {
    const wanted = fullScreens[engineName];
    const options = {
        viewport: null,
        hostFolder,
        launchArguments: [
            `--screen-info={${wanted.width}x${wanted.height}}`,
            `--window-size=${wanted.width},${wanted.height}`,
        ],
    };
    console.log(notInFirefox);
    await withPage(context, options, async (engine) => {
        await engine.open();
        await engine.addScriptFile(axePath());
        await waitForStart(engine);
        // The page in the window, as the browser lays it out there (less than the
        // window: 1920×993 in headless Chromium 156, 25 December 2026).
        const windowed = await engine.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        if (!(await enterFullScreen(engine, wanted, 'keyboard'))) return;
        await expectSignOfLifeInFullScreen(engine, wanted);
        await waitForEnd(engine, expected);
        await expectTheEndInFullScreen(engine, wanted);
        await leaveFullScreen(engine, windowed);
        await checkTheEmbedInFullScreen(engine, wanted);
    });
}

// Every screen and full screen around one show, in an engine whose window is
// sized for each (WebKit, whose checks cost the most a second): the phone first.
// With no window manager on its display, full screen fills MiniBrowser's window,
// toolbar and all, so the window is given the screen's size first.
async function checkEveryScreen(engineName) {
    const wanted = fullScreens[engineName];
    const [firstName, first] = Object.entries(viewports)[0];
    const where = `at ${first.width}×${first.height}`;
    console.log(notInFirefox);
    const options = { engine: engineName, viewport: first, screen: wanted, hostFolder };
    await withPage(context, options, async (engine) => {
        await engine.open();
        await engine.addScriptFile(axePath());
        await waitForStart(engine);
        // The page in the window of the screen's size, its toolbar aside.
        const windowed = await engine.setWindowSize(wanted);
        if (await enterFullScreen(engine, wanted, 'keyboard')) {
            await expectSignOfLifeInFullScreen(engine, wanted);
            await leaveFullScreen(engine, windowed, false);
        }
        await resizeTo(engine, first);
        // Waited for in the page, which asks every 500 ms.
        await engine.waitUntil(() => performance.now() - show.startedAt >= 5000, 10000);
        const life = await engine.evaluate(readStageInPage);
        expect(
            life.handOvers === 0,
            `${where}, the sign of life is read in the silence (${life.handOvers} hand-overs by then)`,
        );
        expectSignOfLife(life, where);
        await engine.waitUntil(() => show.handOvers.length >= 1, 20000);
        const status = await engine.evaluate(() => document.getElementById('status').textContent);
        expect(
            status === '',
            `${where}, once the first letter has come the status line is empty (${JSON.stringify(status)})`,
        );
        const frames = barFrameWrites(expected);
        await engine.waitUntil(
            (count) => show.handOvers.length >= count,
            40000,
            expected.writes.indexOf(frames[50]) + 1,
        );
        await expectNoAxeViolation(engine, `${where}, while the bar climbs`);
        await waitForEnd(engine, expected);
        await expectNoAxeViolation(engine, `${where}, at the final screen`);

        // At the final screen, each screen in turn, and turned.
        for (const [name, viewport] of Object.entries(viewports)) {
            const turned = { width: viewport.height, height: viewport.width };
            for (const size of [viewport, turned]) {
                const at = `${size === turned ? 'turned, ' : ''}at ${size.width}×${size.height}`;
                if (name !== firstName || size === turned) {
                    if (!(await resizeTo(engine, size))) continue;
                }
                const layout = await expectFits(engine, size);
                console.log(
                    `${at}: ${layout.columns}×${layout.drawnRows} cells, text ${layout.fontSize.toFixed(2)} px, `
                        + `rows ${layout.rowHeight.toFixed(1)} px high`,
                );
                expectFinalScreen(expected, await engine.evaluate(readScreenInPage));
                if (size === viewport) {
                    await expectColours(engine, at);
                    await engine.shoot(`${name}-${engineName}`);
                }
            }
        }

        const windowedAgain = await engine.setWindowSize(wanted);
        if (await enterFullScreen(engine, wanted, 'pointer')) {
            await expectTheEndInFullScreen(engine, wanted);
            await leaveFullScreen(engine, windowedAgain);
        }
        await checkTheEmbedInFullScreen(engine, wanted);
    });
}

if (context.name === 'screen') await checkScreen(context.argument);
else if (context.name === 'full-screen') await checkFullScreen(context.argument);
else await checkEveryScreen(context.argument);
finish();
