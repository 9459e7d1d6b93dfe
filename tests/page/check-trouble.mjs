// The page when something is missing: a plain message in French, never a stack
// trace, and a second try once the missing part is back.
//   node check-trouble.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   fallback[:webkit]     without JavaScript, without WebAssembly, and where the program's worker
//                         may not block between two letters: a plain message, and nothing played;
//                         without full screen: no button for it; without IntersectionObserver: the
//                         show all the same. In Chromium, or in WebKit
//   failed-load[:webkit]  the program's files withheld: a plain message, then a second try that
//                         starts the show (in Chromium, that plays its first byte)
//   oldest:ENGINE         in chromium or firefox, as the oldest browsers that play it (docs/web.md):
//                         every API that one of them lacks removed, in the page and its workers, the
//                         exact show in time; and one older still, without replaceChildren: a plain message
import { checkArguments, expectNoErrorInPage, expectTheWholeShow, prefixWorkersInPage, waitForStart, withPage }
    from '../support/page-driver.mjs';
import { bytesToText, expect, finish, readShowInPage } from '../support/show-checks.mjs';

const context = checkArguments('check-trouble.mjs fallback[:webkit]|failed-load[:webkit]|oldest:ENGINE',
    (name, argument) => (['fallback', 'failed-load'].includes(name) && [undefined, 'webkit'].includes(argument))
        || (name === 'oldest' && ['chromium', 'firefox'].includes(argument)));
const { expected } = context;

const statusIn = (engine) => engine.evaluate(() => document.getElementById('status').textContent);

// The page's errors: as the driver saw them, or, in WebKit, whose driver sees none,
// as the page's own recorder did.
const errorsIn = async (engine) => engine.errors ?? await engine.evaluate(() => window.pageErrors ?? []);

// Runs `before(arg)` in the pages that `server` serves from now on, before their
// scripts, instead of what ran there before: for WebKit, whose driver cannot.
function runFirstInPages(server, before, arg) {
    server.pageScripts.length = 0;
    server.pageScripts.push(`(${before})(${arg === undefined ? '' : JSON.stringify(arg)});`);
}

// Browsers that each lack one thing (`name`): how the page is made to lack it, before its
// scripts (`before`, run in the page with `arg`; or no JavaScript at all), whether
// the check reads the page's errors itself, and what the page must do.
const lacks = [
    {
        // As the iPhone's Safari: no element may go full screen.
        name: 'full-screen',
        before: () => {
            Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
            delete Element.prototype.requestFullscreen;
        },
        judge: async (engine) => {
            await waitForStart(engine);
            const hidden = await engine.evaluate(() => document.getElementById('full-screen').hidden);
            expect(hidden, 'where no element may go full screen, the page offers no full-screen button');
        },
    },
    {
        // Too old to tell what is in view: the show starts with its tab in front.
        name: 'intersection-observer',
        before: () => {
            delete globalThis.IntersectionObserver;
        },
        judge: async (engine) => {
            await waitForStart(engine).catch(() => {});
            const started = await engine.evaluate(() => show.startedAt > 0);
            expect(started, 'without IntersectionObserver, the show starts all the same, its tab in front');
        },
    },
    {
        name: 'webassembly',
        before: () => {
            delete globalThis.WebAssembly;
        },
        judge: async (engine) => {
            const status = await statusIn(engine);
            expect(status.includes('WebAssembly'), `without WebAssembly, a plain message: ${JSON.stringify(status)}`);
        },
    },
    {
        // Workers that may not block: Atomics.wait throws there, as on a main thread.
        name: 'blocking-worker',
        errorsExpected: true,
        before: prefixWorkersInPage,
        arg: (() => {
            Atomics.wait = () => {
                throw new TypeError('Atomics.wait cannot be called in this context');
            };
        }).toString(),
        judge: async (engine) => {
            await engine.waitUntil(() => document.getElementById('show-control').dataset.action === 'retry', 20000);
            const status = await statusIn(engine);
            const played = await engine.evaluate(() => ({ startedAt: show.startedAt, handOvers: show.handOvers.length }));
            expect(/attendre/.test(status) && !/Atomics|Error/.test(status),
                `where the program's worker may not block, a plain message: ${JSON.stringify(status)}`);
            expect(played.startedAt === 0 && played.handOvers === 0,
                `and nothing of the show runs (${played.handOvers} hand-overs)`);
            expect((await errorsIn(engine)).some((error) => error.includes('Atomics.wait')),
                'the details are in the browser\'s console');
        },
    },
    {
        // Without JavaScript no recorder of the page's errors can run either: none is asked for.
        name: 'javascript',
        errorsExpected: true,
        withoutJavaScript: true,
        judge: async (engine) => {
            const text = await engine.evaluate(() => document.querySelector('main').innerText);
            expect(text.includes('activez JavaScript'), 'without JavaScript, a plain message');
            // What shows before any script has run: the page's text and the terminal's empty frame.
            const frame = await engine.evaluate(() => document.getElementById('terminal').getBoundingClientRect().toJSON());
            expect(text.includes('multivers') && frame.width >= 700 && frame.height >= 400,
                `before its scripts, the page shows its text and the terminal's frame (${frame.width}×${frame.height} px)`);
            // WebKit's driver reports no error of the page, and its recorder cannot run.
            if (engine.errors) expect(engine.errors.length === 0, `no error in the page (${engine.errors.join('; ') || 'none'})`);
        },
    },
];

