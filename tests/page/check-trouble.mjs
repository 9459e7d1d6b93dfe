// The page when something is missing: a plain message in French, never a stack
// trace, and a second try once the missing part is back.
//   node check-trouble.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   fallback[:webkit]     without JavaScript, without WebAssembly, and where the program's worker
//                         may not block between two letters: a plain message, and nothing played;
//                         without full screen: no button for it; without IntersectionObserver: the
//                         show all the same. In Chromium, or in WebKit
//   failed-load[:webkit]  the program's files withheld: a plain message, then a second try that
//                         starts the show and plays its first byte
//   oldest:ENGINE         in chromium or firefox, as the oldest browsers that play it (package.json's
//                         plays): every API that MDN's data says one of them lacks removed, in the page
//                         and its workers, the exact show in time; and one older still, without
//                         replaceChildren: a plain message
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { bytesToText } from '../support/expected-show.mjs';
import {
    checkArguments,
    expectNoErrorInPage,
    expectTheWholeShow,
    prefixWorkersInPage,
    waitForStart,
    withPage,
} from '../support/page-driver.mjs';
import { forThePage, removeWhatTheOldestLack, whatTheOldestLack } from '../support/oldest-browsers.mjs';
import { readShowInPage, readWordsInPage } from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';

const context = checkArguments(
    'check-trouble.mjs fallback[:webkit]|failed-load[:webkit]|oldest:ENGINE',
    (name, argument) =>
        (['fallback', 'failed-load'].includes(name) && [undefined, 'webkit'].includes(argument))
        || (name === 'oldest' && ['chromium', 'firefox'].includes(argument)),
);
const { expected } = context;

const statusIn = (engine) => engine.evaluate(() => document.getElementById('status').textContent);

// The page's errors: as the driver saw them, or, in WebKit, whose driver sees none,
// as the page's own recorder did.
const errorsIn = async (engine) => engine.errors ?? (await engine.evaluate(() => window.pageErrors ?? []));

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
            const played = await engine.evaluate(() => ({
                startedAt: show.startedAt,
                handOvers: show.handOvers.length,
            }));
            expect(
                /attendre/.test(status) && !/Atomics|Error/.test(status),
                `where the program's worker may not block, a plain message: ${JSON.stringify(status)}`,
            );
            expect(
                played.startedAt === 0 && played.handOvers === 0,
                `and nothing of the show runs (${played.handOvers} hand-overs)`,
            );
            expect(
                (await errorsIn(engine)).some((error) => error.includes('Atomics.wait')),
                "the details are in the browser's console",
            );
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
            const frame = await engine.evaluate(() =>
                document.getElementById('terminal').getBoundingClientRect().toJSON(),
            );
            expect(
                text.includes('multivers') && frame.width >= 700 && frame.height >= 400,
                `before its scripts, the page shows its text and the terminal's frame (${frame.width}×${frame.height} px)`,
            );
            if (engine.errors)
                expect(engine.errors.length === 0, `no error in the page (${engine.errors.join('; ') || 'none'})`);
            else {
                skipped(
                    'in WebKit',
                    'without JavaScript, no error in the page',
                    "WebKit's driver reports none, and the page's own recorder is a script",
                );
            }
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
        for (const { name, before, arg, judge, errorsExpected = false } of lacks.filter(
            (lack) => !lack.withoutJavaScript,
        )) {
            runFirstInPages(server, before, arg);
            await engine.open(`/?without-${name}`);
            await judge(engine);
            if (!errorsExpected) await expectNoErrorInPage(engine);
        }
    });
    const { judge } = lacks.find((lack) => lack.withoutJavaScript);
    await withPage(
        context,
        { engine: engineName, errorsExpected: true, launchArguments: ['--enable-javascript=false'] },
        async (engine) => {
            await engine.open();
            await judge(engine);
        },
    );
}

