// Drives the show's page for every check of it, in any engine: its arguments,
// a server for its folder (or the folder opened from disk), the engine, the
// waits (all inside the page), and what every check ends on: nothing fetched
// from another origin and no error in the page.
//   node CHECK_SCRIPT CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { fail, failAfter } from './browser.mjs';
import { openEngine } from './engines.mjs';
import { bytesToText, loadExpected } from './expected-show.mjs';
import { readForeignResourcesInPage, readScreenInPage, readShowInPage } from './page-readers.mjs';
import { expect } from './report.mjs';
import { expectFinalScreen } from './screen-judgments.mjs';
import { serveFolder } from './serve.mjs';
import { expectHandOvers, gapErrors } from './timing-judgments.mjs';
import { placeView } from './webkit.mjs';

// How late a real run may be on a busy machine (with the whole suite on two
// cores, the latest hand-over came 0.28 s late), and how early a hand-over may
// seem on a clock that the browser coarsens (0.1 ms in Chromium, 1 ms elsewhere).
export const lateness = 1500;
export const earliness = 1;
// How much longer than its pause the median gap between hand-overs may be
// (measured the same way: 0.3 ms in Chromium, 0 in Firefox and WebKit).
export const gapMedianBound = 2.5;

// The file of an npm package's `specifier`, or a failure that says to install `name`.
export function modulePath(specifier, name) {
    try {
        return createRequire(import.meta.url).resolve(specifier);
    } catch {
        return fail(`${name} is missing: npm ci`);
    }
}

export const axePath = () => modulePath('axe-core/axe.min.js', 'axe-core');

// axe-core, already put in the document of `view` (a page or a frame), finds no violation there.
export async function expectNoAxeViolation(view, when) {
    const results = await view.evaluate(() => axe.run(document));
    const found = results.violations.map((violation) => `${violation.id} (${violation.nodes.length})`);
    expect(found.length === 0, `axe-core finds no violation ${when} (${found.join(', ') || 'none'})`);
}

// Waits in Node, not in the page, which it leaves alone.
export const pause = (milliseconds) => new Promise((done) => setTimeout(done, Math.max(0, milliseconds)));

// The check named on the command line, split at its colon, and what every check
// needs; `usage` lists the checks, `known(name, argument)` says whether one is.
export function checkArguments(usage, known) {
    const [check, pageFolder, expectedProgram, artefacts] = process.argv.slice(2);
    const [name, argument] = (check ?? '').split(':');
    if (!known(name, argument) || !pageFolder || !expectedProgram || !artefacts) {
        fail(`usage: ${usage} PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER`);
    }
    mkdirSync(artefacts, { recursive: true });
    console.log(`page: ${resolve(pageFolder)}`);
    // A real run takes 53 s; nothing here should take more than four minutes.
    failAfter(240);
    return { name, argument, folder: resolve(pageFolder), expected: loadExpected(expectedProgram), artefacts };
}

