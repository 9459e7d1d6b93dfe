// The embed in other people's pages, in real time: blog posts styled by the
// stylesheets that real sites use, installed from npm, each holding the
// README's <iframe> snippet as it is written, below the fold, scrolled to; and
// plain posts whose frame lands at chosen fractions of a pixel. Every post is
// opened at once, each in a browser window of its own, so that all are in view
// together; each frame must start once it is seen, play the exact show and keep
// its whole terminal inside the frame. Further down each post, a frame loaded
// with it (not lazily) must wait, set up, as long as it is below the fold.
//   node check-hosts.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is SITE:ENGINE, where SITE is
//   same-site   the posts from another port of the embed's host (127.0.0.1), as a
//               blog that hosts the folder on its own domain: Chromium keeps the
//               frame in the post's own process
//   other-site  the posts from localhost, the embed from 127.0.0.1: another site
// and ENGINE is chromium (throttling hidden tabs, as visitors' does) or firefox; or
//   sites:webkit  the posts of both, in WebKit, one after another (see playPostsInWebKit);
//   narrow:ENGINE the styled posts in windows 320 and 640 px wide, in chromium or firefox:
//               the snippet's frame shrinks with the post's column, in the shape its style
//               gives it there, and nothing scrolls sideways.
//   phone:ENGINE  the styled posts and a plain one on phones and small tablets, 320 to 768 px
//               wide, in chromium, firefox or webkit: the snippet's frame reads as well as
//               the page does at that width, holds the whole terminal and its one row of
//               controls with nothing to scroll, and stays inside its column.
import { mkdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { launchChromium, launchFirefox } from '../support/browser.mjs';
import { recordPageErrors, refuseOtherOrigins } from '../support/engines.mjs';
import { waitingWords } from '../support/expected-show.mjs';
import { embedAllowance, expectTheEmbedFitsAFrameOf, leastTextFor } from '../support/layout-bounds.mjs';
import {
    checkArguments,
    expectNoErrorInPage,
    expectNothingForeign,
    expectStartWithin,
    expectTheFirstHandOvers,
    expectTheWholeShow,
    firstHandOvers,
    frameView,
    modulePath,
    pause,
    readmeSnippet,
    waitForFrame,
    waitForStart,
    webKitFrameView,
} from '../support/page-driver.mjs';
import { readFitInPage, readStageInPage } from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';
import { recordErrorsInPage, serveFolder } from '../support/serve.mjs';
import { closeWindow, goToPlace, launchWebKit, openWindow, placeView } from '../support/webkit.mjs';

const sites = ['same-site', 'other-site'];
const engines = ['chromium', 'firefox'];
const context = checkArguments(
    'check-hosts.mjs same-site:ENGINE|other-site:ENGINE|sites:webkit|narrow:ENGINE|phone:ENGINE',
    (name, argument) =>
        ((sites.includes(name) || name === 'narrow') && engines.includes(argument))
        || (name === 'sites' && argument === 'webkit')
        || (name === 'phone' && [...engines, 'webkit'].includes(argument)),
);
const inWebKit = context.argument === 'webkit';
const { expected } = context;
// The posts are read for a while before the reader scrolls down to the show.
const scrolledAfter = 5000;
const viewport = { width: 1280, height: 800 };

// The stylesheets, each as its npm package ships it, the class its
// documentation gives the element that holds a page's content, a style that it
// alone gives the post in a window 1280 px wide, as its source reads, and, for
// one whose column is
// narrower than the snippet's frame there, the column's width, as its source reads.
const stylesheets = [
    {
        name: 'Bootstrap',
        package: 'bootstrap',
        file: 'dist/css/bootstrap.min.css',
        container: 'container',
        mark: { selector: 'main', property: 'max-width', value: '1140px' },
    },
    {
        name: 'Pico',
        package: '@picocss/pico',
        file: 'css/pico.min.css',
        container: 'container',
        mark: { selector: 'main', property: 'max-width', value: '1200px' },
    },
    // Its column, min(45rem, 90%), holds the article, less the article's 1 px border and 1rem padding.
    {
        name: 'Simple.css',
        package: 'simpledotcss',
        file: 'simple.min.css',
        mark: { selector: 'body', property: 'display', value: 'grid' },
        column: 720 - 2 - 32,
    },
    {
        name: 'Water.css',
        package: 'water.css',
        file: 'out/water.min.css',
        mark: { selector: 'body', property: 'max-width', value: '800px' },
    },
    // 38em of its 1.8rem text, on a root of 62.5 %: 38 × 18 px.
    {
        name: 'Sakura',
        package: 'sakura.css',
        file: 'css/sakura.css',
        mark: { selector: 'body', property: 'max-width', value: '684px' },
        column: 684,
    },
    {
        name: 'new.css',
        package: '@exampledev/new.css',
        file: 'new.css',
        mark: { selector: 'body', property: 'max-width', value: '750px' },
    },
    {
        name: 'MVP.css',
        package: 'mvp.css',
        file: 'mvp.css',
        mark: { selector: 'main', property: 'max-width', value: '1080px' },
    },
];
// Unstyled posts whose frame top lands this far past a whole pixel, once scrolled to.
const fractions = [0.22, 0.45, 0.55];

// The README's snippet for a post, as it is written there, with its address and
// the size that it gives its frame.
const snippet = readmeSnippet();
if (!snippet) {
    expect(false, 'the README holds an <iframe src="..."> snippet for a post');
    finish();
}
const { text: snippetText, address: snippetAddress, size: snippetSize } = snippet;
expect(
    snippetSize.width > 0 && snippetSize.height > 0,
    `the README's snippet gives its frame a width and a height ` + `(${snippetSize.width}×${snippetSize.height})`,
);
// The height that the snippet's style gives its frame `width` px wide in a window
// `windowWidth` px wide, from its numbers: its aspect ratio, or, where that is
// lower, its least height, a share of the window's width up to a bound.
const snippetRatio = /aspect-ratio:\s*(\d+)\s*\/\s*(\d+)/.exec(snippetText);
const snippetLeast = /min-height:\s*min\((\d+)vw,\s*(\d+)px\)/.exec(snippetText);
expect(
    snippetRatio !== null && snippetLeast !== null,
    "the README's snippet gives its frame an aspect ratio and a least height, "
        + `min(…vw, …px) (${snippetRatio?.[0]}; ${snippetLeast?.[0]})`,
);
function snippetHeightFor(width, windowWidth) {
    const [, across, down] = snippetRatio.map(Number);
    const [, share, bound] = snippetLeast.map(Number);
    return Math.max((width * down) / across, Math.min((share * windowWidth) / 100, bound));
}
// The README's frame in a post, and the frame that a post loads with itself, further down.
const readmeFrame = 'iframe:not(#loaded-with-the-post)';
const eagerFrame = '#loaded-with-the-post';
const eagerEmbed = (embed) =>
    `<p>The same show, further down, loaded with the post:</p>\n<iframe `
    + `id="loaded-with-the-post" src="${embed}?loaded-with-the-post" title="entrevers, le spectacle, plus bas" `
    + 'width="700" height="450" loading="eager" allow="fullscreen"></iframe>';

const paragraph = (index) =>
    `<p>Paragraph ${index + 1} of the post. The transport of a subject to another `
    + 'multiverse is a small show in a terminal: it types its lines one byte at a time, draws a bar that '
    + 'climbs to 98 %, then fails in red. Readers scroll past this text on their way down to it, as they '
    + 'would in any post that shows a terminal program at work.</p>';

const paragraphs = (from, to) => Array.from({ length: to - from }, (_, index) => paragraph(from + index)).join('\n');

// A blog post in the stylesheet's own markup, the show nine paragraphs down
// (fourteen in WebKit, whose fonts fill fewer lines: nine left the show above
// the fold under Bootstrap), and once more ten paragraphs further.
const leading = inWebKit ? 14 : 9;
function stylishPost(sheet, embed, { loadedWithThePost = true } = {}) {
    const head = `<link rel="stylesheet" href="css/${basename(sheet.file)}">`;
    const container = sheet.container ? ` class="${sheet.container}"` : '';
    const body =
        `<header><nav><a href="#">Home</a> <a href="#">Archive</a></nav></header>\n<main${container}>\n`
        + `<article>\n<h1>The show in a post, styled by ${sheet.name}</h1>\n${paragraphs(0, leading)}\n`
        + `${snippetText.replace(snippetAddress, embed)}\n${paragraphs(leading, leading + 10)}\n`
        + `${loadedWithThePost ? `${eagerEmbed(embed)}\n` : ''}`
        + `${paragraph(leading + 10)}\n</article>\n</main>`;
    return { head, body };
}

// An unstyled post whose frame top is `fraction` past a whole pixel in the page.
function fractionPost(fraction, embed) {
    const head = '<style>body { margin: 0; font-family: sans-serif; } iframe { display: block; border: 0; }</style>';
    const body =
        `<h1 style="margin: 0; height: 60px">A post</h1>\n<div style="height: ${1500 + fraction}px"></div>\n`
        + `${snippetText.replace(snippetAddress, embed)}\n<div style="height: 1500px"></div>\n${eagerEmbed(embed)}`;
    return { head, body };
}

const hostFolder = join(context.artefacts, 'hosts', `hosts-${context.name}-${context.argument}`);
mkdirSync(join(hostFolder, 'css'), { recursive: true });
for (const sheet of stylesheets) {
    try {
        symlinkSync(
            modulePath(`${sheet.package}/${sheet.file}`, sheet.package),
            join(hostFolder, 'css', basename(sheet.file)),
        );
    } catch (error) {
        if (error.code !== 'EEXIST') throw error;
    }
    sheet.page = `post-${sheet.name.replace(/\W+/g, '')}.html`;
}

function writePost(file, title, { head, body }) {
    writeFileSync(
        join(hostFolder, file),
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            + '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            + `<title>${title}</title>\n<link rel="icon" href="data:,">\n${head}\n</head>\n<body>\n${body}\n</body>\n</html>\n`,
    );
    return file;
}

// In the post: where the frame of `selector` is, and whether the reader has seen it yet.
function readFramePlace(selector) {
    const { top, bottom } = document.querySelector(selector).getBoundingClientRect();
    return { top, bottom, viewportHeight: window.innerHeight };
}

// In the post: the reader scrolls the frame of `selector` into the middle of
// the window; resolves to that moment on the clock that every document shares.
// From then on, till the frame has stayed in one place for ten drawings, notes in
// window.frameDrawn where the post drew the frame's inside (its box less its
// borders) at each of its drawings, with that drawing's moment on the same clock
// (requestAnimationFrame's): what the reader saw, which a busy browser draws well
// after the scroll, and smooth scrolling bit by bit.
function scrollToTheFrame(selector) {
    const frame = document.querySelector(selector);
    window.frameDrawn = [];
    let still = 0;
    const note = (moment) => {
        const box = frame.getBoundingClientRect();
        const drawing = {
            at: performance.timeOrigin + moment,
            left: box.left + frame.clientLeft,
            top: box.top + frame.clientTop,
            width: window.innerWidth,
            height: window.innerHeight,
        };
        const last = window.frameDrawn[window.frameDrawn.length - 1];
        still = last && last.left === drawing.left && last.top === drawing.top ? still + 1 : 0;
        window.frameDrawn.push(drawing);
        if (still < 10) requestAnimationFrame(note);
    };
    const at = performance.timeOrigin + performance.now();
    frame.scrollIntoView({ block: 'center' });
    requestAnimationFrame(note);
    return at;
}

// When the post first drew at least half of the show's terminal inside its window,
// as the page counts it seen: from the post's record of its frame's drawings
// (scrollToTheFrame's) and the terminal's box in the frame (`terminal`, read there),
// or null if it never did.
function firstDrawnHalfInView(drawn, terminal) {
    const inside = (start, length, room) => Math.max(0, Math.min(start + length, room) - Math.max(start, 0));
    const width = terminal.right - terminal.left;
    const height = terminal.bottom - terminal.top;
    const seen = drawn.find(
        (drawing) =>
            inside(drawing.left + terminal.left, width, drawing.width)
                * inside(drawing.top + terminal.top, height, drawing.height)
            >= 0.5 * width * height - 0.5,
    );
    return seen?.at ?? null;
}

// In the post: how its stylesheet's request was answered, and the style of `mark` there.
// WebKit's timings have no status: there, how many rules the sheet brought.
function readStyling({ href, mark }) {
    const address = new URL(href, location.href).href;
    const [timing] = performance.getEntriesByName(address);
    const element = document.querySelector(mark.selector);
    const sheet = [...document.styleSheets].find((candidate) => candidate.href === address);
    return {
        status: timing?.responseStatus ?? null,
        rules: sheet?.cssRules.length ?? 0,
        value: element && getComputedStyle(element).getPropertyValue(mark.property),
    };
}

// The post's stylesheet arrived and styled it: its answer 200, and a style that it alone gives.
async function expectStyledBy(page, sheet, where) {
    const href = `css/${basename(sheet.file)}`;
    const { mark } = sheet;
    const { status, rules, value } = await page.evaluate(readStyling, { href, mark });
    const answered = inWebKit ? rules > 0 : status === 200;
    expect(
        answered && value === mark.value,
        `${where}: styled by its stylesheet, ${href} `
            + `${inWebKit ? `brought ${rules} rules` : `answered ${status}`} and gives ${mark.selector} its `
            + `${mark.property}: ${JSON.stringify(value)} (${mark.value} in ${sheet.name})`,
    );
}

// The frame of `selector`, below the fold, and its show, set up but waiting: its
// terminal open and empty, nothing handed over, no program, the waiting words shown.
async function expectWaitingBelowTheFold(page, selector, view, where) {
    const place = await page.evaluate(readFramePlace, selector);
    expect(
        place.top >= place.viewportHeight,
        `${where}: below the fold (its top at ${place.top.toFixed(2)} px in a `
            + `window ${place.viewportHeight} px high)`,
    );
    const setUp = await view
        .waitUntil(() => Boolean(window.show?.terminal), 20000)
        .then(
            () => true,
            () => false,
        );
    expect(setUp, `${where}: the show is set up, its terminal open, within 20 s`);
    if (!setUp) return;
    const stage = await view.evaluate(readStageInPage);
    expect(
        stage.startedAt === 0
            && stage.handOvers === 0
            && !stage.running
            && stage.text === ''
            && stage.status === waitingWords,
        `${where}: the show waits (started at ${stage.startedAt}, ${stage.handOvers} `
            + `hand-overs, ${stage.running ? 'a program' : 'no program'}, ${JSON.stringify(stage.text.slice(0, 40))} on `
            + `screen; ${JSON.stringify(stage.status)})`,
    );
}

async function launch(engineName) {
    return engineName === 'chromium' ? launchChromium([], { throttled: true }) : launchFirefox();
}

// A puppeteer page of `engineName`'s as the page driver's checks take an engine:
// its errors recorded and, in Chromium, requests to other origins than `origins` refused.
async function puppeteerHost(engineName, page, origins) {
    await page.evaluateOnNewDocument(recordErrorsInPage);
    return {
        name: engineName,
        page,
        errors: recordPageErrors(page),
        refused: engineName === 'chromium' ? await refuseOtherOrigins(page, origins) : null,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        async screenshot(path) {
            await page.screenshot({ path });
        },
        // Its window stays open until its browser closes.
        close: async () => {},
    };
}

// A new window of `browser`'s (a puppeteer browser, or WebKit's session) for a
// post, laid out at `viewport`, as the page driver's checks take an engine: in
// WebKit it goes to the window first, and close() goes on to `nextWindow`.
async function openPostWindow(browser, engineName, post, origins, nextWindow) {
    if (engineName !== 'webkit') {
        const page = await browser.newPage({ type: 'window' });
        await page.setViewport(viewport);
        return puppeteerHost(engineName, page, origins);
    }
    const window = await openWindow(browser);
    await goToPlace(browser, { window });
    const laidOut = await browser.setViewport(viewport);
    expect(
        laidOut.width === viewport.width && laidOut.height === viewport.height,
        `${post.where}: the post is laid `
            + `out at ${laidOut.width}×${laidOut.height} (${viewport.width}×${viewport.height} asked)`,
    );
    return {
        name: 'webkit',
        page: null,
        webkit: browser,
        window,
        errors: null,
        refused: null,
        ...placeView(browser, { window }),
        async screenshot(path) {
            await goToPlace(browser, { window });
            writeFileSync(path, await browser.screenshot());
        },
        close: () => closeWindow(browser, window, nextWindow),
    };
}

// The README's frame, which is lazy, if the browser loaded it before it was
// scrolled to (Chromium may, Firefox does not; WebKit's own document tells):
// a view of it, or null.
async function readmeFrameLoadedEarly(host) {
    if (host.page) {
        const frame = host.page.frames().find((candidate) => candidate.url().endsWith('embed.html'));
        return frame ? frameView(host, frame) : null;
    }
    const element = await host.evaluate((selector) => document.querySelector(selector), readmeFrame);
    const view = webKitFrameView(host, element, 'embed.html');
    const loaded = await view.evaluate(() => location.href.endsWith('embed.html') && Boolean(window.show));
    return loaded ? view : null;
}

// One post in its window (`host`, from openPostWindow), from its load to its
// show's start on sight: it loads, is read for `readFor` ms, its frame is
// scrolled to, and the show must start then. Resolves to the views of the
// README's frame and of the frame loaded with the post, for the rest.
async function seeThePost(host, post, readFor) {
    await host.goto(post.address);
    if (post.sheet) await expectStyledBy(host, post.sheet, post.where);
    const before = await host.evaluate(readFramePlace, readmeFrame);
    expect(
        before.top >= before.viewportHeight,
        `${post.where}: the show is below the fold when the post opens `
            + `(its top at ${before.top.toFixed(2)} px in a window ${before.viewportHeight} px high)`,
    );
    await pause(readFor);
    const eager = await waitForFrame(host, 'embed.html?loaded-with-the-post');
    await expectWaitingBelowTheFold(
        host,
        eagerFrame,
        eager,
        `${post.where}, the frame loaded with the post, read for ${readFor / 1000} s`,
    );
    const loadedEarly = await readmeFrameLoadedEarly(host);
    if (loadedEarly) {
        await expectWaitingBelowTheFold(
            host,
            readmeFrame,
            loadedEarly,
            `${post.where}, the README's frame, loaded before it was scrolled to`,
        );
    }
    const scrolledAt = await host.evaluate(scrollToTheFrame, readmeFrame);
    const view = await waitForFrame(host, 'embed.html');
    const started = await waitForStart(view).then(
        () => true,
        () => false,
    );
    expect(started, `${post.where}: the show starts within 20 s of its frame being scrolled to`);
    // Where the frame came to rest: some stylesheets scroll smoothly.
    const { top } = await host.evaluate(readFramePlace, readmeFrame);
    if (post.fraction !== undefined) {
        // Chromium lays out in 64ths of a pixel, Firefox in 60ths.
        expect(
            Math.abs(top - Math.floor(top) - post.fraction) < 0.02,
            `${post.where}: scrolled to, the frame's top `
                + `is ${post.fraction} px past a whole pixel (${top.toFixed(3)} px)`,
        );
    }
    const startedAt = started ? await view.evaluate(() => performance.timeOrigin + show.startedAt) : null;
    const terminal = started
        ? await view.evaluate(() => document.getElementById('terminal').getBoundingClientRect().toJSON())
        : null;
    const seenAt = terminal && firstDrawnHalfInView(await host.evaluate(() => window.frameDrawn), terminal);
    expect(seenAt !== null, `${post.where}: scrolled to, the post draws half of the terminal in view`);
    const delay = expectStartWithin(startedAt, seenAt ?? NaN, `${post.where}: the show starts once it is seen`, {
        since: 'the post drew half of its terminal in view',
    });
    // Where the time went: the frame's document, from its navigation to its scripts' run (DOMContentLoaded's end).
    const loaded = await view.evaluate(() => ({
        began: performance.timeOrigin,
        parsed:
            performance.timeOrigin + (performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd ?? NaN),
    }));
    console.log(
        `${post.where}: frame top at ${top.toFixed(3)} px; its terminal drawn half in view ${(seenAt - scrolledAt).toFixed(0)} ms `
            + `after it was scrolled to, started ${delay.toFixed(0)} ms after that; the README's frame loaded `
            + `${loadedEarly ? 'before' : 'once'} it was scrolled to (its document began ${(loaded.began - scrolledAt).toFixed(0)} `
            + `ms after the scroll, its scripts ran ${(loaded.parsed - scrolledAt).toFixed(0)} ms after it)`,
    );
    return { view, eager, started };
}

// Once its show has played (`played` says how far): the README's frame fits, the
// frame further down has still not been seen, nothing came from elsewhere and no
// error; the window is shot and closed.
async function expectTheRestOfThePost(host, post, { view, eager }, played) {
    expectTheEmbedFitsAFrameOf(await view.evaluate(readFitInPage), post.frameSize, post.where);
    await expectWaitingBelowTheFold(
        host,
        eagerFrame,
        eager,
        `${post.where}, the frame loaded with the post, once the show above it ${played}`,
    );
    await expectNothingForeign(host, post.origins);
    await expectNoErrorInPage(host);
    await host.screenshot(join(context.artefacts, `hosts-${host.name}-${post.site}-${post.file}.png`));
    await host.close();
}

// One post in a window of its own, in Chromium or Firefox: seen, and its show played exactly, inside its frame.
async function playPost(browser, post, engineName) {
    const host = await openPostWindow(browser, engineName, post, post.origins);
    host.goto = (address) => host.page.goto(address, { waitUntil: 'load' });
    const seen = await seeThePost(host, post, scrolledAfter);
    if (!seen.started) return;
    await expectTheWholeShow(seen.view, expected, post.where);
    await expectTheRestOfThePost(host, post, seen, 'is over');
}

// One post in WebKit, in a window of its own, from its load to its show's start
// on sight, as playPost does; resolves to what judges the rest once its first
// hand-overs have come, the window left playing meanwhile.
async function startPostInWebKit(webkit, post, nextWindow) {
    const host = await openPostWindow(webkit, 'webkit', post, post.origins, nextWindow);
    host.goto = async (address) => {
        await goToPlace(webkit, { window: host.window });
        await webkit.goto(address);
    };
    const seen = await seeThePost(host, post, scrolledAfterInWebKit);
    const sinceStart = seen.started ? await seen.view.evaluate(() => performance.now() - show.startedAt) : 0;
    return {
        dueAt: Date.now() + expected.writes[firstHandOvers - 1].at - sinceStart,
        async judge() {
            await expectTheFirstHandOvers(seen.view, expected, post.where);
            await expectTheRestOfThePost(host, post, seen, `has played ${firstHandOvers} hand-overs`);
        },
    };
}

// In WebKit, ten MiniBrowser windows playing at once would take about three cores:
// the posts of both sites load one after another instead, each in a window of its
// own, judged from its load to its show's start on sight as in the others; each
// window plays on while the next posts load, and once its first hand-overs have
// come, they are judged exactly, its fit and the frame further down too, and it
// closes. A few windows are open at once, all but one in the show's first silent
// 10 s. No whole show: WebKit plays one in a post's frame in check-audience.mjs
// down-a-post, and on its own page in check-show.mjs.
const scrolledAfterInWebKit = 2000;

async function playPostsInWebKit(posts) {
    skipped(
        'in WebKit',
        "each post's whole show",
        `ten windows playing at once would take about three cores: each is judged by its first ${firstHandOvers} `
            + 'hand-overs, and check-audience.mjs down-a-post:webkit plays a whole show in a post',
    );
    skipped(
        'in WebKit',
        "each stylesheet's answer, 200",
        "WebKit's resource timings have no status: the rules that the sheet brought stand for it",
    );
    // Drawn without compositing, which took a third of the processor: composited, the
    // posts started late on two cores.
    const webkit = await launchWebKit({ composited: false });
    try {
        const first = await webkit.send('GET', '/window');
        const started = [];
        const judgeDue = async (all) => {
            while (started.length > 0 && (all || started[0].dueAt <= Date.now())) {
                const { post, judge } = started.shift();
                await judge().catch((error) => expect(false, `${post.where}: ${error.message}`));
            }
        };
        for (const post of posts) {
            try {
                started.push({ post, ...(await startPostInWebKit(webkit, post, first)) });
            } catch (error) {
                expect(false, `${post.where}: ${error.message}`);
                await goToPlace(webkit, { window: first }).catch(() => {});
            }
            await judgeDue(false);
        }
        await judgeDue(true);
    } finally {
        await webkit.close();
    }
}

// The narrow windows that a post's column shrinks the snippet's frame in: a small
// phone's width, and a column narrower than the frame in every stylesheet here.
const narrowWindows = [
    { width: 320, height: 640 },
    { width: 640, height: 800 },
];

// In the post: how wide it is laid out and can scroll, and the frame of `selector`:
// its box and, inside its border, its content's.
function readNarrowPost(selector) {
    const frame = document.querySelector(selector);
    const { left, right, top, bottom, width, height } = frame.getBoundingClientRect();
    return {
        innerWidth,
        scrollWidth: document.documentElement.scrollWidth,
        box: { left, right, top, bottom, width, height },
        content: { width: frame.clientWidth, height: frame.clientHeight },
    };
}

// Each styled post in windows of `narrowWindows`' sizes, one after another: the
// README's frame no wider than the window nor than its own width, with no border,
// as high as the snippet's style makes it (a pixel's rounding aside), and nothing of
// the post scrolling sideways, once the embed has been seen and fitted itself. How
// the embed fits frames of such sizes is the frames check's (check-audience.mjs),
// at its end, when the status line's words are those its allowance was measured with.
async function checkNarrowPosts(engineName, posts, origins) {
    const browser = await launch(engineName);
    try {
        const page = await browser.newPage();
        const host = await puppeteerHost(engineName, page, origins);
        for (const size of narrowWindows) {
            await page.setViewport(size);
            for (const post of posts) {
                const where = `${post.sheet.name}, in a window ${size.width} px wide`;
                await page.goto(post.address, { waitUntil: 'load' });
                const sheet = await page.evaluate(readStyling, {
                    href: `css/${basename(post.sheet.file)}`,
                    mark: post.sheet.mark,
                });
                expect(
                    sheet.status === 200 && sheet.rules > 0,
                    `${where}: styled by its stylesheet, which answered ` + `${sheet.status} with ${sheet.rules} rules`,
                );
                await page.evaluate(scrollToTheFrame, readmeFrame);
                const frame = await page.waitForFrame((candidate) => candidate.url() === embed, { timeout: 20000 });
                const view = frameView(host, frame);
                const seen = await view
                    .waitUntil(() => window.show?.startedAt > 0, 20000)
                    .then(
                        () => true,
                        () => false,
                    );
                expect(seen, `${where}: scrolled to, the frame is seen, and its show starts within 20 s`);
                await view.evaluate(
                    () => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))),
                );
                const laidOut = await page.evaluate(readNarrowPost, readmeFrame);
                const { box } = laidOut;
                expect(
                    laidOut.innerWidth === size.width && laidOut.scrollWidth <= size.width,
                    `${where}: nothing `
                        + `scrolls sideways (content ${laidOut.scrollWidth} px wide in a window of ${laidOut.innerWidth})`,
                );
                expect(
                    box.left >= 0 && box.right <= size.width + 0.5 && box.width <= snippetSize.width + 0.5,
                    `${where}: the frame is inside the window and no wider than the snippet's ${snippetSize.width} px `
                        + `(${box.left.toFixed(1)} to ${box.right.toFixed(1)} px)`,
                );
                const { content } = laidOut;
                const wantedHeight = snippetHeightFor(box.width, size.width);
                expect(
                    content.width === Math.round(box.width) && Math.abs(box.height - wantedHeight) <= 1,
                    `${where}: the frame has no border, and is as high as the snippet's style makes it, `
                        + `${snippetRatio[0]} or ${snippetLeast[0]}, whichever is higher (${box.width.toFixed(1)}×`
                        + `${box.height.toFixed(1)} px, ${content.width}×${content.height} inside; `
                        + `${wantedHeight.toFixed(1)} px high wanted)`,
                );
            }
        }
        await page.screenshot({ path: join(context.artefacts, `hosts-narrow-${engineName}.png`) });
        await expectNothingForeign(host, origins);
        await expectNoErrorInPage(host);
    } finally {
        await browser.close();
    }
}

