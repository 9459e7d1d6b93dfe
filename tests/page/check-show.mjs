// The show itself in the page, in real time.
//   node check-show.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   exact         in Chromium: every hand-over's bytes and moment, the bar right after chosen
//                 frames, the final screen read back from xterm.js and its text in the page; then
//                 played again, the same checks once more
//   real:ENGINE   one run in chromium, firefox or webkit: the stream with nothing early and its
//                 pauses kept, and the final screen; no timer woken in the program's worker from
//                 main's call to its end: its pauses block its thread. Around
//                 it, the keyboard: in the silence, while it types and at the end, Tab walks the
//                 page's controls to the footer and Shift+Tab comes back, with no stop in the
//                 terminal, each control showing its focus (at the end, its indicator judged as
//                 drawn: tests/support/focus-ring.mjs); a click on the terminal gives it no
//                 focus; then, once the run is judged, the show's button pressed from the keyboard
//                 (replay, pause, resume) keeps the focus
//   disk:ENGINE   index.html opened as a file from PAGE_FOLDER (the unpacked zip) in chromium or
//                 firefox: the same; and in Chromium, where no worker may start, advice in French
// Every check also finds nothing fetched from another origin and no error in the page.
import { engineNames } from '../support/engines.mjs';
import { barFrameWrites, bytesToText, framePrefix } from '../support/expected-show.mjs';
import {
    expectKeyboardWalk,
    expectNoFocusFromAClickOnTheTerminal,
    expectTheButtonKeepsTheFocus,
} from '../support/keyboard.mjs';
import {
    checkArguments,
    expectTheWholeShow,
    inEveryWorker,
    readProgramsInPage,
    reportProgramsInWorker,
    waitForStart,
    withPage,
} from '../support/page-driver.mjs';
import { readScreenInPage } from '../support/page-readers.mjs';
import { expect, finish, skipped } from '../support/report.mjs';
import { expectLine } from '../support/screen-judgments.mjs';

const context = checkArguments(
    'check-show.mjs exact|real:ENGINE|disk:ENGINE',
    (name, argument) =>
        (name === 'exact' && argument === undefined)
        || (name === 'real' && engineNames.includes(argument))
        || (name === 'disk' && ['chromium', 'firefox'].includes(argument)),
);
const { expected } = context;

// In the page: reads the screen with `reader` (a function's source) the moment
// xterm.js has parsed each write whose rank among the show's hand-overs is in
// `ranks`, before it parses the next, into window.frameReadings[rank] =
// { screen, bytes }, with the bytes of the write it was read after. Every write
// to the terminal from now on is a hand-over's.
function readScreensAfterHandOvers({ ranks, reader }) {
    const read = new Function(`return (${reader});`)();
    const wanted = new Set(ranks);
    window.frameReadings = {};
    const write = show.terminal.write.bind(show.terminal);
    let rank = show.handOvers.length;
    show.terminal.write = (data, parsed) => {
        const thisRank = rank;
        rank += 1;
        write(data, () => {
            if (wanted.has(thisRank)) window.frameReadings[thisRank] = { screen: read(), bytes: [...data] };
            parsed?.();
        });
    };
}

async function checkExactShow() {
    await withPage(context, {}, async (engine) => {
        await engine.open();
        await waitForStart(engine);
        const frameWrites = barFrameWrites(expected);
        expect(
            frameWrites.length === 99,
            `the expected show draws the bar 99 times, 0 % to 98 % (${frameWrites.length})`,
        );
        const percents = [0, 1, 2, 57, 98];
        const ranks = percents.map((percent) => expected.writes.indexOf(frameWrites[percent]));
        await engine.evaluate(readScreensAfterHandOvers, { ranks, reader: readScreenInPage.toString() });

        await expectTheWholeShow(engine, expected, 'in view');
        const readings = await engine.evaluate(() => window.frameReadings);
        percents.forEach((percent, at) => {
            const reading = readings[ranks[at]];
            if (!expect(reading !== undefined, `the screen is read right after the ${percent} % frame`)) return;
            const visible = expected.frames[percent].slice(framePrefix.length);
            expect(
                bytesToText(reading.bytes) === bytesToText(expected.writes[ranks[at]].bytes),
                `the screen is read once the ${percent} % frame's own write is parsed, before the next one`,
            );
            expectLine(reading.screen.lines[4], visible, true, 2, `after the ${percent} % frame, line 5`);
            expect(
                reading.screen.cursorRow === 4 && reading.screen.cursorColumn === 57,
                `after the ${percent} % frame, the cursor is behind the percent sign (${reading.screen.cursorColumn})`,
            );
        });

        // The DOM renderer: the screen's text is in the page, for selection and assistive technology.
        const inPage = await engine.evaluate(() => ({
            text: document.querySelector('#terminal .xterm-rows')?.textContent ?? '',
            canvases: document.querySelectorAll('#terminal canvas').length,
        }));
        const missing = expected.finalScreen.filter((line) => !inPage.text.includes(line.text));
        expect(
            missing.length === 0 && inPage.canvases === 0,
            `the screen's text is in the page's DOM, drawn without a canvas (${missing.length} lines missing)`,
        );
        await engine.shoot('final-screen');

        // Once it is over, the visitor may play it again: a new run from the start, judged as the first.
        const replay = await engine.page.$('#show-control[data-action=replay]:not([hidden])');
        if (!expect(replay !== null, 'the page offers to play the show again')) return;
        await replay.click();
        await engine.waitUntil(() => show.startedAt > 0 && !show.ended, 20000);
        await expectTheWholeShow(engine, expected, 'played again');
    });
}