// Opens an engine for the page in `context.folder` and runs `check(engine, server)`
// in it; `engine.open(path)` goes to the page, served or from disk, and
// `engine.page` is the puppeteer page (null in WebKit). Options:
//   engine          chromium, firefox or webkit
//   fromDisk        open the folder's files as files, with no server
//   hostFolder      a folder of pages that frame the page, served from an origin of
//                   their own (or opened from disk): engine.openHost(path) goes there
//   anotherSite     the page's folder is also served as another site than theirs, from
//                   localhost against 127.0.0.1 (the same server answers as both):
//                   engine.otherSiteOrigin, which every request may go to as well
//   viewport        the puppeteer page's size, or null for the window's (full screen)
//   background      the page in a tab behind the one in front, as a middle click opens it
//   throttled       Chromium throttles hidden tabs, as a visitor's does
//   launchArguments more switches for Chromium; for WebKit, MiniBrowser's own
//   errorsExpected  the check looks at the page's errors itself
//   beforeScripts   functions (or their sources) that every page and frame runs before its own
//                   scripts; in WebKit, whose driver cannot, the servers put them first in every
//                   page they serve (none from disk)
export async function withPage(context, options, check) {
    const {
        engine: engineName = 'chromium',
        fromDisk = false,
        hostFolder = null,
        errorsExpected = false,
        beforeScripts = [],
        anotherSite = false,
    } = options;
    const recordErrors = engineName === 'webkit';
    const server = fromDisk ? null : await serveFolder(context.folder, { recordErrors });
    const hostServer = fromDisk || hostFolder === null ? null : await serveFolder(hostFolder, { recordErrors });
    const beforeSources = beforeScripts.map((script) => `(${script})();`);
    if (recordErrors) {
        for (const served of [server, hostServer]) served?.pageScripts.push(...beforeSources);
    }
    const origin = server?.origin ?? 'file://';
    const hostOrigin = hostServer?.origin ?? origin;
    const otherSiteOrigin = anotherSite && server ? origin.replace('127.0.0.1', 'localhost') : null;
    const origins = [origin, hostOrigin, ...(otherSiteOrigin ? [otherSiteOrigin] : [])];
    const engine = await openEngine(engineName, origins, options);
    for (const source of engine.page ? beforeSources : []) await engine.page.evaluateOnNewDocument(source);
    engine.name = engineName;
    engine.origin = origin;
    engine.otherSiteOrigin = otherSiteOrigin;
    // A path may end with a query (index.html?loop), which a file's address keeps as such.
    const address = (folder, base, path) => {
        if (!fromDisk) return `${base}${path}`;
        const [file, query = ''] = path.split(/(?=\?)/);
        return pathToFileURL(join(folder, file === '/' ? 'index.html' : file)).href + query;
    };
    engine.open = (path = '/') => engine.goto(address(context.folder, origin, path));
    engine.openHost = (path) => engine.goto(address(hostFolder, hostOrigin, path));
    engine.shoot = async (name) => {
        const path = join(context.artefacts, `page-${name}.png`);
        await engine.screenshot(path);
        console.log(`the page is in ${path}`);
    };
    try {
        await check(engine, server);
        await expectNothingForeign(engine, origins);
        if (!errorsExpected) await expectNoErrorInPage(engine);
    } finally {
        await engine.close();
        await server?.close();
        await hostServer?.close();
    }
}

// The README's <iframe> snippet for a post, as it is written there: its `text`,
// the embed's `address` in it, and the `size` that its width and height give the
// frame; null where the README holds none.
export function readmeSnippet() {
    const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
    const found = /```html\n(<iframe src="([^"]+)"[^]*?<\/iframe>)\n```/.exec(readme);
    if (!found) return null;
    const [, text, address] = found;
    const size = Object.fromEntries(
        ['width', 'height'].map((side) => [side, Number(new RegExp(`\\s${side}="(\\d+)"`).exec(text)?.[1] ?? NaN)]),
    );
    return { text, address, size };
}

// Writes a host page of `body` into `folder`, in English, with its own title and
// `head`; resolves to its path there, for engine.openHost.
export function writeHostPage(folder, file, { title, head = '', body }) {
    writeFileSync(
        join(folder, file),
        `<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n`
            + `<title>${title}</title>\n<link rel="icon" href="data:,">\n${head}</head>\n<body>\n${body}\n</body>\n</html>\n`,
    );
    return `/${file}`;
}

// The documents of the page: its own, and those of its frames that hold a page
// (not about:blank), each as { name, evaluate, waitUntil } (in WebKit, the frames
// of its top document only).
async function documentsOf(engine) {
    if (engine.page === null) {
        const frames = await engine.evaluate(() =>
            [...document.querySelectorAll('iframe')]
                .filter((frame) => /^(https?|file):/.test(frame.src))
                .map((frame) => [frame, frame.src]),
        );
        return [engine, ...frames.map(([element, src]) => webKitFrameView(engine, element, src))];
    }
    return engine.page
        .frames()
        .filter((frame) => /^(https?|file):/.test(frame.url()))
        .map((frame) => frameView(engine, frame));
}

// Requests to other origins than `origins`, as the driver refused them
// (Chromium) and as each document timed them.
export async function expectNothingForeign(engine, origins) {
    const foreign = [...(engine.refused ?? [])];
    for (const view of await documentsOf(engine))
        foreign.push(...(await view.evaluate(readForeignResourcesInPage, origins)));
    expect(foreign.length === 0, `nothing is fetched from another origin (${foreign.join(' ') || 'none'})`);
}