// `file` withheld, as a host that misses one leaves it: a plain message, then,
// the file back, a second try, which starts the show.
async function expectASecondTry(engine, server, file, path) {
    server.withheld.add(file);
    await engine.open(path);
    await engine.waitUntil(() => document.getElementById('show-control').dataset.action === 'retry', 20000);
    // As a visitor reads them: the words drawn.
    const { status: said, button } = await engine.evaluate(readWordsInPage);
    expect(
        said.includes(file) && !/Error|Aborted|ASSERTIONS|Build with|wasm failed|\bat\b.*:\d/.test(said),
        `without ${file}, the page says so in plain words: ${JSON.stringify(said)}`,
    );
    expect(button === 'Réessayer', `and offers to try again (${JSON.stringify(button)})`);
    expect(
        (await errorsIn(engine)).some((error) => error.includes(file)),
        "the details are in the browser's console",
    );

    server.withheld.delete(file);
    if (engine.page) await engine.page.click('#show-control');
    else await engine.evaluate(() => document.getElementById('show-control').click());
    await waitForStart(engine);
    const status = await statusIn(engine);
    expect(
        /commencé/.test(status) && !status.includes(file),
        `once the file is back, trying again starts the show: ${JSON.stringify(status)}`,
    );
    // Main was called: the file came. Its first byte comes ten seconds later.
    await engine.waitUntil(() => show.handOvers.length > 0, 30000);
    const record = await engine.evaluate(readShowInPage);
    expect(
        bytesToText(record.handOvers[0].bytes) === bytesToText(expected.writes[0].bytes),
        'and it plays, from its first byte',
    );
}

// The program's files withheld one at a time: in Chromium, each in a browser of its
// own; in WebKit, one after the other in the same browser.
async function checkFailedLoad(engineName) {
    const files = ['entrevers.js', 'xterm.js'];
    if (engineName === 'chromium') {
        for (const file of files) {
            await withPage(context, { errorsExpected: true }, (engine, server) =>
                expectASecondTry(engine, server, file),
            );
        }
        return;
    }
    await withPage(context, { engine: engineName, errorsExpected: true }, async (engine, server) => {
        for (const file of files) await expectASecondTry(engine, server, file, `/?without-${file}`);
    });
}

// In the page, before its scripts, where its address asks for `older-still`: what a
// browser older than every one that plays lacks too, replaceChildren (Chrome 86,
// Firefox 78, Safari 14), which the page tests first.
function removeReplaceChildrenIfOlderStill() {
    if (!new URLSearchParams(location.search).has('older-still')) return;
    for (const owner of [Element.prototype, Document.prototype, DocumentFragment.prototype])
        delete owner.replaceChildren;
    self.oldest.olderStill = ['Element', 'Document', 'DocumentFragment'].filter(
        (name) => 'replaceChildren' in self[name].prototype,
    );
}

// In the program's worker, after removeWhatTheOldestLack: reports what it removed and
// could not, with the message that says main returned, and the plain properties
// that writes to removed setters left by then.
function reportWhatTheOldestLack() {
    const post = self.postMessage.bind(self);
    self.postMessage = (data, transfer) => {
        if (data?.exitStatus !== undefined) {
            const { removed, cannot, stillThere, plainProperties } = self.oldest;
            post({ workerReport: { removed, cannot, stillThere, plainProperties: plainProperties() } });
        }
        return post(data, transfer);
    };
}

// What the page or its worker could not remove, and what MDN's data names that no
// removal can take away, said in the check's output; every name in `artefact`.
function sayWhatCouldNotBeRemoved(lacking, page, worker, artefact) {
    const line = ({ path, lacking: browsers }) => `${path}: ${browsers.join(', ')}`;
    const byWhy = new Map();
    for (const { index, why } of [...page.cannot, ...worker.cannot]) {
        const entry = lacking.remove[index];
        byWhy.set(why, new Set([...(byWhy.get(why) ?? []), `${entry.owner ? `${entry.owner}.` : ''}${entry.name}`]));
    }
    for (const [why, names] of byWhy) {
        console.log(`not removed, ${why} (${names.size}), left to ESLint's compat rules: ${[...names].join(', ')}`);
    }
    const kinds = new Map();
    for (const { why } of lacking.cannot) kinds.set(why, (kinds.get(why) ?? 0) + 1);
    for (const [why, count] of kinds) {
        console.log(`not removable, ${why}: ${count} in MDN's data, left to ESLint's compat rules where they see it`);
    }
    console.log(
        `not removable: CSS, which Stylelint judges (tools/lint stylelint) and docs/web.md's table of CSS features holds`,
    );
    console.log(`kept, as one of them has it in part: ${lacking.partial.length} in MDN's data`);
    writeFileSync(
        artefact,
        [
            `Removed in the page (${page.removed.length}):`,
            ...page.removed.map((index) => line(lacking.remove[index])),
            `Removed in the program's worker (${worker.removed.length}):`,
            ...worker.removed.map((index) => line(lacking.remove[index])),
            'Not removable:',
            ...lacking.cannot.map((entry) => `${line(entry)} (${entry.why})`),
            'Kept, had in part:',
            ...lacking.partial.map(({ path, partly }) => `${path}: ${partly.join(', ')}`),
        ].join('\n') + '\n',
    );
    console.log(`every name, with the browsers that lack it and the first version that has it: ${artefact}`);
}