// What Tab must stop on in index.html, in the order that it writes them: the
// show's button, full screen (offered at the top of a page in all three engines),
// then the footer's two links. Nothing of the terminal, which comes before them.
const pageStops = [
    { name: "the show's button", selector: '#show-control', ring: true },
    { name: 'the full-screen button', selector: '#full-screen', ring: true },
    { name: "the footer's link to the licence", selector: 'footer a[href="LICENSE.txt"]', ring: true },
    {
        name: "the footer's link to the other licences",
        selector: 'footer a[href="THIRD-PARTY-NOTICES.txt"]',
        ring: true,
    },
];
const showButton = pageStops[0];

// The keyboard's walk, from the start of the document (the page as loaded, or
// its heading clicked: nothing before it takes the focus); says when it began.
// With `indicators`, each stop's focus indicator is judged as drawn.
async function walkThePage(engine, when, fromTheHeading, indicators = false) {
    if (fromTheHeading) await engine.click('h1');
    const at = await engine.evaluate(() => ({
        since: show.startedAt > 0 ? performance.now() - show.startedAt : null,
        handOvers: show.handOvers.length,
    }));
    console.log(
        `${when}: the walk begins ${
            at.since === null ? 'before main is called' : `${(at.since / 1000).toFixed(1)} s into the show`
        }, after ${at.handOvers} hand-overs`,
    );
    return expectKeyboardWalk(
        engine,
        pageStops,
        `${when}, from ${fromTheHeading ? 'the heading' : 'the page as loaded'}`,
        { indicators },
    );
}

// Tab and Shift+Tab walk no differently than a visitor's wait: the run is judged as
// ever around them. The button, pressed, restarts or pauses the run: only once it is judged.
async function checkInRealTime(engineName, fromDisk) {
    // Served, the program's worker reports its timers, in every engine.
    const beforeScripts = fromDisk ? [] : [inEveryWorker(reportProgramsInWorker)];
    await withPage(context, { engine: engineName, fromDisk, beforeScripts }, async (engine) => {
        const countsTimers = !fromDisk;
        const walks = !fromDisk;
        if (fromDisk) {
            const served = 'real:ENGINE judges it in the same page, served';
            skipped('from disk', 'no timer wakes the program', served);
            skipped('from disk', "the keyboard's walks past the terminal and back", served);
        }
        await engine.open();
        if (walks) {
            await engine.waitUntil(() => !document.getElementById('show-control').hidden, 20000);
            await walkThePage(engine, 'in the silence', false);
            await engine.waitUntil(() => show.handOvers.length > 0, 30000);
            await walkThePage(engine, 'while it types', true);
            await expectNoFocusFromAClickOnTheTerminal(engine, 'while it types');
        }
        await expectTheWholeShow(engine, expected, fromDisk ? 'from disk' : 'in view');
        if (countsTimers) {
            const programs = await engine.evaluate(readProgramsInPage);
            expect(
                programs.length === 1 && programs[0].ended === true && programs[0].timersSet === 0,
                "no timer wakes the program: its worker sets none from main's call to its end, its silence "
                    + `included (${programs.length} programs; ${programs.map(({ timersSet }) => timersSet).join(', ')} timers set)`,
            );
        }
        await engine.shoot(`${fromDisk ? 'from-disk' : 'real-time'}-${engineName}`);
        if (walks && (await walkThePage(engine, 'at the end', true, true))) {
            await expectTheButtonKeepsTheFocus(
                engine,
                showButton,
                [
                    { key: 'Enter', does: 'plays the show again', offers: 'pause' },
                    { key: 'Space', does: 'pauses it', offers: 'resume' },
                    { key: 'Enter', does: 'resumes it', offers: 'pause' },
                ],
                'at the end, from the keyboard',
            );
        }
    });
}

// A browser that refuses the program's worker to a page opened from disk: the
// page says, in French, how to play it all the same.
async function expectAdviceWhereNoWorkerStarts() {
    await withPage(context, { fromDisk: true, errorsExpected: true }, async (engine) => {
        await engine.page.evaluateOnNewDocument(() => {
            window.Worker = function refusedWorker() {
                throw new DOMException('workers are refused here', 'SecurityError');
            };
        });
        await engine.open();
        await engine.waitUntil(() => document.getElementById('show-control').dataset.action === 'retry', 20000);
        const said = await engine.evaluate(() => document.getElementById('status').textContent);
        expect(
            /serveur web/.test(said) && /http\.server/.test(said) && /localhost/.test(said),
            `where no worker may start from disk, the page says what to do: ${JSON.stringify(said)}`,
        );
    });
}

if (context.name === 'exact') {
    await checkExactShow();
} else {
    await checkInRealTime(context.argument, context.name === 'disk');
    if (context.name === 'disk' && context.argument === 'chromium') await expectAdviceWhereNoWorkerStarts();
    else if (context.name === 'disk') {
        skipped(
            `from disk in ${context.argument}`,
            'the advice where no worker may start',
            'disk:chromium judges it, a refusal made there as Chromium refuses a worker to a file',
        );
    }
}
finish();