// In Chromium, each in a browser of its own; in WebKit, those with JavaScript one
// after another in one browser, page after page, and the one without in another,
// where MiniBrowser runs no page's script.
async function checkFallbacks(engineName) {
    if (engineName === 'chromium') {
        for (const { before, arg, withoutJavaScript = false, judge, errorsExpected = false } of lacks) {
            await withPage(context, { errorsExpected }, async (engine) => {
                if (withoutJavaScript) await engine.page.setJavaScriptEnabled(false);
                else await engine.page.evaluateOnNewDocument(before, arg);
                await engine.open();
                await judge(engine);
            });
        }
        return;
    }
    await withPage(context, { engine: engineName, errorsExpected: true }, async (engine, server) => {
        for (const { name, before, arg, judge, errorsExpected = false } of lacks.filter((lack) => !lack.withoutJavaScript)) {
            runFirstInPages(server, before, arg);
            await engine.open(`/?without-${name}`);
            await judge(engine);
            if (!errorsExpected) await expectNoErrorInPage(engine);
        }
    });
    const { judge } = lacks.find((lack) => lack.withoutJavaScript);
    await withPage(context, { engine: engineName, errorsExpected: true, launchArguments: ['--enable-javascript=false'] },
        async (engine) => {
            await engine.open();
            await judge(engine);
        });
}

// `file` withheld, as a host that misses one leaves it: a plain message, then,
// the file back, a second try, which starts the show.
async function expectASecondTry(engine, server, file, path) {
    server.withheld.add(file);
    await engine.open(path);
    await engine.waitUntil(() => document.getElementById('show-control').dataset.action === 'retry', 20000);
    const said = await statusIn(engine);
    const button = await engine.evaluate(() => document.getElementById('show-control').textContent);
    expect(said.includes(file) && !/Error|Aborted|ASSERTIONS|Build with|wasm failed|\bat\b.*:\d/.test(said),
        `without ${file}, the page says so in plain words: ${JSON.stringify(said)}`);
    expect(button === 'Réessayer', `and offers to try again (${JSON.stringify(button)})`);
    expect((await errorsIn(engine)).some((error) => error.includes(file)), 'the details are in the browser\'s console');

    server.withheld.delete(file);
    if (engine.page) await engine.page.click('#show-control');
    else await engine.evaluate(() => document.getElementById('show-control').click());
    await waitForStart(engine);
    const status = await statusIn(engine);
    expect(/commencé/.test(status) && !status.includes(file),
        `once the file is back, trying again starts the show: ${JSON.stringify(status)}`);
    // Main was called: the file came. Its first byte, ten seconds later, is judged in Chromium.
    if (!engine.page) return;
    await engine.waitUntil(() => show.handOvers.length > 0, 30000);
    const record = await engine.evaluate(readShowInPage);
    expect(bytesToText(record.handOvers[0].bytes) === bytesToText(expected.writes[0].bytes),
        'and it plays, from its first byte');
}