// The phones and small tablets, in portrait, that a post is read on: the
// snippet's frame must read as well as the page does there, at their own pixel
// ratio (2) and with touch, where the engine can be told so.
const phoneWindows = [
    { width: 320, height: 568 },
    { width: 360, height: 640 },
    { width: 390, height: 844 },
    { width: 414, height: 896 },
    { width: 640, height: 960 },
    { width: 768, height: 1024 },
];
const phone = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The frame's text at least nine tenths of the page's own at the same window's
// width: a post's margins take about a tenth of a phone's width, and the frame
// may lose no more than they take. Where the frame is too narrow for the show's
// 58 columns of that text (a column narrower than nine tenths of the window, as
// Pico's and new.css's 256 px in a 320 px window; WebKit's letters, a whole pixel
// wide, 5 px from 7.5 px of text), the least is the text whose 58 columns fit its
// width less the terminal's padding, however each engine rounds them (layout-bounds.mjs).
const textShareOfThePages = 0.9;
// The line of controls in one row, at most this share of the frame's height: a
// row of 24 px targets and its padding, in the least frame the snippet gives a
// phone (about 240 px high in a 320 px window), is about an eighth of it.
const controlsShare = 0.15;
// WCAG 2.5.8's target spacing: a circle of this diameter centred on each target
// smaller than it either way meets no other target, nor another such circle.
const targetSpacing = 24;

