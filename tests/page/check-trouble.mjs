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
//                         and its workers, the exact show in time, then played again; one older still,
//                         without replaceChildren: a plain message; and, as they are, every other path a
//                         visitor or a host can take: a file that does not arrive and the second try, a
//                         loop paused in its silence, its typing, on a dot and in its bar, its hold paused
//                         and the next run, full screen in and out (as those of them that have it), and
//                         a host's "slide:stop" and "slide:start"
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { barFrameWrites, bytesToText, expectedLinesAfter, stoppedWords } from '../support/expected-show.mjs';
import {
    checkArguments,
    earliness,
    expectNoErrorInPage,
    expectTheFirstHandOvers,
    expectTheWholeShow,
    lateness,
    pause,
    postToFrameInPage,
    prefixWorkersInPage,
    untilInPage,
    waitForEnd,
    waitForFrame,
    waitForStart,
    withPage,
    writeHostPage,
} from '../support/page-driver.mjs';
import { forThePage, removeWhatTheOldestLack, supportAt, whatTheOldestLack } from '../support/oldest-browsers.mjs';
import { compatData, oldestBrowsers } from '../../tools/browsers.mjs';
import { readScreenInPage, readShowInPage, readWordsInPage } from '../support/page-readers.mjs';
import { expectFinalScreen } from '../support/screen-judgments.mjs';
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
    // A wait that runs out says what the page said then, and how long it took to load: the next
    // failure tells where the time went.
    const openedAt = Date.now();
    const offered = await engine
        .waitUntil(() => document.getElementById('show-control').dataset.action === 'retry', 20000)
        .then(
            () => true,
            () => false,
        );
    // As a visitor reads them: the words drawn.
    const { status: said, button } = await engine.evaluate(readWordsInPage);
    if (
        !expect(
            offered,
            `without ${file}, the page offers a second try within 20 s (after ${Date.now() - openedAt} ms it says `
                + `${JSON.stringify(said)}; loaded in ${await engine.evaluate(
                    () => performance.getEntriesByType('navigation')[0]?.loadEventEnd,
                )} ms)`,
        )
    )
        return;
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
    const pressedAt = Date.now();
    const began = await waitForStart(engine).then(
        () => true,
        () => false,
    );
    const status = await statusIn(engine);
    if (
        !expect(
            began,
            `pressed, the show starts within 20 s (after ${Date.now() - pressedAt} ms: ${JSON.stringify(status)})`,
        )
    )
        return;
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

// What the show's button and status line say (web/page.js's words, as a visitor reads them).
const words = {
    pause: 'Mettre en pause',
    resume: 'Reprendre',
    replay: 'Rejouer le spectacle',
    started: "Le spectacle a commencé : dix secondes de silence d'abord.",
    paused: 'Le spectacle est en pause.',
    resumed: 'Le spectacle reprend.',
    ended: 'Le spectacle est terminé.',
    held: 'Le spectacle reprendra dans dix secondes.',
};
// How long each of the visitor's pauses lasts on the other paths; the hold between
// runs that the status line states ("dans dix secondes").
const pausedFor = 1000;
const statedHold = 10000;

// In a page or frame, after its scripts: notes in window.wordsSeen what its show's
// button (null where hidden) and status line say, at each change of either, with
// the moment on the clock that every document shares.
function recordWordsInPage() {
    const button = document.getElementById('show-control');
    const status = document.getElementById('status');
    const note = () => ({
        at: performance.timeOrigin + performance.now(),
        button: button.hidden ? null : button.textContent,
        status: status.textContent,
    });
    window.wordsSeen = [note()];
    const observer = new MutationObserver(() => {
        const now = note();
        const last = window.wordsSeen[window.wordsSeen.length - 1];
        if (now.button !== last.button || now.status !== last.status) window.wordsSeen.push(now);
    });
    for (const element of [button, status])
        observer.observe(element, { attributes: true, childList: true, characterData: true, subtree: true });
}

