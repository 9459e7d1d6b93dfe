// The show on a loop, in real time, where nobody clicks (a shop window, a
// projector, a stream): asked for by its address, it plays run after run, each
// the exact show on its own timeline, each after the last one's final screen has
// stayed for the hold, and each, as the first, only once someone can see it.
//   node check-loop.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is loop:ENGINE, one check that does it all, in
//   chromium  embed.html?loop in a host's frame, beside embed.html without the word,
//             which plays once and offers to play again, as it always has; the host's
//             "slide:stop" in a hold ends the loop, and its "slide:start" plays at once
//   firefox   index.html?loop, opened from disk
//   webkit    index.html?loop, served
// In each: runs 1 and 2 back to back, exact, the second starting its silence
// the hold after the first's end, the final screen staying through the whole hold
// (read every 100 ms till the next run's stage is set) and the show's button
// offering to pause it; the page hidden before run 2 ends, scrolled out of view
// while hidden after its hold, shown well after it, and run 3 starting only once
// it is scrolled back into view; run 3 exact, and no worker left after run 1 or
// run 3 (watched from before the page's scripts); in Firefox and WebKit, run 3's
// hold as run 1's; then, at run 4's start against run 2's, what the page holds (one
// worker, as many listeners on its window and document, as many
// IntersectionObservers watching, as many elements, and in Chromium a heap, once
// collected, no more than a small bound larger). Throughout, the screen's wake
// lock: held from run 1 on, let go while the page is hidden and taken again once
// it is shown, let go at the host's "slide:stop" and taken again at its
// "slide:start"; never asked for without the word. And from the first run to the
// last, the terminal keeps one size, its text and its cells, whatever the status
// line says; in Chromium in frames of 360×300 and 480×270 on a loop too, beside the
// host's two.
// CHECK kiosk:chromium is a screen that nobody sits at, started as docs/web.md says:
// Chromium in kiosk mode (--kiosk, drawn on a display of its own under a window
// manager: headless has no window to fill) on embed.html?loop opened from disk,
// PAGE_FOLDER being the unpacked zip. With no click, run 1 starts once the page has
// loaded, exact, the window filling the screen and the terminal the window, with
// text as large as the screen's size allows; run 2 starts the hold after its end,
// its first hand-overs in time, and the terminal keeps one size throughout.
import { join } from 'node:path';
import { mkdirSync, writeFileSync } from 'node:fs';
import { failAfter } from '../support/browser.mjs';
import { engineNames } from '../support/engines.mjs';
import { stoppedWords, waitingWords } from '../support/expected-show.mjs';
import {
    checkArguments,
    earliness,
    expectStartWithin,
    expectTheFirstHandOvers,
    expectTheRunInTime,
    expectTheWholeShow,
    lateness,
    pause,
    postToFrameInPage,
    recordVisibilityInPage,
    waitForFrame,
    withPage,
} from '../support/page-driver.mjs';
import { embedAllowance, expectTheEmbedFitsAFrameOf } from '../support/layout-bounds.mjs';
import {
    readFitInPage,
    readShowInPage,
    readStageInPage,
    readWordsOverTheScreenInPage,
} from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';
import { expectTheWordsClearOfTheScreen } from '../support/screen-judgments.mjs';
import { expectOneSizeOnceStarted, recordFitsInPage } from '../support/steady-fit.mjs';

const context = checkArguments(
    'check-loop.mjs loop:ENGINE|kiosk:chromium',
    (name, argument) =>
        (name === 'loop' && engineNames.includes(argument)) || (name === 'kiosk' && argument === 'chromium'),
);
const { expected } = context;
// Three runs, two holds, a hidden tab and a host's stop: about 3 min 20 s.
failAfter(360);

// The hold between runs that the page states ("dans dix secondes") and docs/web.md.
const statedHold = 10000;
const holdWords = 'Le spectacle reprendra dans dix secondes.';
// How long the page stays hidden after the hold would have ended: run 3 must wait for it.
const hiddenPastTheHold = 5000;
// How long before run 2's end the page is hidden: what is tested is that it is
// hidden when the hold ends, so well before, however late a busy machine hides it.
const hiddenBeforeTheEnd = 15000;
// When the page is scrolled out of view in the hidden hold after run 2, past its
// end (time enough for a browser that tells a hidden page what is in view to tell
// it, before it is shown), and how long it is then shown out of view: run 3 must
// wait for it to be scrolled back.
const scrolledOutPastTheHold = hiddenPastTheHold / 2;
const shownOutOfView = 4000;
// How much more the page's own JavaScript values (its objects, arrays, closures,
// strings and numbers, not the engine's compiled code, which V8 keeps optimising
// over the first runs) may weigh at run 4's start than at run 2's, once collected.
// Measured once, in Chromium 156 (24 December 2026): 12.5 KiB more as the page is, and 82.6 KiB with each run's record
// left behind (365 hand-overs, each an object, a number and a Uint8Array: 35 KiB a run).
const valuesGrowthBound = 32 * 1024;