// A post as plain as a blog's own, with no stylesheet of a site: a column of
// 700 px at most, with 16 px margins.
const plainPost = (embed) => ({
    head: '<style>body { max-width: 700px; margin: 0 auto; padding: 0 16px; font-family: sans-serif; }</style>',
    body:
        `<main>\n<h1>The show in a plain post</h1>\n${paragraphs(0, leading)}\n`
        + `${snippetText.replace(snippetAddress, embed)}\n${paragraphs(leading, leading + 4)}\n</main>`,
});

// In the post: the window's width and what scrolls sideways, and the frame of
// `selector`: its box, inside its border, and its column (its parent's box inside
// its padding and border).
function readFrameInColumn(selector) {
    const frame = document.querySelector(selector);
    const box = frame.getBoundingClientRect();
    const parent = frame.parentElement;
    const outer = parent.getBoundingClientRect();
    const style = getComputedStyle(parent);
    const side = (name) => parseFloat(style[`padding${name}`]) + parseFloat(style[`border${name}Width`]);
    return {
        innerWidth,
        scrollWidth: document.documentElement.scrollWidth,
        frame: { left: box.left, right: box.right, width: box.width, height: box.height },
        inside: { width: frame.clientWidth, height: frame.clientHeight },
        column: { left: outer.left + side('Left'), right: outer.right - side('Right') },
    };
}