// In a page or frame: the terminal's rows as drawn (xterm.js's DOM rows, trailing
// blanks left out), once it has parsed all that came and drawn twice since, with
// how many hand-overs had come; read again if another came meanwhile.
function readRowsInPage() {
    const read = () => {
        const count = show.handOvers.length;
        return new Promise((parsed) => show.terminal.write('', parsed))
            .then(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))))
            .then(() =>
                show.handOvers.length === count
                    ? {
                          handOvers: count,
                          rows: [...document.querySelectorAll('#terminal .xterm-rows > div')].map((row) =>
                              row.textContent.replace(/\u00a0/g, ' ').trimEnd(),
                          ),
                      }
                    : read(),
            );
    };
    return read();
}

// Whether `rows` (readRowsInPage's) show what the show's first `count` writes draw, and nothing more.
const rowsShowWrites = (rows, count) => {
    const lines = expectedLinesAfter(expected, count);
    return rows.length >= lines.length && rows.every((row, index) => row === (lines[index] ?? ''));
};

// Presses the show's button in `view` from the pointer, and resolves to the first
// words seen since that offer `button` (within 10 s), or null.
async function pressFor(view, button) {
    const since = await view.evaluate(() => window.wordsSeen.length);
    await view.click('#show-control');
    await view
        .waitUntil(
            (from, wanted) => window.wordsSeen.slice(from).some((seen) => seen.button === wanted),
            10000,
            since,
            button,
        )
        .catch(() => {});
    return view.evaluate(
        ({ from, wanted }) => window.wordsSeen.slice(from).find((seen) => seen.button === wanted) ?? null,
        { from: since, wanted: button },
    );
}

// A visitor's pause of `view`'s run once `moment` (untilInPage's) has come, for
// `pausedFor`, then its resume: the button's words and the status line at each
// press, nothing drawn meanwhile, and, once the next hand-over has come, the rows
// that the show's writes so far draw. Resolves to whether the run went on.
async function pauseAndResume(view, moment, where) {
    await view.evaluate(untilInPage, moment);
    const paused = await pressFor(view, words.resume);
    const before = await view.evaluate(readRowsInPage);
    expect(
        paused?.status === words.paused,
        `${where}, the button pauses the run: it offers "${words.resume}", and the status line says `
            + `${JSON.stringify(paused?.status ?? 'nothing')}`,
    );
    await pause(pausedFor);
    const during = await view.evaluate(readRowsInPage);
    expect(
        during.handOvers === before.handOvers && JSON.stringify(during.rows) === JSON.stringify(before.rows),
        `${where}, paused, nothing comes and the rows stay as they were (${before.handOvers} hand-overs, then `
            + `${during.handOvers})`,
    );
    const resumed = await pressFor(view, words.pause);
    expect(
        resumed?.status === words.resumed,
        `${where}, the button resumes it: it offers "${words.pause}" again, and the status line says `
            + `${JSON.stringify(resumed?.status ?? 'nothing')}`,
    );
    const next = await view
        .waitUntil((count) => show.handOvers.length > count, 20000, during.handOvers)
        .then(() => view.evaluate(readRowsInPage))
        .catch(() => during);
    return expect(
        next.handOvers > during.handOvers && rowsShowWrites(next.rows, next.handOvers),
        `${where}, resumed, the show goes on from where it was: its next write comes, and the rows show the `
            + `first ${next.handOvers} writes`,
    );
}