// As the oldest browsers that play (package.json's plays): before the page's scripts
// and its worker's, every API that MDN's data says one of them lacks is removed where
// this engine has it; and one browser older still. The show must play exactly.
async function checkTheOldest(engineName) {
    const lacking = whatTheOldestLack();
    const list = forThePage(lacking.remove);
    const lackingIn = (index) => lacking.remove[index].path;
    // Where the page uses what one of them lacks, as MDN's data says (docs/web.md).
    const mustGo = [
        'api.structuredClone',
        'api.URL.canParse_static',
        'javascript.builtins.Array.at',
        'api.Element.checkVisibility',
        'api.Element.requestFullscreen',
        'api.ResizeObserverEntry.borderBoxSize',
    ];
    await withPage(context, { engine: engineName }, async (engine) => {
        await engine.page.evaluateOnNewDocument(removeWhatTheOldestLack, list, 'window');
        await engine.page.evaluateOnNewDocument(removeReplaceChildrenIfOlderStill);
        await engine.page.evaluateOnNewDocument(
            prefixWorkersInPage,
            `() => { (${removeWhatTheOldestLack})(${JSON.stringify(list)}, 'worker'); (${reportWhatTheOldestLack})(); }`,
        );

        // Older still: a plain message, and the page's frame, with nothing played.
        await engine.open('/?older-still');
        // A page that fails as it starts says nothing: the check goes on, to tell why.
        await engine.waitUntil(() => document.getElementById('status').textContent !== '', 20000).catch(() => {});
        const older = await engine.evaluate(() => ({
            status: document.getElementById('status').textContent,
            stillThere: [...self.oldest.stillThere, ...self.oldest.olderStill],
            runs: window.show?.runs,
            handOvers: window.show?.handOvers.length,
        }));
        expect(
            older.stillThere.length === 0,
            `older still, every newer API is gone (${older.stillThere.join(', ') || 'none left'})`,
        );
        expect(
            /ne sait pas jouer/.test(older.status) && /ancien/.test(older.status),
            `in a browser older still, without replaceChildren, a plain message: ${JSON.stringify(older.status)}`,
        );
        expect(
            older.runs === 0 && older.handOvers === 0,
            `and nothing of the show runs (${older.handOvers} hand-overs)`,
        );

        // As the oldest that play: the show starts on sight and plays exactly.
        await engine.open();
        const page = await engine.evaluate(() => ({ ...self.oldest, plainProperties: undefined }));
        const removedPaths = new Set(page.removed.map(lackingIn));
        expect(
            page.stillThere.length === 0 && mustGo.every((path) => removedPaths.has(path)),
            `in the page, the ${page.removed.length} APIs that one of the oldest lacks, and this engine has, are gone `
                + `(${page.stillThere.join(', ') || 'none left'}; of those the page might use, `
                + `${mustGo.filter((path) => !removedPaths.has(path)).join(', ') || 'none left'})`,
        );
        const started = await waitForStart(engine).then(
            () => true,
            () => false,
        );
        if (!expect(started, "the show starts on sight, as in today's browsers")) return;
        await expectTheWholeShow(engine, expected, 'as the oldest browsers that play it');
        const written = await engine.evaluate(() => self.oldest.plainProperties());
        expect(
            written.length === 0,
            `the page set no property that they lack, as a plain one where a setter was `
                + `(${written.map(lackingIn).join(', ') || 'none'})`,
        );
        const reports = await engine.evaluate(() => window.workerReports ?? []);
        const worker = reports[0] ?? { removed: [], cannot: [], stillThere: ['no report'], plainProperties: [] };
        expect(
            reports.length === 1
                && worker.removed.length > 0
                && worker.stillThere.length === 0
                && worker.plainProperties.length === 0,
            `and in the program's worker too: ${worker.removed.length} removed (${worker.stillThere.join(', ') || 'none left'}; `
                + `set as plain properties: ${worker.plainProperties.map(lackingIn).join(', ') || 'none'}; ${reports.length} reports)`,
        );
        sayWhatCouldNotBeRemoved(lacking, page, worker, join(context.artefacts, 'oldest-browsers.txt'));
    });
}

const engineName = context.argument ?? 'chromium';
if (context.name === 'fallback') await checkFallbacks(engineName);
else if (context.name === 'failed-load') await checkFailedLoad(engineName);
else await checkTheOldest(engineName);
finish();
