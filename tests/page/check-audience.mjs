// The show waits for its audience, in real time: it starts the first time
// someone can see it, in a tab opened behind another, in a frame down a post or
// on a slide, and a page that frames it may start and stop it.
//   node check-audience.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   background:ENGINE   index.html opened in a background tab, brought to the front at 20 s
//   down-a-post:ENGINE  a post with one frame at its top and one three screens down, scrolled
//                       to at 20 s: each plays the exact show from its own first sight (the
//                       one down the post still waits for it after its host's "slide:stop")
//   slides:ENGINE       a reveal.js deck with the embed on its third slide (data-src): it starts
//                       when the slide is shown; left and come back to, it plays from the start;
//                       given as src, it plays with the deck, and its slide's "slide:start"
//                       changes nothing
//   host:ENGINE         the host's "slide:stop" sets the stage back as before the start, and its
//                       "slide:start" plays the show from the beginning, or again once it is
//                       over; no other message, from the host or another frame, changes anything
//   frames:ENGINE       frames of several sizes on one page: the whole terminal inside each, no
//                       scroll bar, the text as large as the frame allows and of one size
//                       from the show's start to its end, the exact final screen, axe-core
//                       finds nothing; refitted when a frame is resized
//   disk:ENGINE         embed.html from the unpacked zip, opened from disk, then framed by a
//                       page on disk
// ENGINE is chromium (throttling hidden tabs, as visitors' does) or firefox; background,
// down-a-post, slides, host and frames also run in webkit, each in as few seconds of it as
// its cases need: where no whole show is played, its first hand-overs are judged exactly.
import { mkdirSync, symlinkSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { readFileSync } from 'node:fs';
import { expectedLinesAfter, stoppedWords, waitingWords } from '../support/expected-show.mjs';
import { expectTheEmbedFitsAFrameOf } from '../support/layout-bounds.mjs';
import {
    axePath,
    checkArguments,
    expectNoAxeViolation,
    expectStartWithin,
    expectTheFirstHandOvers,
    expectTheWholeShow,
    firstHandOvers,
    lateness,
    modulePath,
    pause,
    postToFrameInPage,
    recordMessagesInPage,
    recordVisibilityInPage,
    waitForFrame,
    waitForSizeInPage,
    waitForStart,
    withPage,
    writeHostPage,
} from '../support/page-driver.mjs';
import {
    readFitInPage,
    readScreenInPage,
    readStageInPage,
    readWordsOverTheScreenInPage,
} from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';
import { expectFinalScreen, expectTheWordsClearOfTheScreen } from '../support/screen-judgments.mjs';
import { expectOneSizeOnceStarted, recordFitsInPage } from '../support/steady-fit.mjs';

const engines = ['chromium', 'firefox'];
const inWebKit = ['background', 'down-a-post', 'slides', 'host', 'frames'];
const context = checkArguments(
    'check-audience.mjs background:ENGINE|down-a-post:ENGINE|slides:ENGINE|host:ENGINE'
        + '|frames:chromium|frames:webkit|disk:ENGINE',
    (name, argument) =>
        (['background', 'down-a-post', 'slides', 'host', 'disk'].includes(name) && engines.includes(argument))
        || (name === 'frames' && argument === 'chromium')
        || (inWebKit.includes(name) && argument === 'webkit'),
);
const { expected } = context;
// When the audience comes: 20 s after the page was opened.
const seenAfter = 20000;
// When a deck's third slide is shown, after its first was read for a while.
const slideShownAfter = 5000;
// Why a run in WebKit is judged by its first hand-overs where the others play it whole.
const firstHandOversOnly =
    `WebKit spends as few seconds here as its cases need: its first ${firstHandOvers} hand-overs are judged `
    + 'exactly, and check-show.mjs real:webkit judges a whole show';

// The folder of this check's host pages, which it writes once it knows the page's address.
const hostFolder = join(context.artefacts, 'hosts', `${context.name}-${context.argument}`);
mkdirSync(hostFolder, { recursive: true });

// Writes a host page of `body` into the host folder, with its own title; resolves to its path there.
const writeHost = (file, page) => writeHostPage(hostFolder, file, page);

// The embed's address for host pages: served from the page's own origin, or its file on disk.
const embedAddress = (engine) =>
    engine.origin === 'file://'
        ? pathToFileURL(join(context.folder, 'embed.html')).href
        : `${engine.origin}/embed.html`;

// In the page: the time now on the clock that every document shares.
const nowInPage = () => performance.timeOrigin + performance.now();

// Before anyone has seen it, or once its host has stopped it: nothing runs, the
// terminal is empty with its cursor at the top left (drawn, where the frame is
// `inView`: out of view the browser draws nothing), and the status line says
// `words`, when it begins.
function expectWaiting(stage, where, inView, words = waitingWords) {
    expect(
        stage.startedAt === 0 && stage.handOvers === 0 && !stage.running && !stage.ended,
        `${where}, nothing runs (started at ${stage.startedAt}, ${stage.handOvers} hand-overs, `
            + `${stage.running ? 'a program' : 'no program'})`,
    );
    expect(
        stage.text === '' && stage.told === '' && stage.cursorAt?.join() === '0,0' && (stage.cursorDrawn || !inView),
        `${where}, the terminal is empty, its cursor at the top left${inView ? ', drawn' : ''} `
            + `(${JSON.stringify(stage.text.slice(0, 40))}, cursor at ${stage.cursorAt}, ${stage.cursorDrawn ? '' : 'not '}drawn)`,
    );
    expect(
        stage.status === words && stage.control === null,
        `${where}, the status line says ${JSON.stringify(words)} and no button is offered `
            + `(${JSON.stringify(stage.status)}, ${stage.control ?? 'none'})`,
    );
}

// The show seen at `seenAt` on the shared clock: it starts soon after; resolves
// to how long after.
async function expectStartOnSight(view, seenAt, where) {
    await waitForStart(view);
    const stage = await view.evaluate(readStageInPage);
    return expectStartWithin(stage.startedOnSharedClock, seenAt, `${where}, the show starts once it is seen`);
}

// The whole show from its start, and the first letter's delay after the moment it was seen.
async function expectTheShowFromSight(view, seenAt, where) {
    const record = await expectTheWholeShow(view, expected, where);
    const started = await view.evaluate(() => performance.timeOrigin + show.startedAt);
    const firstLetter = started + (record.handOvers[0]?.at ?? NaN) - seenAt;
    console.log(`${where}: the first letter came ${(firstLetter / 1000).toFixed(2)} s after it was seen`);
    expect(
        firstLetter >= 10000 - 1 && firstLetter <= 10000 + lateness,
        `${where}, the first letter comes 10 s after the show is seen (${(firstLetter / 1000).toFixed(2)} s)`,
    );
}

async function checkBackgroundTab(engineName) {
    const options = { engine: engineName, throttled: true, background: true, beforeScripts: [recordVisibilityInPage] };
    await withPage(context, options, async (engine) => {
        await engine.open();
        // Nothing asks the page anything while it is behind: that could wake it.
        await pause(seenAfter);
        await engine.page.bringToFront();
        await engine.waitUntil(() => window.visibility.length > 1, 10000).catch(() => {});
        const visibility = await engine.evaluate(() => window.visibility);
        console.log(
            `visibility: ${JSON.stringify(visibility.map(({ state, handOvers, started }) => ({ state, handOvers, started })))}`,
        );
        const [loaded, front] = visibility;
        expect(
            loaded.state === 'hidden' && front?.state === 'visible' && visibility.length === 2,
            `the page loaded in a hidden tab and came to the front ${((front?.at - loaded.at) / 1000).toFixed(1)} s later`,
        );
        const typed = expectedLinesAfter(expected, front?.handOvers ?? 0)
            .join('')
            .replace(/\s/g, '').length;
        expect(
            front?.started === false && front?.handOvers === 0,
            `when it came to the front, nothing had run (${front?.handOvers} hand-overs; ${typed} characters on screen)`,
        );
        await expectStartOnSight(engine, front.at, 'brought to the front');
        await expectTheShowFromSight(engine, front.at, 'brought to the front at 20 s');
    });
}

// In WebKit, the page loads in a window minimised first (MiniBrowser's tabs and
// windows in front leave a page visible), is read by nobody for `hiddenInWebKit`,
// then is restored: the show starts then, and its first hand-overs are exact.
const hiddenInWebKit = 10000;

async function checkBackgroundWindowInWebKit() {
    await withPage(context, { engine: 'webkit', beforeScripts: [recordVisibilityInPage] }, async (engine) => {
        await engine.hide();
        await engine.open();
        await pause(hiddenInWebKit);
        await engine.reveal();
        await engine.waitUntil(() => window.visibility.some(({ state }) => state === 'visible'), 10000).catch(() => {});
        const visibility = await engine.evaluate(() => window.visibility);
        console.log(
            `visibility: ${JSON.stringify(visibility.map(({ state, handOvers, started }) => ({ state, handOvers, started })))}`,
        );
        // Restoring a window may tell more than one change: the first back to visible counts.
        const [loaded] = visibility;
        const front = visibility.find(({ state }) => state === 'visible');
        expect(
            loaded.state === 'hidden' && front !== undefined && loaded.started === false,
            `the page loaded in a `
                + `minimised window, where nothing started, and was restored ${((front?.at - loaded.at) / 1000).toFixed(1)} s `
                + `later (${loaded.state} at load, ${loaded.started ? 'started' : 'not started'})`,
        );
        expect(
            front?.started === false && front?.handOvers === 0,
            `when it was restored, nothing had run (${front?.handOvers} hand-overs)`,
        );
        if (!front) return;
        skipped(
            'in WebKit',
            'a tab behind another, brought to the front at 20 s',
            "MiniBrowser's tabs in front leave a page visible: its window is minimised, for 10 s",
        );
        await expectStartOnSight(engine, front.at, 'restored');
        skipped('in WebKit', 'the whole show from sight, restored', firstHandOversOnly);
        await expectTheFirstHandOvers(engine, expected, 'restored after 10 s');
    });
}

async function checkDownAPost(engineName) {
    await withPage(context, { engine: engineName, throttled: true, hostFolder }, async (engine) => {
        // The frame down the post is loaded at once, not lazily: Firefox would load a lazy one
        // only once it is scrolled to, and the show must wait all the same.
        const frame = (id, loading) =>
            `<iframe id="${id}" src="${embedAddress(engine)}?${id}" `
            + `title="entrevers, le spectacle" width="700" height="450" loading="${loading}" allow="fullscreen"></iframe>`;
        await engine.openHost(
            writeHost('post.html', {
                title: 'A post with the show twice',
                head:
                    '<style>body { margin: 1rem; font-family: sans-serif; } iframe { border: 0; display: block; }'
                    + ' .further { height: 300vh; }</style>\n',
                body:
                    `<h1>A post</h1>\n<p>The show, right here:</p>\n${frame('top', 'lazy')}\n`
                    + `<p class="further">And three screens further down:</p>\n${frame('down', 'eager')}\n`
                    + '<p>The end of the post.</p>',
            }),
        );
        const openedAt = await engine.evaluate(nowInPage);
        const top = await waitForFrame(engine, 'embed.html?top');
        await waitForStart(top);
        expectStartWithin(
            (await top.evaluate(readStageInPage)).startedOnSharedClock,
            openedAt,
            'the frame at the top, in view as the post opens, starts with it',
            { since: "the post's load", mayPrecede: true },
        );
        await pause(seenAfter);
        const down = await waitForFrame(engine, 'embed.html?down');
        await down.waitUntil(() => window.show?.terminal, 10000);
        const unseen = await down.evaluate(readStageInPage);
        expectWaiting(unseen, 'three screens down, loaded but not yet scrolled to', false);
        // A host's "slide:stop" before the show was ever seen leaves it waiting for sight, and saying so.
        await down.evaluate(recordMessagesInPage);
        await engine.evaluate(() => document.getElementById('down').contentWindow.postMessage('slide:stop', '*'));
        const stopHandled = await down
            .waitUntil(() => window.messagesReceived.length >= 1, 20000)
            .then(
                () => true,
                () => false,
            );
        expect(stopHandled, 'three screens down, the frame has handled its host\'s "slide:stop"');
        expectWaiting(
            await down.evaluate(readStageInPage),
            'three screens down, after its host\'s "slide:stop"',
            false,
        );
        const { scrolledAt, scrolledTo } = await engine.evaluate(() => {
            const at = performance.timeOrigin + performance.now();
            document.getElementById('down').scrollIntoView({ block: 'center' });
            return { scrolledAt: at, scrolledTo: window.scrollY };
        });
        const delay = await expectStartOnSight(down, scrolledAt, 'scrolled to at 20 s');
        console.log(
            `three screens down: ${unseen.text.replace(/\s/g, '').length} characters on screen when it came `
                + `into view; started ${delay.toFixed(0)} ms later`,
        );
        // In WebKit, the frame down the post is judged by its first hand-overs, which come
        // while the one at the top plays on: one whole show in the seconds of one.
        if (engineName === 'webkit') {
            skipped(
                'in WebKit',
                'the whole show of the frame three screens down',
                `${firstHandOversOnly}; here the frame at the top plays one whole meanwhile`,
            );
            await expectTheFirstHandOvers(down, expected, 'the frame three screens down, scrolled to at 20 s');
            // WebDriver focuses the document it goes to, as a reader's click would: the reader
            // is in the frame down the post, which sees the one at the top, of its own origin, end.
            // (A post of another origin lets its frames be counted and reached, not listed.)
            const topFrameInPage = () =>
                Array.from({ length: parent.length }, (_, index) => parent[index]).find((frame) =>
                    frame.location.href.endsWith('?top'),
                );
            const focus = await down
                .waitUntil(`() => (${topFrameInPage})().show.ended`, expected.totalMillis + 60000)
                .then(
                    () =>
                        down.evaluate((finder) => {
                            const topFrame = new Function(`return (${finder})();`)();
                            return {
                                here: document.hasFocus(),
                                top: topFrame.document.hasFocus(),
                                active:
                                    topFrame.document.activeElement?.id || topFrame.document.activeElement?.localName,
                            };
                        }, topFrameInPage.toString()),
                    (error) => ({ error: error.message }),
                );
            expect(
                focus.here === true && focus.top === false,
                `the show at the top ends out of view and leaves the `
                    + `focus in the frame down the post, where the reader is (${
                        focus.error
                        ?? `${focus.here ? '' : 'not '}`
                            + `there; the frame at the top ${focus.top ? 'has' : 'has not'} it, on its ${focus.active}`
                    })`,
            );
        }
        await expectTheWholeShow(top, expected, 'the frame at the top, seen at once');
        // Its end, out of view, leaves the reader where they are: it takes neither the focus nor the scroll.
        if (engineName === 'webkit') {
            skipped(
                'in WebKit',
                "the post's focus, read in the post, off the frame at the top",
                'WebDriver focuses the document it goes to: the focus is read in the frame down the post instead',
            );
        }
        const reader = await engine.evaluate(() => ({
            scrollY: window.scrollY,
            focused: document.activeElement?.id || document.activeElement?.localName,
        }));
        expect(
            reader.scrollY === scrolledTo && (engineName === 'webkit' || reader.focused !== 'top'),
            `the show at the `
                + `top ends out of view and leaves the post where the reader is (scrolled to ${reader.scrollY} px of `
                + `${scrolledTo}${engineName === 'webkit' ? '' : `; the focus on ${reader.focused ?? 'nothing'}`})`,
        );
        if (engineName !== 'webkit') {
            await expectTheShowFromSight(down, scrolledAt, 'the frame three screens down, scrolled to at 20 s');
        }
    });
}

// In the page: reveal.js goes to slide `index` (from 0); resolves to that moment on the shared clock.
function goToSlide(index) {
    const at = performance.timeOrigin + performance.now();
    Reveal.slide(index);
    return at;
}

// When the frame of `view`, loaded by reveal.js as its slide was shown at `shownAt`
// (on the clock that every document shares), was first seen: once its document had
// drawn its contents (its first contentful paint), or else at `shownAt`. Says
// where the time went, from the slide's command to the show's start.
async function firstDrawnAfter(view, shownAt, where) {
    await waitForStart(view).catch(() => {});
    const loaded = await view.evaluate(() => {
        const [navigation] = performance.getEntriesByType('navigation');
        const paint = performance.getEntriesByType('paint').find((entry) => entry.name === 'first-contentful-paint');
        return {
            began: performance.timeOrigin,
            parsed: performance.timeOrigin + (navigation?.domContentLoadedEventEnd ?? NaN),
            drawn: paint ? performance.timeOrigin + paint.startTime : null,
            started: window.show?.startedAt > 0 ? performance.timeOrigin + show.startedAt : NaN,
        };
    });
    const since = (moment) => `${(moment - shownAt).toFixed(0)} ms`;
    console.log(
        `${where}: after the slide's command, its frame's document began at ${since(loaded.began)}, ran its `
            + `scripts at ${since(loaded.parsed)}, drew itself at ${loaded.drawn === null ? 'a moment the browser does not tell' : since(loaded.drawn)}, `
            + `and its show started at ${since(loaded.started)}`,
    );
    return Math.max(shownAt, loaded.drawn ?? shownAt);
}

// The deck's frames that hold the show; in WebKit, that reveal.js has given its address.
const embedFramesIn = async (engine) =>
    engine.page === null
        ? engine.evaluate(() => document.querySelectorAll('iframe[src*="embed.html"]').length)
        : engine.page.frames().filter((frame) => frame.url().includes('embed.html')).length;

async function checkSlides(engineName) {
    try {
        symlinkSync(dirname(modulePath('reveal.js', 'reveal.js')), join(hostFolder, 'reveal'));
    } catch (error) {
        if (error.code !== 'EEXIST') throw error;
    }
    // In WebKit, which composites the scaled deck anew at each letter on the processor
    // (Xvfb has no GPU: 2.5 cores at 1280×720), a deck as small as a phone's in landscape.
    const webkit = engineName === 'webkit';
    const options = {
        engine: engineName,
        throttled: true,
        hostFolder,
        viewport: webkit ? { width: 640, height: 360 } : { width: 1280, height: 720 },
        beforeScripts: [recordMessagesInPage],
    };
    // A deck whose third slide frames the show, its address given as `attribute`.
    const deck = (engine, attribute) =>
        writeHost(`deck-${attribute}.html`, {
            title: 'A deck with the show on its third slide',
            head: '<link rel="stylesheet" href="reveal/reveal.css">\n<link rel="stylesheet" href="reveal/theme/black.css">\n',
            body:
                '<div class="reveal"><div class="slides">\n<section><h1>A talk</h1></section>\n'
                + '<section><h2>Before the show</h2></section>\n'
                + `<section><iframe ${attribute}="${embedAddress(engine)}" title="entrevers, le spectacle" width="960" `
                + 'height="540" allow="fullscreen"></iframe></section>\n<section><h2>After the show</h2></section>\n'
                + '</div></div>\n<script src="reveal/reveal.js"></script>\n'
                + '<script>Reveal.initialize({ width: 960, height: 540, hash: false, transition: "none" });</script>',
        });
    // With a plain src, reveal.js loads the frame with the deck and lays its slide
    // out in place, hidden: in view as far as any browser tells a page, it plays
    // at once, and reveal.js's "slide:start", when its slide is shown, finds it
    // playing and changes nothing. data-src is the way that waits (docs/web.md's).
    await withPage(context, options, async (engine) => {
        await engine.openHost(deck(engine, 'src'));
        const openedAt = await engine.evaluate(nowInPage);
        await engine.waitUntil(() => window.Reveal?.isReady(), 20000);
        const early = await waitForFrame(engine, 'embed.html');
        // The first slide is read for a while, whatever the show does, before the third is shown.
        await pause(slideShownAfter);
        const before = await early.evaluate(readStageInPage);
        const shownAt = await engine.evaluate(goToSlide, 2);
        expectStartWithin(
            before.startedOnSharedClock,
            openedAt,
            `with src, the show starts with the deck, on its first slide, before its own slide is shown `
                + `${((shownAt - openedAt) / 1000).toFixed(2)} s after the deck's load`,
            { since: "the deck's load", mayPrecede: true },
        );
        await early.waitUntil(
            () => window.messagesReceived.some(({ data, fromParent }) => data === 'slide:start' && fromParent),
            10000,
        );
        await early.waitUntil(() => performance.now() - show.startedAt > 15000, 30000);
        const after = await early.evaluate(readStageInPage);
        const told = await early.evaluate(
            () => window.messagesReceived.filter(({ data, fromParent }) => data === 'slide:start' && fromParent).length,
        );
        expect(
            told === 1 && after.startedAt === before.startedAt && after.running,
            `with src, its slide shown, `
                + `reveal.js's "slide:start" came (${told} times) and changed nothing: 15 s into the show, the same run goes `
                + `on (started at ${after.startedAt.toFixed(1)} ms, before its slide was shown at `
                + `${before.startedAt.toFixed(1)} ms)`,
        );
    });
    await withPage(context, options, async (engine) => {
        await engine.openHost(deck(engine, 'data-src'));
        await engine.waitUntil(() => window.Reveal?.isReady(), 20000);
        await engine.evaluate(goToSlide, 1);
        await pause(5000);
        expect((await embedFramesIn(engine)) === 0, "before its slide is shown, the show's frame is not loaded");
        const shownAt = await engine.evaluate(goToSlide, 2);
        const first = await waitForFrame(engine, 'embed.html');
        await expectStartOnSight(first, await firstDrawnAfter(first, shownAt, 'its slide shown'), 'its slide shown');
        const run = (await first.evaluate(readStageInPage)).startedAt;
        await first.waitUntil(() => performance.now() - show.startedAt > 15000 && show.handOvers.length > 0, 30000);
        // Seen, and told "slide:start" by reveal.js once loaded: the two start it once.
        const later = await first.evaluate(readStageInPage);
        const told = await first.evaluate(
            () => window.messagesReceived.filter(({ data, fromParent }) => data === 'slide:start' && fromParent).length,
        );
        expect(
            told === 1 && later.startedAt === run && later.handOvers > 0,
            `seen and told "slide:start" (${told} `
                + `times), the show started once: 15 s on, the same run goes on (started at ${later.startedAt.toFixed(1)} ms, `
                + `then ${run.toFixed(1)} ms)`,
        );
        // Its slide left, its frame's document goes, and the show's program with it: the frame holds no show.
        const leftAt = await engine.evaluate(goToSlide, 3);
        const unloaded = await first
            .waitUntil(() => window.show === undefined, 10000)
            .then(
                () => true,
                () => false,
            );
        const holding = await first.evaluate(() => location.href).catch((error) => `nothing (${error.message})`);
        expect(
            unloaded,
            `its slide left 15 s into the show, reveal.js unloads its frame, and the show with it (the `
                + `frame holds ${holding})`,
        );
        const backAt = await engine.evaluate(goToSlide, 2);
        const second = await waitForFrame(engine, 'embed.html');
        const loadedAt = await second.evaluate(() => performance.timeOrigin);
        expect(
            loadedAt > leftAt,
            `its slide come back to, its frame holds a new document, loaded `
                + `${((loadedAt - leftAt) / 1000).toFixed(2)} s after the slide was left`,
        );
        // Seen once its new document has drawn itself: under load that may be well after the slide command.
        const secondSeenAt = await firstDrawnAfter(second, backAt, 'its slide come back to');
        await expectStartOnSight(second, secondSeenAt, 'its slide come back to');
        if (webkit) {
            skipped('in WebKit', 'the whole show, its slide come back to', firstHandOversOnly);
            await expectTheFirstHandOvers(second, expected, 'its slide come back to, from the beginning');
        } else {
            await expectTheShowFromSight(second, secondSeenAt, 'its slide come back to, from the beginning');
        }
        await engine.shoot(`slide-${engineName}`);
    });
}

// In the page: posts to the show's frame every message that is not its host's
// (strings near its own, objects, a very long string), then the host's
// "slide:start" too, which changes nothing while the show plays.
function postOtherMessages({ andStart }) {
    const frame = document.getElementById('show').contentWindow;
    const messages = [
        'slide:starts',
        'Slide:Start',
        ' slide:start',
        'slide:stop ',
        'slide:start\n',
        'slide:pause',
        'start',
        '{"method":"play"}',
        '{"event":"command","func":"pauseVideo","args":""}',
        { type: 'slide:start' },
        ['slide:stop'],
        { data: 'slide:stop' },
        42,
        null,
        undefined,
        true,
        `slide:stop${'.'.repeat(1000000)}`,
        'slide:start'.repeat(100000),
    ];
    for (const message of messages) frame.postMessage(message, '*');
    if (andStart) frame.postMessage('slide:start', '*');
    return messages.length;
}

// In another frame of the host: the host's own words, which are not the host's from there.
function postFromAnotherFrame() {
    const frame = parent.document.getElementById('show').contentWindow;
    frame.postMessage('slide:stop', '*');
    frame.postMessage('slide:start', '*');
}

// In a page or frame: keeps what its scripts write to the console from now on in window.consoleWritten.
function recordConsoleInPage() {
    window.consoleWritten = [];
    for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
        const write = console[type].bind(console);
        console[type] = (...parts) => {
            window.consoleWritten.push(`${type}: ${parts.map(String).join(' ')}`);
            write(...parts);
        };
    }
}