// In a frame on a loop (`view`), as a visitor: its run paused and resumed in its
// silence, its typing, on a dot and in its bar, then played to its final screen;
// its hold, paused and resumed; and the next run, a whole hold after the resume.
async function pauseTheLoop(view) {
    const firstDot = expected.writes.findIndex((write) => bytesToText(write.bytes).endsWith('.'));
    const barRank = expected.writes.indexOf(barFrameWrites(expected)[40]);
    const moments = [
        ['in its silence', { moment: 3000 }],
        ['while it types', { handOvers: 5 }],
        ['on a dot', { handOvers: firstDot + 1 }],
        ['in its bar', { handOvers: barRank + 1 }],
    ];
    for (const [where, moment] of moments) {
        // A run that did not go on brings no later moment.
        if (!(await pauseAndResume(view, moment, `on a loop, ${where}`))) return;
    }
    await waitForEnd(view, expected);
    expectFinalScreen(expected, await view.evaluate(readScreenInPage));
    await view
        .waitUntil((wanted) => document.getElementById('status').textContent === wanted, 5000, words.held)
        .catch(() => {});
    const holding = await view.evaluate(() => window.wordsSeen[window.wordsSeen.length - 1]);
    expect(
        holding.button === words.pause && holding.status === words.held,
        `at the run's end the hold begins: the status line says ${JSON.stringify(holding.status)}, the button `
            + `offers ${JSON.stringify(holding.button)}`,
    );
    await pause(2000);
    const heldPaused = await pressFor(view, words.resume);
    expect(
        heldPaused?.status === words.paused,
        `the hold, 2 s in, paused from the button: the status line says ${JSON.stringify(heldPaused?.status ?? 'nothing')}`,
    );
    await pause(pausedFor);
    const resumed = await pressFor(view, words.pause);
    expect(
        resumed?.status === words.held
            && rowsShowWrites((await view.evaluate(readRowsInPage)).rows, expected.writes.length),
        `resumed, the hold starts again (${JSON.stringify(resumed?.status ?? 'nothing')}), the final screen still drawn`,
    );
    const from = await view.evaluate(() => window.wordsSeen.length);
    const startedIn = ({ since, wanted }) =>
        window.wordsSeen.slice(since).find((seen) => seen.status === wanted) ?? null;
    const when = { since: from, wanted: words.started };
    await view.waitUntil(startedIn, statedHold + lateness + 20000, when).catch(() => {});
    const next = await view.evaluate(startedIn, when);
    const after = next && resumed ? next.at - resumed.at : NaN;
    const rows = await view.evaluate(readRowsInPage);
    expect(
        after >= statedHold - earliness && after <= statedHold + lateness && rows.rows.every((row) => row === ''),
        `and the next run begins ${(after / 1000).toFixed(2)} s after the resume (${statedHold / 1000} to `
            + `${(statedHold + lateness) / 1000} s), on an empty terminal (${rows.handOvers} hand-overs)`,
    );
}

// In a frame of embed.html where the oldest that have full screen are made (`view`), in
// its silence: the full-screen button puts the stage in full screen and brings it back,
// its words changed each time, the rows as they were.
async function enterAndLeaveFullScreen(view) {
    await view.waitUntil(() => !document.getElementById('full-screen').hidden, 10000).catch(() => {});
    const before = await view.evaluate(readRowsInPage);
    for (const [entering, button] of [
        [true, 'Quitter le plein écran'],
        [false, 'Plein écran'],
    ]) {
        const offered = await view.evaluate(() => !document.getElementById('full-screen').hidden);
        if (!expect(offered, `the frame offers its full-screen button`)) return;
        await view.click('#full-screen');
        const done = await view
            .waitUntil(
                (into, wanted) =>
                    (document.fullscreenElement?.id === 'stage') === into
                    && document.getElementById('full-screen').textContent === wanted,
                10000,
                entering,
                button,
            )
            .then(
                () => true,
                () => false,
            );
        const rows = await view.evaluate(readRowsInPage);
        expect(
            done && rows.handOvers === before.handOvers && JSON.stringify(rows.rows) === JSON.stringify(before.rows),
            `the full-screen button ${entering ? 'puts the stage in full screen' : 'leaves full screen'}, and then says `
                + `"${button}", the rows as they were (${done ? 'done' : 'not done'})`,
        );
    }
}