// The page's errors as the driver saw them, and as the page's own recorder did
// in each of its documents, which must be there: without it no error would be
// seen in WebKit.
export async function expectNoErrorInPage(engine) {
    const errors = [...(engine.errors ?? [])];
    for (const view of await documentsOf(engine)) {
        const recorded = await view.evaluate(() => window.pageErrors ?? null);
        expect(Array.isArray(recorded), `the page's error recorder is in place (${view.url ?? 'the page'})`);
        errors.push(...(recorded ?? []));
    }
    expect(errors.length === 0, `no error in the page (${errors.join('; ') || 'none'})`);
    return errors;
}

// A frame of the page, to drive as a page: { name, url, frame, evaluate, waitUntil, click },
// where click(selector) presses an element of the frame from the pointer.
export function frameView(engine, frame) {
    return {
        name: engine.name,
        url: frame.url(),
        frame,
        evaluate: (fn, arg) => frame.evaluate(fn, arg),
        waitUntil: (fn, milliseconds, ...args) =>
            frame.waitForFunction(fn, { timeout: milliseconds, polling: 500 }, ...args),
        click: (selector) => frame.click(selector),
    };
}

// In WebKit, the frame of `element` (its WebDriver reference) in the top document
// of `engine`'s window (engine.window, or the one current), to drive as a page.
export function webKitFrameView(engine, element, url) {
    return {
        name: engine.name,
        url,
        ...placeView(engine.webkit, { window: engine.window ?? null, frames: [element] }),
    };
}

// Resolves to the view of the page's frame whose address ends with `path`, once
// there is one; in WebKit, of the <iframe> whose src ends so, once its document
// is that address's: the view follows the frame, whatever it holds later.
export async function waitForFrame(engine, path, milliseconds = 20000) {
    if (engine.page !== null) {
        const frame = await engine.page.waitForFrame((candidate) => candidate.url().endsWith(path), {
            timeout: milliseconds,
        });
        return frameView(engine, frame);
    }
    const giveUpAt = Date.now() + milliseconds;
    const framing = (wanted) => [...document.querySelectorAll('iframe')].find((frame) => frame.src.endsWith(wanted));
    await engine.waitUntil(`(wanted) => Boolean((${framing})(wanted))`, milliseconds, path);
    const view = webKitFrameView(engine, await engine.evaluate(framing, path), path);
    // A wait in the frame's first document ends with it: asked again in the next.
    for (;;) {
        const left = giveUpAt - Date.now();
        const arrived = await view
            .waitUntil((wanted) => location.href.endsWith(wanted), Math.max(left, 1), path)
            .then(
                () => true,
                (error) => (left > 0 ? false : Promise.reject(error)),
            );
        if (arrived) return view;
    }
}

export const waitForStart = (engine) => engine.waitUntil(() => window.show?.startedAt > 0, 20000);

// The show started (main called at `startedAt` on the clock that every document
// shares, null if it has not) within `lateness` of `moment` on that clock, what
// was to start it (its sight, a host's word), and not before it, the clocks'
// rounding aside: unless `mayPrecede`, where the moment was taken once the page
// that starts it had loaded, which the show may come before. `what` says what
// started, and `since` what the moment was; returns how long after it the show started.
export function expectStartWithin(startedAt, moment, what, { since = '', mayPrecede = false } = {}) {
    const delay = startedAt === null || startedAt === undefined ? NaN : startedAt - moment;
    expect(
        (mayPrecede || delay >= -earliness) && delay <= lateness,
        `${what}, ${delay.toFixed(0)} ms after${since ? ` ${since}` : ''} (at most ${lateness} ms)`,
    );
    return delay;
}

// In the page, before its scripts: counts the workers that it starts and has not
// ended, in window.liveWorkers.
export function countLiveWorkersInPage() {
    const PageWorker = window.Worker;
    window.liveWorkers = 0;
    window.Worker = function CountedWorker(url, options) {
        const worker = new PageWorker(url, options);
        window.liveWorkers += 1;
        const terminate = worker.terminate.bind(worker);
        let ended = false;
        worker.terminate = () => {
            if (!ended) window.liveWorkers -= 1;
            ended = true;
            terminate();
        };
        return worker;
    };
}