// In the page or frame, once it has drawn two frames more: the text of its terminal.
function readTextSizeInPage() {
    return new Promise((drawn) =>
        requestAnimationFrame(() => requestAnimationFrame(() => drawn(show.terminal.options.fontSize))),
    );
}

// In the embed: the boxes of its targets that show (the show's button, full
// screen's, the link), and the status line's words and whether any of them is
// cut (more to scroll inside it than it shows, or its box outside an element
// around it that clips what overflows it).
function readControlsInPage() {
    const box = (element) => {
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { left, top, right, bottom };
    };
    const targets = ['show-control', 'full-screen', 'about']
        .map((id) => document.getElementById(id))
        .filter((element) => element && !element.hidden)
        .map((element) => ({ id: element.id, ...box(element) }));
    const status = document.getElementById('status');
    const words = box(status);
    let clipped = false;
    for (let around = status.parentElement; around; around = around.parentElement) {
        const { overflowX, overflowY } = getComputedStyle(around);
        if (overflowX === 'visible' && overflowY === 'visible') continue;
        const room = box(around);
        const inside =
            words.left >= room.left - 0.5
            && words.top >= room.top - 0.5
            && words.right <= room.right + 0.5
            && words.bottom <= room.bottom + 0.5;
        clipped ||= !inside;
    }
    return {
        targets,
        status: {
            words: status.textContent,
            ...words,
            cut:
                clipped || status.scrollWidth > status.clientWidth + 1 || status.scrollHeight > status.clientHeight + 1,
        },
    };
}