// In a frame of embed.html (`view`) whose host is `engine`'s page, while it types: the
// host's "slide:stop" sets the stage back, with no button and the words that only
// the host starts it again, and nothing comes; its "slide:start" plays the show anew.
async function stopAndStartFromTheHost(engine, view) {
    await view.evaluate(untilInPage, { handOvers: 8 });
    const since = await view.evaluate(() => window.wordsSeen.length);
    await engine.evaluate(postToFrameInPage, { frame: 'once', message: 'slide:stop' });
    await view
        .waitUntil((from) => window.wordsSeen.length > from && show.handOvers.length === 0, 10000, since)
        .catch(() => {});
    await pause(pausedFor);
    const stopped = await view.evaluate(() => window.wordsSeen[window.wordsSeen.length - 1]);
    const stage = await view.evaluate(readRowsInPage);
    expect(
        stopped.button === null
            && stopped.status === stoppedWords
            && stage.handOvers === 0
            && stage.rows.every((row) => row === ''),
        `the host's "slide:stop" while it types sets the stage back: no button, the status line says `
            + `${JSON.stringify(stopped.status)}, and the terminal is empty (${stage.handOvers} hand-overs)`,
    );
    const startedFrom = await view.evaluate(() => window.wordsSeen.length);
    await engine.evaluate(postToFrameInPage, { frame: 'once', message: 'slide:start' });
    await view
        .waitUntil(
            (from, wanted) => window.wordsSeen.slice(from).some((seen) => seen.status === wanted),
            10000,
            startedFrom,
            words.started,
        )
        .catch(() => {});
    const started = await view.evaluate(() => window.wordsSeen[window.wordsSeen.length - 1]);
    expect(
        started.button === words.pause && started.status === words.started,
        `its "slide:start" plays the show again: the status line says ${JSON.stringify(started.status)}, the button `
            + `offers ${JSON.stringify(started.button)}`,
    );
    await expectTheFirstHandOvers(view, expected, 'after the host\'s "slide:start"');
    const rows = await view.evaluate(readRowsInPage);
    expect(rowsShowWrites(rows.rows, rows.handOvers), `and the rows show the first ${rows.handOvers} writes`);
}

// In `engine`'s pages, before their scripts, as the oldest that play: what one of
// them lacks removed in every document (`list`), but where a document's address
// asks for `oldest-with-full-screen`, there only what one of those that have full
// screen lacks (`fullScreenList`); in every worker, `list`, with its report.
async function makeTheOldest(engine, { list, fullScreenList }) {
    await engine.page.evaluateOnNewDocument(
        `(${removeWhatTheOldestLack})(new URLSearchParams(location.search).has('oldest-with-full-screen') `
            + `? ${JSON.stringify(fullScreenList)} : ${JSON.stringify(list)}, 'window');`,
    );
    await engine.page.evaluateOnNewDocument(removeReplaceChildrenIfOlderStill);
    await engine.page.evaluateOnNewDocument(
        prefixWorkersInPage,
        `() => { (${removeWhatTheOldestLack})(${JSON.stringify(list)}, 'worker'); (${reportWhatTheOldestLack})(); }`,
    );
}

// In a view (page or frame): whether every name removed there is still gone, and
// none set since as a plain property.
async function expectStillGone(view, where) {
    const { removed, stillThere, written } = await view.evaluate(() => ({
        removed: self.oldest.removed.length,
        stillThere: self.oldest.stillThere,
        written: self.oldest.plainProperties(),
    }));
    expect(
        removed > 0 && stillThere.length === 0 && written.length === 0,
        `${where}, ${removed} APIs removed, none left (${stillThere.join(', ') || 'none'}), and none set since `
            + `as a plain property (${written.length})`,
    );
}

// As the oldest: a file that does not arrive, and the second try; the console
// holds what the failed load says, and nothing else.
async function checkTheOldestSecondTry(engineName, lists) {
    await withPage(context, { engine: engineName, errorsExpected: true }, async (engine, server) => {
        await makeTheOldest(engine, lists);
        await expectASecondTry(engine, server, 'xterm.js');
        await expectStillGone(engine, 'after the second try');
        const errors = [...engine.errors, ...(await engine.evaluate(() => window.pageErrors))];
        const others = errors.filter(
            (error) => !error.includes('xterm.js') && !/^Failed to load resource: .* 404/.test(error),
        );
        expect(others.length === 0, `and no other error in the page than the file's (${others.join('; ') || 'none'})`);
    });
}