// In the page or a frame: notes each press of the show's button in window.presses,
// before the page handles it, with what it offered, the moment since main was
// called (and on the clock that every document shares) and the hand-overs that had
// come, with the `wordsBefore` that `wordsReader` (a function's source:
// readWordsInPage) reads then; and, once the page has handled it, the `words` it reads.
export function recordPressesInPage(wordsReader) {
    const readWords = new Function(`return (${wordsReader});`)();
    window.presses = [];
    const pressed = (event) => event.target.id === 'show-control';
    document.addEventListener(
        'click',
        (event) => {
            if (!pressed(event)) return;
            window.presses.push({
                action: event.target.dataset.action,
                at: performance.now() - show.startedAt,
                sharedAt: performance.timeOrigin + performance.now(),
                handOvers: show.handOvers.length,
                wordsBefore: readWords(),
            });
        },
        true,
    );
    document.addEventListener('click', (event) => {
        if (pressed(event)) window.presses.at(-1).words = readWords();
    });
}

// The words that a visitor reads (readWordsInPage's) are `wanted`, { button, status }, `when`.
export function expectWords(read, wanted, when) {
    expect(
        read?.button === wanted.button && read?.status === wanted.status,
        `${when}, the button reads ${JSON.stringify(wanted.button)} and the status line ${JSON.stringify(wanted.status)} `
            + `(${JSON.stringify(read?.button)}; ${JSON.stringify(read?.status)})`,
    );
}

// In the page: whether the show's button offers `action` (pause, resume, replay, retry).
export const offersInPage = (action) => document.getElementById('show-control').dataset.action === action;

// Resolves once the show is over and xterm.js has parsed all that it was handed
// (it parses in tasks of its own, maybe after main has returned); fails the
// check, saying so, if it does not end in time.
export function waitForEnd(engine, expected) {
    const within = expected.totalMillis + 60000;
    return engine
        .waitUntil(() => window.show?.ended === true, within)
        .then(() => engine.evaluate(() => new Promise((parsed) => show.terminal.write('', parsed))))
        .catch((error) => expect(false, `the show ends within ${within / 1000} s of its start (${error.message})`));
}

// In the page or frame: resolves once it is `width`×`height` and has drawn two
// frames since, by which time its resize handlers and observers have run.
export function waitForSizeInPage({ width, height }) {
    return new Promise((resolve) => {
        const look = () =>
            innerWidth === width && innerHeight === height
                ? requestAnimationFrame(() => requestAnimationFrame(resolve))
                : requestAnimationFrame(look);
        look();
    });
}

// In the page, before its scripts or after them: notes in window.visibility its
// visibility now and at each change, each with its moment on the clock that every
// document shares (`at`), since main was called (`sinceStart`, or null before),
// how much of the show had come by then, and what the status line said; and, every `tickEvery` ms if given,
// a tick of a timer of its own in window.ticks (moments since main was called),
// to show how the browser throttled it.
export function recordVisibilityInPage(tickEvery) {
    const note = () => ({
        at: performance.timeOrigin + performance.now(),
        sinceStart: window.show?.startedAt > 0 ? performance.now() - window.show.startedAt : null,
        state: document.visibilityState,
        handOvers: window.show?.handOvers.length ?? 0,
        started: (window.show?.startedAt ?? 0) > 0,
        status: document.getElementById('status')?.textContent ?? null,
    });
    window.visibility = [note()];
    document.addEventListener('visibilitychange', () => window.visibility.push(note()));
    if (tickEvery) {
        window.ticks = [];
        setInterval(() => window.ticks.push(performance.now() - show.startedAt), tickEvery);
    }
}

// In a page or frame, before its scripts or after them: notes each message that
// reaches its window in window.messagesReceived, { data, fromParent }, once the
// page's own listeners have handled it (a task later).
export function recordMessagesInPage() {
    if (window.messagesReceived) return;
    window.messagesReceived = [];
    addEventListener('message', ({ data, source }) => {
        const entry = {
            data: typeof data === 'string' ? data.slice(0, 40) : typeof data,
            fromParent: source === parent,
        };
        setTimeout(() => window.messagesReceived.push(entry));
    });
}

// In a host page: posts `message` to the window of its frame whose id is `frame`,
// as a host's script does ("slide:start", "slide:stop"); resolves to the moment just
// before, on the clock that every document shares.
export function postToFrameInPage({ frame, message }) {
    const at = performance.timeOrigin + performance.now();
    document.getElementById(frame).contentWindow.postMessage(message, '*');
    return at;
}

