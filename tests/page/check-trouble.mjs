// The page when something is missing, in Chromium: a plain message in French,
// never a stack trace, and a second try once the missing part is back.
//   node check-trouble.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   fallback      without JavaScript, without WebAssembly, and where the program's worker may not
//                 block between two letters: a plain message, and nothing played; without full
//                 screen: no button for it; without IntersectionObserver: the show all the same
//   failed-load   the program's files withheld: a plain message, then a working second try
import { checkArguments, prefixWorkersInPage, waitForStart, withPage } from '../support/page-driver.mjs';
import { bytesToText, expect, finish, readShowInPage } from '../support/show-checks.mjs';

const context = checkArguments('check-trouble.mjs fallback|failed-load',
    (name, argument) => ['fallback', 'failed-load'].includes(name) && argument === undefined);
const { expected } = context;

const statusIn = (engine) => engine.evaluate(() => document.getElementById('status').textContent);

// Browsers that each lack one thing: how the page is made to lack it, before its
// scripts, whether the check reads the page's errors itself, and what the page must do.
const lacks = [
    {
        // As the iPhone's Safari: no element may go full screen.
        prepare: (page) => page.evaluateOnNewDocument(() => {
            Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
            delete Element.prototype.requestFullscreen;
        }),
        judge: async (engine) => {
            await waitForStart(engine);
            const hidden = await engine.evaluate(() => document.getElementById('full-screen').hidden);
            expect(hidden, 'where no element may go full screen, the page offers no full-screen button');
        },
    },
    {
        // Too old to tell what is in view: the show starts with its tab in front.
        prepare: (page) => page.evaluateOnNewDocument(() => {
            delete globalThis.IntersectionObserver;
        }),
        judge: async (engine) => {
            await waitForStart(engine).catch(() => {});
            const started = await engine.evaluate(() => show.startedAt > 0);
            expect(started, 'without IntersectionObserver, the show starts all the same, its tab in front');
        },
    },
    {
        prepare: (page) => page.evaluateOnNewDocument(() => {
            delete globalThis.WebAssembly;
        }),
        judge: async (engine) => {
            const status = await statusIn(engine);
            expect(status.includes('WebAssembly'), `without WebAssembly, a plain message: ${JSON.stringify(status)}`);
        },
    },
    {
        // Workers that may not block: Atomics.wait throws there, as on a main thread.
        errorsExpected: true,
        prepare: (page) => page.evaluateOnNewDocument(prefixWorkersInPage, (() => {
            Atomics.wait = () => {
                throw new TypeError('Atomics.wait cannot be called in this context');
            };
        }).toString()),
        judge: async (engine) => {
            await engine.waitUntil(() => !document.getElementById('replay').hidden, 20000);
            const status = await statusIn(engine);
            const played = await engine.evaluate(() => ({ startedAt: show.startedAt, handOvers: show.handOvers.length }));
            expect(/attendre/.test(status) && !/Atomics|Error/.test(status),
                `where the program's worker may not block, a plain message: ${JSON.stringify(status)}`);
            expect(played.startedAt === 0 && played.handOvers === 0,
                `and nothing of the show runs (${played.handOvers} hand-overs)`);
            expect(engine.errors.some((error) => error.includes('Atomics.wait')), 'the details are in the browser\'s console');
        },
    },
    {
        // Without JavaScript no recorder of the page's errors can run either: none is asked for.
        errorsExpected: true,
        prepare: (page) => page.setJavaScriptEnabled(false),
        judge: async (engine) => {
            const text = await engine.page.$eval('main', (element) => element.innerText);
            expect(text.includes('activez JavaScript'), 'without JavaScript, a plain message');
            // What shows before any script has run: the page's text and the terminal's empty frame.
            const frame = await engine.page.$eval('#terminal', (element) => element.getBoundingClientRect().toJSON());
            expect(text.includes('multivers') && frame.width >= 700 && frame.height >= 400,
                `before its scripts, the page shows its text and the terminal's frame (${frame.width}×${frame.height} px)`);
            expect(engine.errors.length === 0, `no error in the page (${engine.errors.join('; ') || 'none'})`);
        },
    },
];

async function checkFallbacks() {
    for (const { prepare, judge, errorsExpected = false } of lacks) {
        await withPage(context, { errorsExpected }, async (engine) => {
            await prepare(engine.page);
            await engine.open();
            await judge(engine);
        });
    }
}

// The program's files withheld one at a time, as a host that misses one leaves them.
async function checkFailedLoad() {
    for (const file of ['entrevers.js', 'xterm.js']) {
        await withPage(context, { errorsExpected: true }, async (engine, server) => {
            server.withheld.add(file);
            await engine.open();
            await engine.waitUntil(() => !document.getElementById('replay').hidden, 20000);
            const said = await statusIn(engine);
            const button = await engine.evaluate(() => document.getElementById('replay').textContent);
            expect(said.includes(file) && !/Error|Aborted|ASSERTIONS|Build with|wasm failed|\bat\b.*:\d/.test(said),
                `without ${file}, the page says so in plain words: ${JSON.stringify(said)}`);
            expect(button === 'Réessayer', `and offers to try again (${JSON.stringify(button)})`);
            expect(engine.errors.some((error) => error.includes(file)), 'the details are in the browser\'s console');

            server.withheld.delete(file);
            await engine.page.click('#replay');
            await waitForStart(engine);
            const status = await statusIn(engine);
            expect(/commencé/.test(status) && !status.includes(file),
                `once the file is back, trying again starts the show: ${JSON.stringify(status)}`);
            await engine.waitUntil(() => show.handOvers.length > 0, 30000);
            const record = await engine.evaluate(readShowInPage);
            expect(bytesToText(record.handOvers[0].bytes) === bytesToText(expected.writes[0].bytes),
                'and it plays, from its first byte');
        });
    }
}

if (context.name === 'fallback') await checkFallbacks();
else await checkFailedLoad();
finish();