// WCAG 2.5.8 on `targets` (boxes): each smaller than `targetSpacing` either way,
// with a circle of that diameter on its box's centre, meets no other target and
// no other such circle. Returns the first pair that fails, or null.
function targetsTooClose(targets) {
    const centre = (box) => ({ x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 });
    const small = (box) => box.right - box.left < targetSpacing || box.bottom - box.top < targetSpacing;
    const distanceToBox = ({ x, y }, box) =>
        Math.hypot(Math.max(box.left - x, 0, x - box.right), Math.max(box.top - y, 0, y - box.bottom));
    for (const target of targets.filter(small)) {
        const at = centre(target);
        for (const other of targets.filter((candidate) => candidate !== target)) {
            const meetsIt = distanceToBox(at, other) < targetSpacing / 2;
            const { x, y } = centre(other);
            const circlesMeet = small(other) && Math.hypot(x - at.x, y - at.y) < targetSpacing;
            if (meetsIt || circlesMeet) return [target.id, other.id];
        }
    }
    return null;
}

// The README's frame in `post`, scrolled to in a window of `size`, against the
// page's own text there (`pageText`): read once its show has started, in the silence.
async function expectTheFrameReadsLikeThePage(host, view, post, size, pageText) {
    const where = `${post.name}, in a window ${size.width}×${size.height}`;
    const laidOut = await host.evaluate(readFrameInColumn, readmeFrame);
    const { frame, column } = laidOut;
    expect(
        laidOut.scrollWidth <= laidOut.innerWidth
            && frame.left >= column.left - 0.5
            && frame.right <= column.right + 0.5,
        `${where}: the frame stays in its column (${frame.left.toFixed(1)} to ${frame.right.toFixed(1)} px in `
            + `${column.left.toFixed(1)} to ${column.right.toFixed(1)}; the post ${laidOut.scrollWidth} px wide in a `
            + `window of ${laidOut.innerWidth})`,
    );
    // The width that the snippet asks for: its own, or its column's where that is narrower. The
    // least text is worked out from it, not from the frame as laid out, which a fault may narrow.
    const columnWidth = column.right - column.left;
    const askedWidth = Math.min(snippetSize.width, columnWidth);
    expect(
        Math.abs(frame.width - askedWidth) <= 0.5,
        `${where}: the frame is as wide as the snippet asks, ${askedWidth.toFixed(1)} px: its ${snippetSize.width} `
            + `px, or its column's ${columnWidth.toFixed(1)} px where less (${frame.width.toFixed(1)} px)`,
    );
    const fontSize = await view.evaluate(readTextSizeInPage);
    const fit = await view.evaluate(readFitInPage);
    const { padding } = embedAllowance(askedWidth);
    const fewestColumnsFit = leastTextFor({ width: askedWidth - 2 * padding, height: Infinity }, Infinity, fit.engine);
    const least = Math.min(textShareOfThePages * pageText, fewestColumnsFit);
    expect(
        fontSize >= least,
        `${where}: the frame's text is ${fontSize} px, at least ${least.toFixed(2)} px: ${textShareOfThePages} of `
            + `the page's own ${pageText} px there, or the ${fewestColumnsFit.toFixed(2)} px whose 58 columns fit `
            + `the width asked, if less; ${fit.columns}×${fit.rows} cells in a `
            + `${fit.width}×${fit.height} frame`,
    );
    const { width, height } = laidOut.inside;
    const inside = (box) =>
        box.left >= -0.5 && box.top >= -0.5 && box.right <= width + 0.5 && box.bottom <= height + 0.5;
    const round = (box) => [box.left, box.top, box.right, box.bottom].map((value) => value.toFixed(1)).join(', ');
    const { targets, status } = await view.evaluate(readControlsInPage);
    expect(
        fit.width === width
            && fit.height === height
            && fit.scrollWidth <= width
            && fit.scrollHeight <= height
            && fit.drawnRows === fit.rows
            && fit.rows >= 21,
        `${where}: nothing scrolls in the ${width}×${height} frame (its document ${fit.width}×${fit.height}, `
            + `content ${fit.scrollWidth}×${fit.scrollHeight}), ${fit.drawnRows} rows drawn of ${fit.rows}`,
    );
    expect(
        inside(fit.terminal) && inside(fit.screen) && targets.every(inside),
        `${where}: the whole terminal and every control are inside the frame (terminal ${round(fit.terminal)}, `
            + `its cells ${round(fit.screen)}; ${targets.map((target) => `${target.id} ${round(target)}`).join('; ')})`,
    );
    expect(
        status.words !== '' && inside(status) && !status.cut,
        `${where}: the status line's words are all shown, inside the frame (${JSON.stringify(status.words)} at `
            + `${round(status)}${status.cut ? ', cut' : ''})`,
    );
    const controls = fit.controls.bottom - fit.controls.top;
    const oneRow =
        Math.max(...targets.map((target) => target.top)) < Math.min(...targets.map((target) => target.bottom));
    expect(
        oneRow && controls <= controlsShare * height,
        `${where}: the controls take one row, at most ${controlsShare * 100} % of the frame's height `
            + `(${controls.toFixed(1)} px of ${height}, ${((100 * controls) / height).toFixed(1)} %; `
            + `${oneRow ? 'one row' : 'more than one row'})`,
    );
    const tooClose = targetsTooClose(targets);
    expect(
        tooClose === null,
        `${where}: a ${targetSpacing} px circle on each small target meets no other target nor circle `
            + `(${tooClose ? `${tooClose[0]} and ${tooClose[1]} too close` : targets.map((target) => target.id).join(', ')})`,
    );
}