// In the page: waits until the show has started, `moment` ms have passed since
// main was called, `handOvers` hand-overs have come and `sinceLast` ms have passed
// since the last of them came (since main was called, for none), however late the
// checks come back for it; then resolves with what `reader` (a function's source)
// reads there and then, or else with the hand-overs' count.
export function untilInPage({ moment = 0, handOvers = 0, sinceLast = 0, reader = null }) {
    const read = reader ? new Function(`return (${reader});`)() : () => show.handOvers.length;
    return new Promise((resolve) => {
        const wait = () => {
            const since = show.startedAt > 0 ? performance.now() - show.startedAt : 0;
            const came = show.startedAt > 0 && show.handOvers.length >= handOvers;
            const lastAt = came && handOvers > 0 ? show.handOvers[handOvers - 1].at : 0;
            const left = show.startedAt > 0 ? Math.max(moment - since, sinceLast - (since - lastAt)) : 0;
            if (came && left <= 0) resolve(read());
            else setTimeout(wait, came && left > 0 ? Math.min(left, 500) : 20);
        };
        wait();
    });
}

// A run's record with its paused stretches taken out of what followed each: `cuts`
// are { after: the hand-overs shown at the pause, stretch: milliseconds from the
// press that paused to the one that resumed }. A stretch is read from two presses on
// a clock that the browser may coarsen (`earliness`), so it may seem up to that much
// longer than it was: it is taken out at the least that it may have lasted, so
// that a run on time never seems early however often it was paused.
export function withoutPausedStretches(record, cuts) {
    const out = (shown) =>
        cuts.filter((cut) => cut.after <= shown).reduce((sum, cut) => sum + Math.max(0, cut.stretch - earliness), 0);
    return {
        ...record,
        handOvers: record.handOvers.map((handOver, index) => ({ ...handOver, at: handOver.at - out(index) })),
        endedAt: record.endedAt - out(record.handOvers.length),
    };
}

// The whole run in time and its final screen, from the page's record and terminal.
export async function expectTheWholeShow(engine, expected, how) {
    await waitForEnd(engine, expected);
    const record = await engine.evaluate(readShowInPage);
    expectTheRunInTime(engine, expected, record, how);
    expectFinalScreen(expected, await engine.evaluate(readScreenInPage));
    return record;
}

// A run in time, from its record (readShowInPage's), however it was read.
export function expectTheRunInTime(engine, expected, record, how) {
    const timing = expectHandOvers(
        expected,
        record,
        earliness,
        lateness,
        `within ${lateness / 1000} s of its moment`,
        gapMedianBound,
    );
    console.log(
        `${engine.name}, ${how}: first hand-over at ${timing.first.toFixed(1)} ms, last letter at `
            + `${record.handOvers.at(-3)?.at.toFixed(1)} ms, end at ${timing.end.toFixed(1)} ms, `
            + `latest ${timing.worstLate.toFixed(1)} ms, earliest ${timing.worstEarly.toFixed(1)} ms, `
            + `median gap less its pause ${timing.gaps.median.toFixed(2)} ms`,
    );
    return timing;
}

// Where a check plays no whole show, the hand-overs that it judges: the first
// word and its first two dots, from 10 s to 12.4 s into the show, 100-ms pauses and a 1-s one.
export const firstHandOvers = 16;
// Their fifteen gaps' median strays further than the whole show's, where the page
// shares its engine with windows that load beside it (3 and 5 ms in WebKit's posts,
// on a busy 15-core machine, 24 December 2026): pauses each more than 8 ms long fail
// it (each 15 ms long did), which the whole show's checks hold to 2.5 ms.
const firstGapMedianBound = 8;