// The program's files withheld one at a time: in Chromium, each in a browser of its
// own; in WebKit, one after the other in the same browser.
async function checkFailedLoad(engineName) {
    const files = ['entrevers.js', 'xterm.js'];
    if (engineName === 'chromium') {
        for (const file of files) {
            await withPage(context, { errorsExpected: true }, (engine, server) => expectASecondTry(engine, server, file));
        }
        return;
    }
    await withPage(context, { engine: engineName, errorsExpected: true }, async (engine, server) => {
        for (const file of files) await expectASecondTry(engine, server, file, `/?without-${file}`);
    });
}

// In the page or a worker, before their scripts: removes what the oldest browsers
// that play the show lack (Chrome and Edge 86, Firefox 79, Safari 15.2), with the
// first version of each that has it, from MDN's browser compatibility data; and,
// where the page's address asks for `older-still`, replaceChildren as well. Notes
// in `self.stillThere` what could not be removed.
function removeWhatTheOldestLack() {
    const typedArray = Object.getPrototypeOf(Int8Array.prototype);
    const iterator = Object.getPrototypeOf(Object.getPrototypeOf([][Symbol.iterator]()));
    const gone = [
        // Chrome 92, Firefox 90, Safari 15.4
        [Array.prototype, 'at'], [String.prototype, 'at'], [typedArray, 'at'],
        // Chrome 93, Firefox 92, Safari 15.4; Chrome 97, Firefox 104, Safari 15.4
        [Object, 'hasOwn'], [Array.prototype, 'findLast'], [Array.prototype, 'findLastIndex'],
        [typedArray, 'findLast'], [typedArray, 'findLastIndex'],
        // Chrome 98, Firefox 94, Safari 15.4; Chrome 92, Firefox 95, Safari 15.4
        [self, 'structuredClone'], [self.crypto, 'randomUUID'],
        // Chrome 87, Firefox 125, Safari 14.1; Chrome 90, Firefox 145, Safari 16.4
        [Intl, 'Segmenter'], [Atomics, 'waitAsync'],
        // Chrome 98 to 124, Firefox 88 to 124, Safari 15 to 17.4
        [AbortSignal.prototype, 'throwIfAborted'], [AbortSignal.prototype, 'reason'], [AbortSignal, 'abort'],
        [AbortSignal, 'timeout'], [AbortSignal, 'any'],
        // Chrome 110 and later, Firefox 115 and later, Safari 16 and later
        [Array.prototype, 'toSorted'], [Array.prototype, 'toReversed'], [Array.prototype, 'toSpliced'],
        [Array.prototype, 'with'], [typedArray, 'toSorted'], [typedArray, 'toReversed'], [typedArray, 'with'],
        [String.prototype, 'isWellFormed'], [String.prototype, 'toWellFormed'], [Object, 'groupBy'],
        [Map, 'groupBy'], [Promise, 'withResolvers'], [Array, 'fromAsync'], [ArrayBuffer.prototype, 'transfer'],
        [ArrayBuffer.prototype, 'resize'], [Set.prototype, 'union'], [Set.prototype, 'intersection'],
        [Set.prototype, 'difference'], [Set.prototype, 'isSubsetOf'],
        ...['map', 'filter', 'take', 'drop', 'flatMap', 'reduce', 'toArray', 'forEach', 'some', 'every', 'find']
            .map((name) => [iterator, name]),
        // Chrome 69, Firefox 105, Safari 16.4; and requestIdleCallback, which no Safari has
        [self, 'OffscreenCanvas'], [self, 'requestIdleCallback'], [self, 'cancelIdleCallback'],
    ];
    if (typeof document === 'object') {
        gone.push(
            // Safari 16.4, which has only webkit-prefixed full screen before
            [Element.prototype, 'requestFullscreen'], [Document.prototype, 'exitFullscreen'],
            [Document.prototype, 'fullscreenEnabled'], [Document.prototype, 'fullscreenElement'],
            [ShadowRoot.prototype, 'fullscreenElement'],
            // Chrome 84, Firefox 92 and later, Safari 15.4 and later
            [ResizeObserverEntry.prototype, 'borderBoxSize'], [ResizeObserverEntry.prototype, 'contentBoxSize'],
            [ResizeObserverEntry.prototype, 'devicePixelContentBoxSize'],
            // Chrome 87, Firefox 116
            [TextMetrics.prototype, 'fontBoundingBoxAscent'], [TextMetrics.prototype, 'fontBoundingBoxDescent'],
            // Chrome 73, Firefox 101, Safari 16.4
            [Document.prototype, 'adoptedStyleSheets'], [ShadowRoot.prototype, 'adoptedStyleSheets'],
            [CSSStyleSheet.prototype, 'replace'], [CSSStyleSheet.prototype, 'replaceSync'],
        );
        // Chrome 86, Firefox 78, Safari 14: older than every browser that plays.
        if (new URLSearchParams(location.search).has('older-still')) {
            gone.push([Element.prototype, 'replaceChildren'], [Document.prototype, 'replaceChildren'],
                [DocumentFragment.prototype, 'replaceChildren']);
        }
    }
    // Each name is removed where it is defined: on its owner or up its prototypes.
    self.stillThere = [];
    for (const [owner, name] of gone) {
        let holder = owner;
        while (holder && !Object.prototype.hasOwnProperty.call(holder, name)) holder = Object.getPrototypeOf(holder);
        if (holder) delete holder[name];
        if (name in owner) self.stillThere.push(name);
    }
}