// A post's window as a phone, in Chromium or Firefox (puppeteer) or WebKit
// (WebDriver, whose window is sized, at one device pixel to a CSS pixel and no
// touch, as WebDriver can ask no more of it): { goto, evaluate, waitUntil, view(path), resize(size), screenshot(path) }.
async function openPhone(engineName, origins) {
    if (engineName !== 'webkit') {
        const browser = await launch(engineName);
        const page = await browser.newPage();
        const host = await puppeteerHost(engineName, page, origins);
        return {
            ...host,
            goto: (address) => page.goto(address, { waitUntil: 'load' }),
            waitUntil: (fn, milliseconds, ...args) =>
                page.waitForFunction(fn, { timeout: milliseconds, polling: 500 }, ...args),
            view: async (path) =>
                frameView(host, await page.waitForFrame((frame) => frame.url() === path, { timeout: 20000 })),
            resize: (size) => page.setViewport({ ...size, ...phone }),
            screenshot: (path) => page.screenshot({ path }),
            close: () => browser.close(),
        };
    }
    const webkit = await launchWebKit({ screen: { width: 1280, height: 1200 }, composited: false });
    const top = placeView(webkit, {});
    const host = { name: 'webkit', page: null, webkit, errors: null, refused: null, ...top };
    return {
        ...host,
        goto: async (address) => {
            await goToPlace(webkit, {});
            await webkit.goto(address);
        },
        view: (path) => waitForFrame(host, path.slice(path.lastIndexOf('/') + 1)),
        resize: (size) => webkit.setViewport(size),
        screenshot: async (path) => writeFileSync(path, await webkit.screenshot()),
        close: () => webkit.close(),
    };
}