// The show's first `count` hand-overs, once they have come, each with the bytes
// of its flush at its moment, as the whole show's are judged; resolves to the record.
export async function expectTheFirstHandOvers(view, expected, where, count = firstHandOvers) {
    const within = expected.writes[count - 1].at + lateness + 20000;
    const came = await view
        .waitUntil((wanted) => show.startedAt > 0 && show.handOvers.length >= wanted, within, count)
        .then(
            () => true,
            () => false,
        );
    const record = await view.evaluate(readShowInPage);
    const handOvers = record.handOvers.slice(0, count);
    const wrong = handOvers.filter(
        (handOver, index) => bytesToText(handOver.bytes) !== bytesToText(expected.writes[index].bytes),
    );
    const errors = handOvers.map((handOver, index) => handOver.at - expected.writes[index].at);
    const early = errors.filter((error) => error < -earliness).length;
    const late = errors.filter((error) => error > lateness).length;
    const gaps = gapErrors({ writes: expected.writes.slice(0, count) }, { handOvers });
    expect(
        came && wrong.length === 0 && early === 0 && late === 0 && gaps.median <= firstGapMedianBound,
        `${where}, the first ${count} hand-overs${came ? '' : ` (only ${handOvers.length} came within ${within / 1000} s)`} `
            + `hold their flushes' bytes (${wrong.length} do not), none early and each within ${lateness / 1000} s of its `
            + `moment (${early} early, ${late} late: from ${Math.min(...errors).toFixed(1)} to ${Math.max(...errors).toFixed(1)} `
            + `ms), the median gap at most ${firstGapMedianBound} ms longer than its pause (${gaps.median.toFixed(2)} ms)`,
    );
    return record;
}

// In the page, before its scripts: every worker that it starts runs `prefix` (a
// function's source) first, then its own script. What a prefix posts as
// { workerReport } is kept in window.workerReports.
export function prefixWorkersInPage(prefix) {
    const PageWorker = window.Worker;
    window.Worker = function PrefixedWorker(url, options) {
        const source = `(${prefix})();\nimportScripts(${JSON.stringify(String(url))});`;
        const worker = new PageWorker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })), options);
        worker.addEventListener('message', ({ data }) => {
            if (data?.workerReport) (window.workerReports ??= []).push(data.workerReport);
        });
        return worker;
    };
}

// A before-script (withPage's beforeScripts) that makes every worker the page
// starts run `prefix` (a function) first.
export const inEveryWorker = (prefix) => `() => (${prefixWorkersInPage})(${JSON.stringify(prefix.toString())})`;

// In the program's worker, before its script (inEveryWorker): reports each call
// of main, on the clock that every document shares, as it comes: when main is
// called; when the first write is handed over after that, with the waits of its
// thread in between (their timeouts); and, at main's end, the timers set from
// main's call on, its opening silence included, and the waits since main's call
// if it handed nothing over.
export function reportProgramsInWorker() {
    let calledMainAt = null;
    let handedOver = false;
    let timersSet = 0;
    const waitsBeforeFirst = [];
    const wait = Atomics.wait.bind(Atomics);
    Atomics.wait = (cell, index, value, timeout) => {
        if (calledMainAt !== null && !handedOver) waitsBeforeFirst.push(timeout);
        return wait(cell, index, value, timeout);
    };
    for (const name of ['setTimeout', 'setInterval']) {
        const set = self[name];
        self[name] = (...parts) => {
            if (calledMainAt !== null) timersSet += 1;
            return set(...parts);
        };
    }
    const now = () => performance.timeOrigin + performance.now();
    const post = self.postMessage.bind(self);
    self.postMessage = (data, transfer) => {
        if (data?.startedAt !== undefined) {
            calledMainAt = now();
            post({ workerReport: { calledMainAt } });
        }
        if (data?.handOver && !handedOver) {
            handedOver = true;
            post({ workerReport: { calledMainAt, firstHandOverAt: now(), waitsBeforeFirst } });
        }
        if (data?.exitStatus !== undefined) {
            const waits = handedOver ? {} : { waitsBeforeFirst };
            post({ workerReport: { calledMainAt, ended: true, timersSet, ...waits } });
        }
        return post(data, transfer);
    };
}

// In the page: what reportProgramsInWorker reported, one entry for each call of
// main, in order, its moments on the show's clock (since the run under way
// began): { calledMainAt, firstHandOverAt, waitsBeforeFirst, ended, timersSet }.
export function readProgramsInPage() {
    const since = (moment) => (moment === undefined ? undefined : moment - performance.timeOrigin - show.startedAt);
    const byStart = new Map();
    for (const report of window.workerReports ?? []) {
        byStart.set(report.calledMainAt, { ...byStart.get(report.calledMainAt), ...report });
    }
    return [...byStart.values()].map((program) => ({
        ...program,
        calledMainAt: since(program.calledMainAt),
        firstHandOverAt: since(program.firstHandOverAt),
    }));
}