// In the page, before its scripts, so that it sees run 1's worker as every
// other's: notes which workers the page makes and which it ends (window.held.workers,
// the live ones), the listeners it adds to its window and document and removes
// (window.held.listeners; those added once, which end themselves, are left out),
// its timers still to come (window.held.timers), and its IntersectionObservers that
// observe and are not disconnected (window.held.observers). The browser's own
// setTimeout is kept as window.held.unwatchedTimeout, for the check's own readings.
function watchWhatThePageHoldsInPage() {
    if (window.held) return;
    const { setTimeout: set, clearTimeout: clear, setInterval: repeat, clearInterval: stopRepeating } = window;
    const held = {
        workers: new Set(),
        ended: new WeakSet(),
        endedCount: 0,
        listeners: new Map(),
        timers: new Set(),
        observers: new Set(),
        unwatchedTimeout: set,
    };
    window.held = held;
    window.setTimeout = (callback, ...rest) => {
        const id = set(
            (...parts) => {
                held.timers.delete(id);
                return typeof callback === 'function' ? callback(...parts) : undefined;
            },
            ...rest,
        );
        held.timers.add(id);
        return id;
    };
    window.setInterval = (...parts) => {
        const id = repeat(...parts);
        held.timers.add(id);
        return id;
    };
    window.clearTimeout = (id) => {
        held.timers.delete(id);
        clear(id);
    };
    window.clearInterval = (id) => {
        held.timers.delete(id);
        stopRepeating(id);
    };
    const PageWorker = window.Worker;
    window.Worker = class WatchedWorker extends PageWorker {
        constructor(...parts) {
            super(...parts);
            held.workers.add(this);
        }
    };
    const terminate = PageWorker.prototype.terminate;
    PageWorker.prototype.terminate = function watchedTerminate() {
        held.workers.delete(this);
        if (!held.ended.has(this)) held.endedCount += 1;
        held.ended.add(this);
        return terminate.call(this);
    };
    const PageObserver = window.IntersectionObserver;
    if (typeof PageObserver === 'function') {
        window.IntersectionObserver = class WatchedIntersectionObserver extends PageObserver {
            observe(target) {
                held.observers.add(this);
                return super.observe(target);
            }

            disconnect() {
                held.observers.delete(this);
                return super.disconnect();
            }
        };
    }
    const key = (target, type, options) =>
        `${target === window ? 'window' : 'document'} ${type} `
        + `${typeof options === 'boolean' ? options : Boolean(options?.capture)}`;
    const { addEventListener, removeEventListener } = EventTarget.prototype;
    EventTarget.prototype.addEventListener = function watchedAdd(type, listener, options) {
        if ((this === window || this === document) && listener && !options?.once) {
            if (!held.listeners.has(listener)) held.listeners.set(listener, new Set());
            held.listeners.get(listener).add(key(this, type, options));
        }
        return addEventListener.call(this, type, listener, options);
    };
    EventTarget.prototype.removeEventListener = function watchedRemove(type, listener, options) {
        if (this === window || this === document) held.listeners.get(listener)?.delete(key(this, type, options));
        return removeEventListener.call(this, type, listener, options);
    };
}

// In the page, before its scripts: notes in window.wakeLocks each request for the
// screen's wake lock, the browser's answer, each release that the page asks for
// ('let go') and each lock released, by the page or the browser, each with its
// moment on the clock that every document shares and the page's visibility then,
// and how many locks are held now and at most. With `standIn`, for a browser that
// refuses every request, a wake lock of the check's own that does as the API says
// browsers do: refused while the page is hidden, released once it is hidden.
function recordWakeLocksInPage(standIn) {
    if (window.wakeLocks) return;
    const record = { notes: [], held: 0, mostHeld: 0, standIn, absent: !standIn && !navigator.wakeLock };
    window.wakeLocks = record;
    if (record.absent) return;
    const note = (what) =>
        record.notes.push({ what, at: performance.timeOrigin + performance.now(), state: document.visibilityState });
    let ask;
    if (standIn) {
        const live = new Set();
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') for (const sentinel of [...live]) sentinel.end();
        });
        ask = () => {
            if (document.visibilityState !== 'visible') {
                return Promise.reject(new DOMException('the page is hidden', 'NotAllowedError'));
            }
            const sentinel = new EventTarget();
            Object.assign(sentinel, { type: 'screen', released: false });
            sentinel.end = () => {
                if (sentinel.released) return;
                sentinel.released = true;
                live.delete(sentinel);
                sentinel.dispatchEvent(new Event('release'));
            };
            sentinel.release = () => Promise.resolve(sentinel.end());
            live.add(sentinel);
            return Promise.resolve(sentinel);
        };
    } else {
        const real = navigator.wakeLock;
        ask = (type) => real.request(type);
    }
    const wakeLock = {
        request(type) {
            note('request');
            return ask(type).then(
                (sentinel) => {
                    note('granted');
                    record.held += 1;
                    record.mostHeld = Math.max(record.mostHeld, record.held);
                    sentinel.addEventListener(
                        'release',
                        () => {
                            note('released');
                            record.held -= 1;
                        },
                        { once: true },
                    );
                    const release = sentinel.release.bind(sentinel);
                    sentinel.release = () => {
                        note('let go');
                        return release();
                    };
                    return sentinel;
                },
                (error) => {
                    note(`refused (${error.name}: ${error.message})`);
                    throw error;
                },
            );
        },
    };
    Object.defineProperty(Navigator.prototype, 'wakeLock', { get: () => wakeLock, configurable: true });
}