// Each post in windows of `phoneWindows`' sizes, one after another, and first,
// at each size, the page itself, index.html, whose text there is the measure.
async function checkPhonePosts(engineName, posts, origins) {
    if (engineName === 'webkit') {
        skipped(
            'in WebKit',
            'a pixel ratio of 2 and touch',
            'WebDriver sizes the window and can ask no more: one device pixel to a CSS pixel, a pointer',
        );
    }
    const host = await openPhone(engineName, origins);
    try {
        for (const size of phoneWindows) {
            await host.goto(`${server.origin}/index.html`);
            await host.resize(size);
            // Read in a page that asks for the device's width, as the posts do.
            const laidOut = await host.evaluate(() => ({ width: innerWidth, height: innerHeight }));
            if (
                !expect(
                    laidOut.width === size.width && laidOut.height === size.height,
                    `index.html is laid out at ${size.width}×${size.height} (${laidOut.width}×${laidOut.height})`,
                )
            )
                continue;
            await waitForStart(host);
            const pageText = await host.evaluate(readTextSizeInPage);
            console.log(`index.html at ${size.width}×${size.height}: text ${pageText} px`);
            for (const post of posts) {
                await host.goto(post.address);
                await host.evaluate(scrollToTheFrame, readmeFrame);
                const view = await host.view(embed);
                const seen = await waitForStart(view).then(
                    () => true,
                    () => false,
                );
                if (
                    !expect(seen, `${post.name}, at ${size.width} px: scrolled to, the frame's show starts within 20 s`)
                )
                    continue;
                await expectTheFrameReadsLikeThePage(host, view, post, size, pageText);
                if (post.name === 'a plain post' && [320, 390].includes(size.width)) {
                    await host.screenshot(join(context.artefacts, `hosts-phone-${engineName}-${size.width}.png`));
                }
            }
        }
        await expectNothingForeign(host, origins);
        await expectNoErrorInPage(host);
    } finally {
        await host.close();
    }
}