// As the oldest, in a host's page: a frame of embed.html?loop, paused at each kind
// of moment and in its hold, and one of embed.html where full screen is made as
// those of them that have it, put in full screen and back, then stopped and
// started by its host.
async function checkTheOldestFrames(engineName, lists) {
    const hostFolder = join(context.artefacts, 'hosts', `oldest-${engineName}`);
    mkdirSync(hostFolder, { recursive: true });
    await withPage(
        context,
        { engine: engineName, hostFolder, viewport: { width: 1200, height: 800 } },
        async (engine) => {
            await makeTheOldest(engine, lists);
            const frame = (id, query, width, height) =>
                `<iframe id="${id}" src="${engine.origin}/embed.html${query}" title="entrevers, le spectacle" `
                + `width="${width}" height="${height}" allow="fullscreen"></iframe>`;
            await engine.openHost(
                writeHostPage(hostFolder, 'frames.html', {
                    title: 'The show in two frames',
                    head: '<style>body { margin: 0; display: flex; } iframe { border: 0; }</style>\n',
                    body: `${frame('once', '?oldest-with-full-screen', 700, 450)}\n${frame('loop', '?loop', 440, 300)}`,
                }),
            );
            const once = await waitForFrame(engine, 'embed.html?oldest-with-full-screen');
            const loop = await waitForFrame(engine, 'embed.html?loop');
            for (const view of [once, loop]) {
                await waitForStart(view);
                await view.evaluate(recordWordsInPage);
            }
            if (engineName === 'chromium') await enterAndLeaveFullScreen(once);
            else skipped(`in ${engineName}`, 'full screen in and out', 'it refuses full screen headless');
            await Promise.all([pauseTheLoop(loop), stopAndStartFromTheHost(engine, once)]);
            await expectStillGone(once, 'in the frame made as the oldest that have full screen');
            await expectStillGone(loop, 'in the frame on a loop');
        },
    );
}

// As the oldest browsers that play (package.json's plays): before the page's scripts
// and its worker's, every API that MDN's data says one of them lacks is removed where
// this engine has it; and one browser older still. The show must play exactly.
async function checkTheOldest(engineName) {
    const lacking = whatTheOldestLack();
    const list = forThePage(lacking.remove);
    // Full screen, as the oldest that play and have it (MDN's data): what one of those lacks.
    const oldest = oldestBrowsers();
    const fullScreenCompat = compatData().api.Element.requestFullscreen.__compat;
    const withFullScreen = Object.fromEntries(
        Object.entries(oldest).filter(
            ([browser, version]) => supportAt(fullScreenCompat.support[browser], version) === 'yes',
        ),
    );
    console.log(`full screen as the oldest that have it: ${JSON.stringify(withFullScreen)}`);
    const lists = { list, fullScreenList: forThePage(whatTheOldestLack(withFullScreen).remove) };
    await Promise.all([
        checkTheOldestShow(engineName, lacking, lists),
        (engineName === 'chromium'
            ? checkTheOldestSecondTry(engineName, lists)
            : Promise.resolve(
                  skipped(
                      `in ${engineName}`,
                      'a file that does not arrive, and its second try',
                      "its driver gives the console's errors without their words (JSHandle@error)",
                  ),
              )
        ).then(() => checkTheOldestFrames(engineName, lists)),
    ]);
}

// As the oldest: one older still, then the exact show, and once over, played again.
async function checkTheOldestShow(engineName, lacking, lists) {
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
        await makeTheOldest(engine, lists);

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

        // Over, it offers to play again; pressed, the show starts anew.
        await engine.evaluate(recordWordsInPage);
        const over = await engine.evaluate(() => window.wordsSeen[0]);
        expect(
            over.button === words.replay && over.status === words.ended,
            `once over, the status line says ${JSON.stringify(over.status)} and the button offers `
                + `${JSON.stringify(over.button)}`,
        );
        const again = await pressFor(engine, words.pause);
        await engine
            .waitUntil((wanted) => document.getElementById('status').textContent === wanted, 10000, words.started)
            .catch(() => {});
        const status = await engine.evaluate(() => document.getElementById('status').textContent);
        expect(
            again !== null && status === words.started,
            `pressed, the show starts again: the button offers ${JSON.stringify(again?.button ?? 'nothing new')}, `
                + `the status line says ${JSON.stringify(status)}`,
        );
        await expectTheFirstHandOvers(engine, expected, 'played again');
        const rows = await engine.evaluate(readRowsInPage);
        expect(rowsShowWrites(rows.rows, rows.handOvers), `and the rows show the first ${rows.handOvers} writes`);
        await expectStillGone(engine, 'played again');
    });
}

const engineName = context.argument ?? 'chromium';
if (context.name === 'fallback') await checkFallbacks(engineName);
else if (context.name === 'failed-load') await checkFailedLoad(engineName);
else await checkTheOldest(engineName);
finish();