// The wake locks' record in `view` once `until(record)` holds, or after 10 s: the
// page asks for a lock and lets it go at once, but the browser answers later.
async function readWakeLocks(view, until) {
    await view
        .waitUntil((source) => new Function(`return (${source});`)()(window.wakeLocks), 10000, until.toString())
        .catch(() => {});
    const record = await view.evaluate(() => window.wakeLocks);
    const count = (what, from = -Infinity) =>
        record.notes.filter((note) => note.what.startsWith(what) && note.at >= from).length;
    const told =
        `${count('request')} asked, ${count('granted')} granted, ${count('refused')} refused, `
        + `${count('let go')} let go by the page, ${count('released')} released; ${record.held} held now`;
    return { ...record, count, told };
}

// Hidden and shown again while run 3 plays: the loop goes on, and the page takes
// the wake lock again once it is seen, with no new run to ask for it.
async function expectTheLockTakenAgainInARun(engine, view) {
    const { noted, before } = await view.evaluate(() => ({
        noted: window.visibility.length,
        before: performance.timeOrigin + performance.now(),
    }));
    const state = (wanted, from) =>
        view
            .waitUntil(
                (at, want) => window.visibility.slice(at).some((note) => note.state === want),
                10000,
                from,
                wanted,
            )
            .then(
                () => true,
                () => false,
            );
    await engine.hide();
    const hid = await state('hidden', noted);
    await engine.reveal();
    const showed = await state('visible', noted + 1);
    const locks = await readWakeLocks(view, (record) => record.held === 1);
    const notes = (await view.evaluate(() => window.visibility)).slice(noted);
    const hiddenAt = notes.find((note) => note.state === 'hidden')?.at ?? NaN;
    const shownAt = notes.find((note) => note.state === 'visible' && note.at >= hiddenAt)?.at ?? NaN;
    const run = await view.evaluate(() => ({ runs: show.runs, ended: show.ended }));
    expect(
        hid && showed && run.runs === 3 && !run.ended,
        `hidden and shown again while run 3 plays (${hid ? '' : 'not '}`
            + `hidden, ${showed ? '' : 'not '}shown again; run ${run.runs}, ${run.ended ? 'over' : 'playing'})`,
    );
    // The browser may let the lock go before it tells the page that it is hidden: since `before`.
    expect(
        locks.notes.some((note) => note.what === 'released' && note.at >= before && note.state === 'hidden')
            && locks.count('granted', shownAt) === 1
            && locks.held === 1,
        `the page, seen again in a run, takes the wake `
            + `lock again by itself (${locks.count('granted', shownAt)} granted since it was shown; ${locks.told})`,
    );
}

// In the page: what it holds now, as watched above, and its elements.
function readHeldInPage() {
    const { held } = window;
    const listeners = [...held.listeners.values()].reduce((sum, keys) => sum + keys.size, 0);
    return {
        workers: held.workers.size,
        ended: held.endedCount,
        listeners,
        timers: held.timers.size,
        observers: held.observers.size,
        elements: document.getElementsByTagName('*').length,
        runs: show.runs,
    };
}

// In the document that scrolls (the host's in Chromium, else the page's): with
// `away`, makes it three windows taller, its scroll bar hidden so that nothing of its
// layout changes, and scrolls to its end; without, scrolls back to its top and
// takes that away. Resolves to the moment just before, on the clock that every
// document shares, and whether the show (its frame, or its terminal) is then out of view.
function scrollInPage(away) {
    const at = performance.timeOrigin + performance.now();
    const { style } = document.documentElement;
    if (away) {
        Object.assign(style, { overflow: 'hidden', paddingBottom: '300vh' });
        scrollTo(0, document.documentElement.scrollHeight);
    } else {
        scrollTo(0, 0);
        style.removeProperty('overflow');
        style.removeProperty('padding-bottom');
    }
    const drawn = (document.getElementById('loop') ?? document.getElementById('terminal')).getBoundingClientRect();
    return { at, outOfView: drawn.bottom <= 0 || drawn.top >= innerHeight };
}

// The kinds of nodes in a V8 heap snapshot that are the page's own JavaScript values.
const valueKinds = new Set([
    'object',
    'closure',
    'array',
    'regexp',
    'number',
    'string',
    'concatenated string',
    'sliced string',
    'bigint',
    'symbol',
]);

// In Chromium, once collected: the JavaScript heap in use, and the bytes of the
// page's own values in a heap snapshot, in bytes; null elsewhere.
async function collectedHeap(engine) {
    if (engine.name !== 'chromium') return null;
    const client = await engine.page.createCDPSession();
    await client.send('HeapProfiler.collectGarbage');
    const { usedSize } = await client.send('Runtime.getHeapUsage');
    const chunks = [];
    client.on('HeapProfiler.addHeapSnapshotChunk', ({ chunk }) => chunks.push(chunk));
    await client.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
    await client.detach();
    const {
        snapshot: { meta },
        nodes,
        strings,
    } = JSON.parse(chunks.join(''));
    const fields = meta.node_fields.length;
    const [type, name, size] = ['type', 'name', 'self_size'].map((field) => meta.node_fields.indexOf(field));
    let values = 0;
    for (let node = 0; node < nodes.length; node += fields) {
        const kind = meta.node_types[0][nodes[node + type]];
        if (valueKinds.has(kind) && !strings[nodes[node + name]].startsWith('system /')) values += nodes[node + size];
    }
    return { used: usedSize, values };
}

// Resolves once run `count` has started (main called), within `milliseconds`.
function waitForRun(view, count, milliseconds) {
    return view
        .waitUntil((runs) => window.show?.runs >= runs && show.startedAt > 0, milliseconds, count)
        .catch((error) => expect(false, `run ${count} starts within ${milliseconds / 1000} s (${error.message})`));
}