const server = await serveFolder(context.folder, { recordErrors: inWebKit });
const hostServer = await serveFolder(hostFolder, { recordErrors: inWebKit });
// The same server answers as 127.0.0.1 and as localhost: another site for the browser.
const originOf = (site) =>
    site === 'same-site' ? hostServer.origin : hostServer.origin.replace('127.0.0.1', 'localhost');
const embed = `${server.origin}/embed.html`;
const postsOf = (site) =>
    [
        ...stylesheets.map((sheet) => ({
            sheet,
            file: writePost(sheet.page, `A post styled by ${sheet.name}`, stylishPost(sheet, embed)),
            where: `${sheet.name}, ${site}`,
        })),
        ...fractions.map((fraction) => ({
            fraction,
            file: writePost(
                `post-at-${fraction}.html`,
                `A post whose frame is ${fraction} px past a pixel`,
                fractionPost(fraction, embed),
            ),
            where: `a frame ${fraction} px past a pixel, ${site}`,
        })),
    ].map((post) => {
        // The snippet's frame, or in a narrower column as wide as the column, as high as its style makes it there.
        const width = Math.min(snippetSize.width, post.sheet?.column ?? Infinity);
        const frameSize = { width, height: Math.round(snippetHeightFor(width, viewport.width)) };
        const origins = [server.origin, originOf(site)];
        return { ...post, site, frameSize, origins, address: `${originOf(site)}/${post.file}` };
    });

try {
    if (context.name === 'narrow') {
        const narrowPosts = stylesheets.map((sheet) => ({
            sheet,
            address: `${originOf('same-site')}/${writePost(
                `narrow-${sheet.page}`,
                `A post styled by ${sheet.name}`,
                stylishPost(sheet, embed, { loadedWithThePost: false }),
            )}`,
        }));
        await checkNarrowPosts(context.argument, narrowPosts, [server.origin, originOf('same-site')]);
    } else if (context.name === 'phone') {
        const phonePosts = [
            ...stylesheets.map((sheet) => ({
                name: sheet.name,
                file: writePost(
                    `phone-${sheet.page}`,
                    `A post styled by ${sheet.name}`,
                    stylishPost(sheet, embed, { loadedWithThePost: false }),
                ),
            })),
            { name: 'a plain post', file: writePost('phone-post-plain.html', 'A plain post', plainPost(embed)) },
        ].map((post) => ({ ...post, address: `${originOf('same-site')}/${post.file}` }));
        await checkPhonePosts(context.argument, phonePosts, [server.origin, originOf('same-site')]);
    } else if (inWebKit) {
        console.log(
            `the embed from ${server.origin}, the posts from ${originOf('same-site')} and ${originOf('other-site')}`,
        );
        await playPostsInWebKit([...postsOf('same-site'), ...postsOf('other-site')]);
    } else {
        const hostOrigin = originOf(context.name);
        console.log(`the embed from ${server.origin}, the posts from ${hostOrigin}`);
        const browser = await launch(context.argument);
        try {
            await Promise.all(
                postsOf(context.name).map((post) =>
                    playPost(browser, post, context.argument).catch((error) =>
                        expect(false, `${post.where}: ${error.message}`),
                    ),
                ),
            );
        } finally {
            await browser.close();
        }
    }
} finally {
    await server.close();
    await hostServer.close();
}
finish();