async function checkHostMessages(engineName) {
    await withPage(context, { engine: engineName, throttled: true, hostFolder }, async (engine) => {
        const logged = [];
        engine.page?.on('console', (message) => logged.push(`${message.type()}: ${message.text()}`));
        writeHost('other.html', { title: 'Another frame', body: '<p>Another frame of the same page.</p>' });
        await engine.openHost(
            writeHost('slide.html', {
                title: 'A page that drives the show',
                head: '<style>body { margin: 0; } iframe { border: 0; display: block; }</style>\n',
                body:
                    `<iframe id="show" src="${embedAddress(engine)}" title="entrevers, le spectacle" width="960" `
                    + 'height="540" allow="fullscreen"></iframe>\n'
                    + '<iframe id="other" src="other.html" title="Another frame" width="300" height="60"></iframe>',
            }),
        );
        const view = await waitForFrame(engine, 'embed.html');
        const other = await waitForFrame(engine, 'other.html');
        await waitForStart(view);
        await view.evaluate(recordMessagesInPage);
        // WebDriver tells nothing of the console: the frame keeps what is written there from now on.
        if (engineName === 'webkit') await view.evaluate(recordConsoleInPage);
        const playing = await view.evaluate(readStageInPage);
        // Resolves once the frame has handled `count` messages in all.
        const handled = (count) => view.waitUntil((n) => window.messagesReceived.length >= n, 20000, count);

        // While it plays: other messages, another frame's, and the host's "slide:start" change nothing.
        const count = await engine.evaluate(postOtherMessages, { andStart: true });
        await other.evaluate(postFromAnotherFrame);
        await handled(count + 3);
        // Read once a hand-over has come since: a restart would have set a new run before any
        // came (its first letter comes 10 s after its start), and stopped the old one's at once.
        const handledAt = await view.evaluate(() => performance.now());
        const handOverSince = await view
            .waitUntil(
                (since) => show.startedAt > 0 && show.handOvers.some(({ at }) => show.startedAt + at > since),
                30000,
                handledAt,
            )
            .then(
                () => true,
                () => false,
            );
        const after = await view.evaluate(readStageInPage);
        expect(
            handOverSince && after.startedAt === playing.startedAt && after.running && !after.ended,
            `while it plays, ${count} other messages, another frame's "slide:stop" and "slide:start", and the host's `
                + `"slide:start" change nothing: ${handOverSince ? 'a hand-over came since, and ' : 'no hand-over came since; '}`
                + `the same run goes on (started at ${after.startedAt.toFixed(1)} ms, then ${playing.startedAt.toFixed(1)} ms)`,
        );

        // "slide:stop" 15 s into the show: the stage as before the start, and it stays so.
        await view.waitUntil(() => performance.now() - show.startedAt > 15000, 30000);
        await engine.evaluate(postToFrameInPage, { frame: 'show', message: 'slide:stop' });
        await handled(count + 4);
        // The stage is set once what the old run handed over is parsed: startedAt goes back to 0.
        // xterm.js draws the emptied terminal, its cursor too, in an animation frame after that.
        await view
            .waitUntil(() => {
                const cursor = document.querySelector('#terminal .xterm-cursor')?.getBoundingClientRect();
                return show.startedAt === 0 && cursor?.width > 0 && cursor?.height > 0;
            }, 10000)
            .catch(() => {});
        expectWaiting(
            await view.evaluate(readStageInPage),
            'after "slide:stop" 15 s into the show',
            true,
            stoppedWords,
        );
        await engine.evaluate(postOtherMessages, { andStart: false });
        await other.evaluate(postFromAnotherFrame);
        await handled(2 * count + 6);
        expectWaiting(
            await view.evaluate(readStageInPage),
            'stopped, once it has handled other messages too',
            true,
            stoppedWords,
        );

        // "slide:start": the show from the beginning, exactly.
        const startedAt = await engine.evaluate(postToFrameInPage, { frame: 'show', message: 'slide:start' });
        await expectStartOnSight(view, startedAt, 'after "slide:start"');
        await expectTheShowFromSight(view, startedAt, 'after "slide:start"');

        // Over, "slide:start" plays it again.
        const againAt = await engine.evaluate(postToFrameInPage, { frame: 'show', message: 'slide:start' });
        const again = await view
            .waitUntil(() => show.startedAt > 0 && !show.ended, 20000)
            .then(
                () => true,
                () => false,
            );
        if (expect(again, 'over, "slide:start" once more begins a new run within 20 s')) {
            await expectStartOnSight(view, againAt, 'over, after "slide:start" once more');
        }
        if (engineName === 'webkit') logged.push(...(await view.evaluate(() => window.consoleWritten)));
        expect(logged.length === 0, `no message puts anything in the console (${logged.join('; ') || 'nothing'})`);
    });
}