// The hold between the end of the run before (`previous`, its record) and `stage`'s
// start, both on the page's clock: the stated hold, and not much more, since no one
// kept it from being seen.
function expectTheHold(previous, stage, where) {
    const hold = stage.startedAt - (previous.startedAt + previous.endedAt);
    expect(
        hold >= statedHold - earliness && hold <= statedHold + lateness,
        `${where}, the next run starts its silence `
            + `${(hold / 1000).toFixed(3)} s after the end of the one before (the stated ${statedHold / 1000} s, and at `
            + `most ${lateness / 1000} s more)`,
    );
}

// In the page, from now on: every `every` ms while a run is over and the next has
// not begun (its stage not yet set), reads the stage with `reader` (readStageInPage's
// source), and keeps in window.holds, for each run so ended, its start and end, the
// first and last readings' moments into its hold, the widest gap between readings
// (the first counted from the end), their count, and each reading that differs from
// the one before ({ at, lines, status, control, running }). Its timer is the
// browser's own, not the page's that window.held counts.
function recordTheHoldsInPage({ reader, every }) {
    if (window.holds) return;
    const read = new Function(`return (${reader});`)();
    const later = window.held.unwatchedTimeout;
    const holds = [];
    window.holds = holds;
    let hold = null;
    let last = '';
    const look = async () => {
        if (show.ended && show.startedAt > 0) {
            if (hold?.startedAt !== show.startedAt) {
                hold = { startedAt: show.startedAt, endedAt: show.endedAt, readings: 0, firstAt: null, lastAt: 0 };
                Object.assign(hold, { widestGap: 0, changes: [] });
                holds.push(hold);
                last = '';
            }
            // Read at one instant, once xterm.js has parsed what it was handed: a stage
            // set meanwhile for the next run reads as another run's, and is left out.
            const stage = await read();
            if (stage.startedAt === hold.startedAt && stage.ended) {
                const at = performance.now() - hold.startedAt - hold.endedAt;
                hold.firstAt ??= at;
                hold.widestGap = Math.max(hold.widestGap, at - hold.lastAt);
                hold.lastAt = at;
                hold.readings += 1;
                const seen = {
                    lines: stage.lines,
                    status: stage.status,
                    control: stage.control,
                    running: stage.running,
                };
                const told = JSON.stringify(seen);
                if (told !== last) hold.changes.push({ at, ...seen });
                last = told;
            }
        }
        later(look, every);
    };
    look();
}

// How often the holds are read, and how far apart two readings may be: a busy
// machine's timer comes late, but not later than a hand-over may.
const holdReadEvery = 100;
const holdReadingsGap = lateness;

// The hold after the run of `record`, as the page's readings of it found it, once
// the next run has begun: from the run's end until the next run's stage was set,
// the final screen stays (its 20 lines, the rest blank) and nothing runs; until
// the stated hold is over, the status says when the next run comes and the show's
// button offers to pause the hold; and it was read all along.
async function expectHeldThroughTheHold(view, record, where) {
    const hold = (await view.evaluate(() => window.holds)).find((each) => each.startedAt === record.startedAt);
    const screenDiffers = (lines) => {
        const row = lines.findIndex((text, index) =>
            index < expected.finalScreen.length
                ? text.trimEnd() !== expected.finalScreen[index].text.trimEnd()
                : text.trim() !== '',
        );
        return row === -1 ? null : `line ${row + 1} reads ${JSON.stringify(lines[row])}`;
    };
    const wrong = (hold?.changes ?? [])
        .map((reading) => {
            const before = reading.at < statedHold - earliness;
            const what =
                screenDiffers(reading.lines)
                ?? (reading.running ? 'a program runs' : null)
                ?? (before && reading.status !== holdWords ? `the status says ${JSON.stringify(reading.status)}` : null)
                ?? (before && reading.control !== 'pause' ? `the button offers ${reading.control ?? 'nothing'}` : null);
            return what && `${(reading.at / 1000).toFixed(2)} s into the hold, ${what}`;
        })
        .find(Boolean);
    const seconds = (milliseconds) => ((milliseconds ?? NaN) / 1000).toFixed(2);
    expect(
        hold !== undefined
            && hold.readings > 0
            && hold.widestGap <= holdReadingsGap
            && hold.lastAt >= statedHold - holdReadingsGap,
        `${where}, the hold is read every ${holdReadEvery} ms from the run's end till the next run's stage is set, `
            + `at most ${holdReadingsGap} ms apart (${hold?.readings ?? 0} readings, from ${seconds(hold?.firstAt)} to `
            + `${seconds(hold?.lastAt)} s into it, at most ${hold?.widestGap.toFixed(0) ?? '-'} ms apart)`,
    );
    expect(
        wrong === undefined,
        `${where}, through the whole hold the final screen stays and nothing runs, and till its `
            + `${statedHold / 1000} s are over the status line says ${JSON.stringify(holdWords)} and the show's button `
            + `offers to pause the hold (${wrong ?? 'every reading'})`,
    );
}