// In the program's worker, after removeWhatTheOldestLack: reports what it could not
// remove, with the message that says main was called.
function reportWhatIsStillThere() {
    const post = self.postMessage.bind(self);
    self.postMessage = (data, transfer) => {
        if (data?.startedAt !== undefined) post({ workerReport: { stillThere: self.stillThere } });
        return post(data, transfer);
    };
}

async function checkTheOldest(engineName) {
    await withPage(context, { engine: engineName }, async (engine) => {
        await engine.page.evaluateOnNewDocument(removeWhatTheOldestLack);
        await engine.page.evaluateOnNewDocument(prefixWorkersInPage,
            `() => { (${removeWhatTheOldestLack})(); (${reportWhatIsStillThere})(); }`);

        // Older still: a plain message, and the page's frame, with nothing played.
        await engine.open('/?older-still');
        await engine.waitUntil(() => document.getElementById('status').textContent !== '', 20000);
        const older = await engine.evaluate(() => ({
            status: document.getElementById('status').textContent,
            stillThere: self.stillThere,
            runs: show.runs,
            handOvers: show.handOvers.length,
        }));
        expect(older.stillThere.length === 0, `older still, every newer API is gone (${older.stillThere.join(', ') || 'none left'})`);
        expect(/ne sait pas jouer/.test(older.status) && /ancien/.test(older.status),
            `in a browser older still, without replaceChildren, a plain message: ${JSON.stringify(older.status)}`);
        expect(older.runs === 0 && older.handOvers === 0, `and nothing of the show runs (${older.handOvers} hand-overs)`);

        // As the oldest that play: the show starts on sight and plays exactly.
        await engine.open();
        const stillThere = await engine.evaluate(() => self.stillThere);
        expect(stillThere.length === 0, `in the page, every API newer than the oldest that play is gone (${stillThere.join(', ') || 'none left'})`);
        const started = await waitForStart(engine).then(() => true, () => false);
        if (!expect(started, 'the show starts on sight, as in today\'s browsers')) return;
        await expectTheWholeShow(engine, expected, 'as the oldest browsers that play it');
        const reports = await engine.evaluate(() => window.workerReports ?? []);
        expect(reports.length === 1 && reports[0].stillThere.length === 0,
            `and in the program's worker too (${JSON.stringify(reports)})`);
    });
}

const engineName = context.argument ?? 'chromium';
if (context.name === 'fallback') await checkFallbacks(engineName);
else if (context.name === 'failed-load') await checkFailedLoad(engineName);
else await checkTheOldest(engineName);
finish();