// The frames, each of its own size on one page, and whether its host lets it go
// full screen. In the smallest, the least text that any rounding of its cells
// allows (3.31 px in Chromium) is below the fit's own least, 4 px, which no fit
// would fall short of; so the check holds it to a figure of its own: the room that
// the embed's allowance leaves there, 312×108 px, holds 21 rows of 5 px, which
// Chromium and WebKit draw for 4 to 4.75 px of text (6 px from 5; measured in
// both on a 15-core AMD EPYC machine, 25 December 2026, one device pixel to a CSS
// pixel), so the fit, which stops a quarter pixel short of what no longer fits,
// gives it 4.5 px at least.
const frameSizes = {
    smallest: { width: 320, height: 180, fullScreen: false, leastText: 4.5 },
    phone: { width: 360, height: 300, fullScreen: true },
    'small 16:9': { width: 480, height: 270, fullScreen: false },
    'blog column': { width: 700, height: 450, fullScreen: true },
    'narrow blog column': { width: 690, height: 440, fullScreen: true },
    slide: { width: 960, height: 540, fullScreen: true },
};
const resized = { width: 450, height: 700 };
const axeSource = () => readFileSync(axePath(), 'utf8');

async function checkFrames(engineName) {
    const names = Object.keys(frameSizes);
    const height = names.reduce((sum, name) => sum + frameSizes[name].height + 16, 16);
    const options = {
        engine: engineName,
        hostFolder,
        viewport: { width: 1000, height },
        beforeScripts: [recordFitsInPage],
    };
    await withPage(context, options, async (engine) => {
        await engine.openHost(
            writeHost('frames.html', {
                title: 'The show in frames of every size',
                head: '<style>body { margin: 8px; } iframe { border: 0; display: block; margin-bottom: 16px; }</style>\n',
                body: names
                    .map(
                        (name, index) =>
                            `<iframe id="frame-${index}" src="${embedAddress(engine)}?${index}" `
                            + `title="entrevers, ${name}" width="${frameSizes[name].width}" height="${frameSizes[name].height}"`
                            + `${frameSizes[name].fullScreen ? ' allow="fullscreen"' : ''}></iframe>`,
                    )
                    .join('\n'),
            }),
        );
        const views = await Promise.all(names.map((name, index) => waitForFrame(engine, `embed.html?${index}`)));
        if (engineName === 'webkit') {
            // WebKit's window cannot be as tall as the page (its display is 1280×800): each
            // frame is scrolled into view in turn, and plays on once seen.
            for (const [index, view] of views.entries()) {
                await engine.evaluate(
                    (id) => document.getElementById(id).scrollIntoView({ block: 'nearest' }),
                    `frame-${index}`,
                );
                await waitForStart(view);
            }
        }
        await Promise.all(views.map((view) => waitForStart(view)));
        for (const view of views) await view.waitUntil(() => show.ended, expected.totalMillis + 60000);
        for (const [index, name] of names.entries()) {
            const size = frameSizes[name];
            const where = `in a ${size.width}×${size.height} frame (${name})`;
            const fit = await views[index].evaluate(readFitInPage);
            expectTheEmbedFitsAFrameOf(fit, size, where, { leastText: size.leastText });
            expect(
                fit.fullScreenOffered === size.fullScreen,
                `${where}, full screen is offered only where the host `
                    + `allows it (${size.fullScreen ? 'allowed' : 'not allowed'}; ${fit.fullScreenOffered ? 'offered' : 'not offered'})`,
            );
            expectFinalScreen(expected, await views[index].evaluate(readScreenInPage));
            expectTheWordsClearOfTheScreen(await views[index].evaluate(readWordsOverTheScreenInPage), where);
            await expectOneSizeOnceStarted(views[index], where);
            if (engineName === 'webkit') await views[index].evaluate((source) => (0, eval)(source), axeSource());
            else await views[index].frame.addScriptTag({ path: axePath() });
            await expectNoAxeViolation(views[index], where);
        }
        await engine.shoot(engineName === 'webkit' ? 'frames-webkit' : 'frames');
        // A frame resized, as a host's layout changes: it fits again, and still shows the final screen.
        await engine.evaluate(({ width, height }) => {
            const frame = document.getElementById('frame-3');
            frame.width = width;
            frame.height = height;
        }, resized);
        await views[3].evaluate(waitForSizeInPage, resized);
        expectTheEmbedFitsAFrameOf(await views[3].evaluate(readFitInPage), resized, 'resized to 450×700');
        expectFinalScreen(expected, await views[3].evaluate(readScreenInPage));
    });
}

async function checkFromDisk(engineName) {
    await withPage(context, { engine: engineName, fromDisk: true, hostFolder }, async (engine) => {
        await engine.open('embed.html');
        await expectTheWholeShow(engine, expected, 'embed.html opened from disk');
        await engine.openHost(
            writeHost('post.html', {
                title: 'A page on disk that frames the show',
                body:
                    `<iframe src="${embedAddress(engine)}" title="entrevers, le spectacle" width="700" height="450" `
                    + 'loading="lazy" allow="fullscreen"></iframe>',
            }),
        );
        await expectTheWholeShow(await waitForFrame(engine, 'embed.html'), expected, 'framed by a page on disk');
    });
}

const checks = {
    background: (engineName) =>
        engineName === 'webkit' ? checkBackgroundWindowInWebKit() : checkBackgroundTab(engineName),
    'down-a-post': checkDownAPost,
    slides: checkSlides,
    host: checkHostMessages,
    frames: checkFrames,
    disk: checkFromDisk,
};
await checks[context.name](context.argument);
finish();