// embed.html without the word, beside the loop: once over, it offers to play
// again, and `statedHold` and 5 s later, no run has started nor is asked for.
async function expectOneRunWithoutTheWord(once) {
    await expectTheWholeShow(once, expected, 'embed.html without the word');
    await once.waitUntil(
        (wait) => performance.now() - (show.startedAt + show.endedAt) > wait,
        60000,
        statedHold + 5000,
    );
    const stage = await once.evaluate(readStageInPage);
    const runs = await once.evaluate(() => show.runs);
    expect(
        runs === 1
            && stage.ended
            && !stage.running
            && stage.control === 'replay'
            && stage.status === 'Le spectacle est terminé.',
        `without the word, ${(stage.at / 1000).toFixed(1)} s after `
            + `its start, one run only, nothing runs, the status says it is over and the show's button offers to play `
            + `it again (${runs} runs, ${JSON.stringify(stage.status)}, ${stage.control ?? 'no button'})`,
    );
}

// In Chromium, frames on a loop beside the host's two, where the line of controls wraps.
const smallFrames = [
    { name: '360x300', width: 360, height: 300 },
    { name: '480x270', width: 480, height: 270 },
];

async function checkLoop(engineName) {
    const chromium = engineName === 'chromium';
    const hostFolder = join(context.artefacts, 'hosts', `loop-${engineName}`);
    mkdirSync(hostFolder, { recursive: true });
    // Before the page's scripts, in this order: the wake locks' record (in WebKit, with
    // its stand-in), the check's own visibility listener and the record of its fits,
    // so that what the page holds is the page's alone, and the watcher of what it
    // holds. WebDriver cannot run a script before the page's: there the server puts
    // them first in the page.
    const webkit = engineName === 'webkit';
    const before = [
        [recordWakeLocksInPage, webkit],
        [recordVisibilityInPage],
        [recordFitsInPage],
        [watchWhatThePageHoldsInPage],
    ];
    const beforeScripts = webkit ? before.map(([script, ...arg]) => `() => (${script})(${arg.map(String)})`) : [];
    await withPage(
        context,
        {
            engine: engineName,
            throttled: true,
            fromDisk: engineName === 'firefox',
            hostFolder: chromium ? hostFolder : null,
            beforeScripts,
        },
        async (engine) => {
            let view = engine;
            let once = null;
            // The views whose terminal keeps one size, each with its name.
            const steady = [];
            if (chromium) {
                const frame = (id, query, { width, height } = { width: 440, height: 300 }) =>
                    `<iframe id="${id}" src="${engine.origin}/embed.html${query}" `
                    + `title="entrevers, le spectacle" width="${width}" height="${height}" `
                    + `allow="fullscreen; screen-wake-lock"></iframe>`;
                // Beside them, in view too (900 px wide), smaller frames on a loop, whose
                // status line wraps: their terminal alone is judged.
                writeFileSync(
                    join(hostFolder, 'window.html'),
                    '<!DOCTYPE html>\n<html lang="en">\n<head>\n'
                        + '<meta charset="utf-8">\n<title>A shop window with the show on a loop</title>\n'
                        + '<link rel="icon" href="data:,">\n<style>body { margin: 0; display: flex; flex-wrap: wrap; } '
                        + 'iframe { border: 0; }</style>\n</head>\n<body>\n'
                        + `${frame('loop', '?loop')}\n${frame('once', '')}\n`
                        + `${smallFrames.map((size) => frame(`loop-${size.name}`, `?loop&${size.name}`, size)).join('\n')}\n`
                        + '</body>\n</html>\n',
                );
                for (const [script, ...arg] of before) await engine.page.evaluateOnNewDocument(script, ...arg);
                await engine.openHost('/window.html');
                view = await waitForFrame(engine, 'embed.html?loop');
                once = await waitForFrame(engine, 'embed.html');
                steady.push([view, 'in the 440×300 frame on a loop'], [once, 'in the 440×300 frame that plays once']);
                for (const size of smallFrames) {
                    steady.push([
                        await waitForFrame(engine, `embed.html?loop&${size.name}`),
                        `in the ${size.name} frame on a loop`,
                    ]);
                }
                // Asked once now, the frame holds already what the driver puts in it to wait there.
                await once.waitUntil(() => window.show?.terminal, 20000);
            } else {
                if (engine.page) {
                    for (const [script, ...arg] of before) await engine.page.evaluateOnNewDocument(script, ...arg);
                }
                await engine.open('/index.html?loop');
                steady.push([view, 'in index.html?loop']);
            }
            const locks0 = await readWakeLocks(view, () => true);
            expect(
                !locks0.absent,
                `the browser has a wake lock for the page to ask for (${locks0.absent ? 'none' : 'one'})`,
            );
            if (locks0.standIn) {
                console.log(
                    "the wake lock is a stand-in of the check's own: WebKitGTK's MiniBrowser refuses every "
                        + 'request ("Permission was denied")',
                );
            }
            await view.evaluate(recordTheHoldsInPage, { reader: readStageInPage.toString(), every: holdReadEvery });

            // Run 1, then the hold.
            await waitForRun(view, 1, 20000);
            const atRun1 = await view.evaluate(readHeldInPage);
            expect(
                atRun1.workers === 1,
                `the watcher, in place before the page's scripts, sees run 1's worker (${atRun1.workers} live)`,
            );
            const run1 = await expectTheWholeShow(view, expected, 'run 1');
            const afterRun1 = await view.evaluate(readHeldInPage);
            await view.waitUntil((words) => document.getElementById('status').textContent === words, 20000, holdWords);
            expectTheWordsClearOfTheScreen(
                await view.evaluate(readWordsOverTheScreenInPage),
                'in the hold after run 1',
            );

            // Run 2, the hold after run 1; and beside it, the frame without the word has played once.
            await waitForRun(view, 2, statedHold + 20000);
            const run2 = await view.evaluate(readStageInPage);
            const atRun2 = { ...(await view.evaluate(readHeldInPage)), heap: await collectedHeap(engine) };
            expectTheHold(await view.evaluate(readShowInPage, true), run2, 'run 1 over');
            await expectHeldThroughTheHold(view, run1, 'after run 1');
            const locksAtRun2 = await readWakeLocks(view, (record) => record.held === 1);
            expect(
                locksAtRun2.count('granted') === 1 && locksAtRun2.held === 1 && locksAtRun2.count('released') === 0,
                `run 2 under way, the page holds the screen's wake lock, taken once and kept through the hold `
                    + `(${locksAtRun2.told})`,
            );
            if (once) {
                await expectOneRunWithoutTheWord(once);
                const onceLocks = await readWakeLocks(once, () => true);
                expect(
                    onceLocks.notes.length === 0,
                    `without the word, the page never asks for the wake lock ` + `(${onceLocks.told})`,
                );
            }

            // Hidden before run 2 ends, scrolled out of view while hidden, after its hold, and
            // shown again well after it but out of view: run 3 waits for sight, till the show
            // is scrolled back into view.
            // (Waited for by asking every 500 ms: WebKit's driver gives up on a script after 30 s.)
            await view.waitUntil(
                (moment) => performance.now() - show.startedAt >= moment,
                expected.totalMillis,
                expected.totalMillis - hiddenBeforeTheEnd,
            );
            const [scrollOutIn, showIn] = await view.evaluate(
                (moments) => moments.map((moment) => moment - (performance.now() - show.startedAt)),
                [scrolledOutPastTheHold, hiddenPastTheHold].map((past) => expected.totalMillis + statedHold + past),
            );
            const planned = Date.now();
            await engine.hide();
            // Nothing asks the hidden page anything meanwhile, but the scroll.
            await pause(planned + scrollOutIn - Date.now());
            const scrolledOut = await engine.evaluate(scrollInPage, true);
            const scrolledOutAt = scrolledOut.at;
            await pause(planned + showIn - Date.now());
            await engine.reveal();
            // Shown, as the page itself is told, before the seconds out of view are counted.
            await view.waitUntil(() => document.visibilityState === 'visible', 20000);
            await pause(shownOutOfView);
            const outOfView = await view.evaluate(() => ({
                runs: show.runs,
                status: document.getElementById('status').textContent,
            }));
            const scrolledIn = await engine.evaluate(scrollInPage, false);
            const scrolledInAt = scrolledIn.at;
            await waitForRun(view, 3, 20000);
            // The first change to hidden, and the first back to visible after it: minimising
            // and restoring a window may send more than one change.
            const changes = (await view.evaluate(() => window.visibility)).slice(1);
            const hiddenAt = changes.findIndex((note) => note.state === 'hidden');
            const hidden = changes[hiddenAt];
            const shown =
                hiddenAt === -1 ? undefined : changes.slice(hiddenAt + 1).find((note) => note.state === 'visible');
            const run2Record = await view.evaluate(readShowInPage, true);
            const run2End = run2Record.startedAt + run2Record.endedAt;
            const run3 = await view.evaluate(readStageInPage);
            const toPageClock = (at) => at - (run3.startedOnSharedClock - run3.startedAt);
            const shownOnPageClock = shown ? toPageClock(shown.at) : NaN;
            const seconds = (milliseconds) => (milliseconds / 1000).toFixed(1);
            expect(
                hidden?.state === 'hidden'
                    && hidden.sinceStart < run2Record.endedAt
                    && shown?.state === 'visible'
                    && shownOnPageClock >= run2End + statedHold + hiddenPastTheHold / 2,
                `the page was hidden before run 2 `
                    + `ended, and shown again well after its hold (hidden at ${seconds(hidden?.sinceStart)} s into `
                    + `run 2, shown ${seconds(shownOnPageClock - run2End)} s after its end)`,
            );
            expect(
                shown?.status === waitingWords,
                `hidden when the hold ended, the page said `
                    + `${JSON.stringify(waitingWords)} until it was seen (${JSON.stringify(shown?.status)})`,
            );
            const scrolledOutPast = toPageClock(scrolledOutAt) - run2End - statedHold;
            expect(
                scrolledOut.outOfView
                    && !scrolledIn.outOfView
                    && scrolledOutPast > 0
                    && toPageClock(scrolledOutAt) < shownOnPageClock
                    && outOfView.runs === 2
                    && outOfView.status === waitingWords,
                `scrolled out of view while hidden, ${seconds(scrolledOutPast)} s after the hold's end, and shown again `
                    + `out of view, the page starts no run and says ${JSON.stringify(waitingWords)} `
                    + `${seconds(scrolledInAt - (shown?.at ?? NaN))} s on, till it is scrolled back into view `
                    + `(${scrolledOut.outOfView ? 'out of' : 'in'} view, then ${scrolledIn.outOfView ? 'out of' : 'in'} `
                    + `view again; ${outOfView.runs} runs, ${JSON.stringify(outOfView.status)})`,
            );
            expectTheRunInTime(view, expected, run2Record, 'run 2, hidden at its end');
            expectStartWithin(
                run3.startedOnSharedClock,
                scrolledInAt,
                `run 3 starts once the page is seen again and its show scrolled back into view (not when it was `
                    + `shown, ${seconds(scrolledInAt - (shown?.at ?? NaN))} s before that, nor at the hold's end, `
                    + `${seconds(toPageClock(scrolledInAt) - run2End - statedHold)} s before)`,
                { since: 'that scroll' },
            );
            // The browser lets the lock go as the page is hidden, maybe before telling the page it is.
            const locksAtRun3 = await readWakeLocks(view, (record) => record.held === 1);
            const releasedHidden = locksAtRun3.notes.some(
                (note) => note.what === 'released' && note.state === 'hidden',
            );
            const askedHidden = locksAtRun3.notes.filter((note) => note.what === 'request' && note.state !== 'visible');
            expect(
                releasedHidden
                    && askedHidden.length === 0
                    && locksAtRun3.count('granted', shown?.at ?? NaN) === 1
                    && locksAtRun3.held === 1,
                `the wake lock is let go while the page is hidden, not asked for then, and `
                    + `taken again once it is shown (${releasedHidden ? 'released' : 'not released'} while hidden, `
                    + `${askedHidden.length} asked while hidden; ${locksAtRun3.count('granted', shown?.at ?? NaN)} granted since `
                    + `it was shown; ${locksAtRun3.told})`,
            );

            if (engineName === 'webkit') {
                skipped(
                    'in WebKit',
                    'the wake lock taken again after the page is hidden and shown while a run plays',
                    'a restored window draws the whole page anew, which has held its hand-overs up to 1.7 s late on '
                        + 'two cores; the unit table judges it',
                );
            } else {
                await expectTheLockTakenAgainInARun(engine, view);
            }

            // Run 3, then what the page holds, against what it held after run 1.
            const run3Record = await expectTheWholeShow(view, expected, 'run 3');
            const afterRun3 = await view.evaluate(readHeldInPage);
            expect(
                afterRun3.workers === 0 && afterRun3.ended === afterRun1.ended + 2 && afterRun1.workers === 0,
                `every run's worker is ended before the next begins: none left after run 1 or run 3, two more ended `
                    + `(${afterRun1.workers} and ${afterRun3.workers} left; ${afterRun1.ended}, then ${afterRun3.ended} ended)`,
            );
            if (!chromium) {
                skipped(
                    `in ${engineName === 'webkit' ? 'WebKit' : 'Firefox'}`,
                    `a host's "slide:stop" in the hold and its "slide:start", a frame without the word beside, and `
                        + 'frames of 360×300 and 480×270 on a loop',
                    "they need a host's page, which this check opens in Chromium; here the page plays alone",
                );
            }
            if (chromium) {
                // The host's "slide:stop" in the hold ends the loop: no run comes; its "slide:start" plays at once.
                const stopPostedAt = await engine.evaluate(postToFrameInPage, { frame: 'loop', message: 'slide:stop' });
                // The hold and 3 s more after run 3's end, on the page's clock, whatever the page did meanwhile.
                const pastTheHold = statedHold + 3000;
                const waited = await view
                    .waitUntil(
                        (moment) => performance.now() >= moment,
                        pastTheHold + 20000,
                        run3Record.startedAt + run3Record.endedAt + pastTheHold,
                    )
                    .then(
                        () => true,
                        () => false,
                    );
                const stopped = {
                    ...(await view.evaluate(readStageInPage)),
                    runs: await view.evaluate(() => show.runs),
                };
                expect(
                    waited
                        && stopped.runs === 3
                        && stopped.startedAt === 0
                        && !stopped.running
                        && stopped.status === stoppedWords
                        && stopped.control === null,
                    `after "slide:stop" in the hold, the hold and 3 s over, no run has started, the stage is as before `
                        + `the show and the status line says ${JSON.stringify(stoppedWords)} (`
                        + `${waited ? '' : `not ${pastTheHold / 1000} s past run 3's end within ${pastTheHold / 1000 + 20} s; `}`
                        + `${stopped.runs} runs, ${stopped.startedAt === 0 ? 'the stage set' : 'a run on the stage'}, `
                        + `${JSON.stringify(stopped.status)})`,
                );
                const locksStopped = await readWakeLocks(view, (record) => record.held === 0);
                expect(
                    locksStopped.held === 0
                        && locksStopped.count('let go', stopPostedAt) === 1
                        && locksStopped.count('request', stopPostedAt) === 0,
                    `after "slide:stop", the page lets the wake `
                        + `lock go, and asks for none through what was the hold (${locksStopped.count('let go', stopPostedAt)} `
                        + `let go and ${locksStopped.count('request', stopPostedAt)} asked since; ${locksStopped.told})`,
                );
                const startPostedAt = await engine.evaluate(postToFrameInPage, {
                    frame: 'loop',
                    message: 'slide:start',
                });
                await waitForRun(view, 4, 20000);
                expectStartWithin(
                    (await view.evaluate(readStageInPage)).startedOnSharedClock,
                    startPostedAt,
                    'after "slide:start", run 4 starts at once',
                    { since: 'it was posted' },
                );
                const locksRestarted = await readWakeLocks(view, (record) => record.held === 1);
                expect(
                    locksRestarted.held === 1 && locksRestarted.count('granted', startPostedAt) === 1,
                    `after `
                        + `"slide:start", the page takes the wake lock again (${locksRestarted.count('granted', startPostedAt)} `
                        + `granted since; ${locksRestarted.told})`,
                );
            } else {
                await waitForRun(view, 4, statedHold + 20000);
                expectTheHold(
                    await view.evaluate(readShowInPage, true),
                    await view.evaluate(readStageInPage),
                    'run 3 over',
                );
                await expectHeldThroughTheHold(view, run3Record, 'after run 3');
            }
            // At run 4's start, after three runs, against run 2's: the run before's record kept, the new one's empty.
            const atRun4 = { ...(await view.evaluate(readHeldInPage)), heap: await collectedHeap(engine) };
            console.log(`at run 2's start: ${JSON.stringify(atRun2)}; at run 4's start: ${JSON.stringify(atRun4)}`);
            expect(
                atRun4.workers === 1 && atRun2.workers === 1,
                `once run 2 and run 4 have started, one worker runs ` + `(${atRun2.workers}, then ${atRun4.workers})`,
            );
            expect(
                atRun4.listeners === atRun2.listeners,
                `no listener left on the window or the document `
                    + `(${atRun2.listeners} at run 2's start, ${atRun4.listeners} at run 4's)`,
            );
            expect(
                atRun4.timers === atRun2.timers,
                `no timer left to come (${atRun2.timers} at run 2's start, ` + `${atRun4.timers} at run 4's)`,
            );
            expect(
                atRun4.observers === atRun2.observers,
                `no IntersectionObserver left watching (${atRun2.observers} `
                    + `at run 2's start, ${atRun4.observers} at run 4's)`,
            );
            expect(
                atRun4.elements === atRun2.elements,
                `no element left behind (${atRun2.elements} at run 2's start, ` + `${atRun4.elements} at run 4's)`,
            );
            const locksAtRun4 = await readWakeLocks(view, (record) => record.held === 1);
            expect(
                locksAtRun4.held === 1 && locksAtRun4.mostHeld === 1,
                `at run 4's start the page holds one wake lock, `
                    + `and never held more than one at once (${locksAtRun4.mostHeld} at most; ${locksAtRun4.told})`,
            );
            if (!chromium) {
                skipped(
                    `in ${engineName === 'webkit' ? 'WebKit' : 'Firefox'}`,
                    "the page's heap at run 4's start against run 2's",
                    'only Chromium gives a heap snapshot to the check',
                );
            }
            if (chromium) {
                const kib = (bytes) => (bytes / 1024).toFixed(1);
                const growth = atRun4.heap.values - atRun2.heap.values;
                expect(
                    growth <= valuesGrowthBound,
                    `the page's own values, once collected, weigh at most `
                        + `${valuesGrowthBound / 1024} KiB more (${kib(atRun2.heap.values)} KiB at run 2's start, `
                        + `${kib(atRun4.heap.values)} KiB at run 4's: ${kib(growth)} KiB; the whole heap in use, its code `
                        + `too, ${kib(atRun2.heap.used)} then ${kib(atRun4.heap.used)} KiB)`,
                );
            }
            // Three runs and their holds, a fourth begun: the text never changed size.
            for (const [steadyView, where] of steady) await expectOneSizeOnceStarted(steadyView, where);
            await engine.shoot(`loop-${engineName}`);
        },
    );
}

// The kiosk's screen, which its window must fill: a 720p display, as a shop window's often is.
const kioskScreen = { width: 1280, height: 720 };

async function checkKiosk() {
    const options = {
        fromDisk: true,
        viewport: null,
        headful: true,
        screen: kioskScreen,
        launchArguments: ['--kiosk'],
    };
    await withPage(context, options, async (engine) => {
        await engine.page.evaluateOnNewDocument(recordFitsInPage);
        await engine.open('embed.html?loop');
        await waitForRun(engine, 1, 20000);
        const loaded = await engine.evaluate(() => ({
            startedAt: show.startedAt,
            loadedAt: performance.getEntriesByType('navigation')[0].loadEventEnd,
            outer: { width: outerWidth, height: outerHeight },
            screen: { width: screen.width, height: screen.height },
        }));
        expectStartWithin(loaded.startedAt, loaded.loadedAt, 'in kiosk mode, run 1 starts with no click', {
            since: 'the page loaded',
            mayPrecede: true,
        });
        expect(
            loaded.screen.width === kioskScreen.width
                && loaded.screen.height === kioskScreen.height
                && loaded.outer.width === kioskScreen.width
                && loaded.outer.height === kioskScreen.height,
            `in kiosk mode, the window fills the ${kioskScreen.width}×${kioskScreen.height} screen, with no `
                + `bar of the browser's (window ${loaded.outer.width}×${loaded.outer.height} on a screen of `
                + `${loaded.screen.width}×${loaded.screen.height})`,
        );
        const run1 = await expectTheWholeShow(engine, expected, 'run 1 in kiosk mode');
        // The whole terminal in the window, which is the screen, and its text as large as that allows.
        expectTheEmbedFitsAFrameOf(await engine.evaluate(readFitInPage), kioskScreen, 'in kiosk mode, run 1 over', {
            allowance: embedAllowance(kioskScreen.width),
        });
        await waitForRun(engine, 2, statedHold + 20000);
        expectTheHold(run1, await engine.evaluate(readStageInPage), 'in kiosk mode, run 1 over');
        await expectTheFirstHandOvers(engine, expected, 'in kiosk mode, run 2');
        await expectOneSizeOnceStarted(engine, 'in kiosk mode, from run 1 to run 2');
        await engine.shoot('kiosk-chromium');
    });
}

if (context.name === 'kiosk') await checkKiosk();
else await checkLoop(context.argument);
finish();
