// A visitor's pause, in real time: the show's button pauses a run and resumes
// it where it was, and pauses a loop's hold.
//   node check-pause.mjs pause:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// In chromium, firefox or webkit, index.html?loop: its first run paused three
// times, in its silence, on a dot of its typing and in its bar, a few seconds
// each, the page hidden through the third; nothing comes while paused, and no
// program runs; each resume plays the pause it cut in full from the moment its
// fresh program calls main, then the rest. Played so, with the paused stretches
// taken out, the run is the exact show, judged as an unpaused one is. Then its
// hold is paused past its end: no run comes; resumed, the next run starts a
// whole hold later.
import { failAfter } from '../support/browser.mjs';
import { engineNames } from '../support/engines.mjs';
import { barFrameWrites } from '../support/expected-show.mjs';
import {
    checkArguments,
    earliness,
    expectTheRunInTime,
    lateness,
    offersInPage,
    inEveryWorker,
    pause,
    readProgramsInPage,
    reportProgramsInWorker,
    untilInPage,
    waitForEnd,
    waitForStart,
    withPage,
} from '../support/page-driver.mjs';
import { readScreenInPage, readShowInPage, readStageInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';
import { expectFinalScreen } from '../support/screen-judgments.mjs';

const context = checkArguments(
    'check-pause.mjs pause:ENGINE',
    (name, argument) => name === 'pause' && engineNames.includes(argument),
);
const { expected } = context;
// One run with 9 s of pauses, a hold paused for 15 s and resumed, and the next run's start.
failAfter(300);

// How long each pause of the run lasts, and the hold's.
const pausedFor = 3000;
const holdPausedFor = 15000;
// The hold between runs that the page states ("dans dix secondes").
const statedHold = 10000;
// How much longer than the pause it cut a resumed program may take to hand its
// next write over, measured in its worker from its call of main: passing over
// what was shown takes well under a millisecond (2 ms in all here, 25 December
// 2026), and its worker may wake late on a busy machine. What it waited for in
// between is judged exactly, from its waits.
const resumeBound = 500;

// In the page: notes each press of the show's button, before the page handles
// it, with what it offered, the moment since main was called and the hand-overs
// that had come, in window.presses.
function recordPressesInPage() {
    window.presses = [];
    document.addEventListener(
        'click',
        (event) => {
            if (event.target.id !== 'show-control') return;
            window.presses.push({
                action: event.target.dataset.action,
                at: performance.now() - show.startedAt,
                sharedAt: performance.timeOrigin + performance.now(),
                handOvers: show.handOvers.length,
            });
        },
        true,
    );
}

// In the page, before its scripts: counts the workers that it starts and has not
// ended, in window.liveWorkers.
function countLiveWorkersInPage() {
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

// Presses the show's button from the pointer, as a visitor does, and waits till it offers `next`.
async function press(engine, next) {
    await engine.click('#show-control');
    await engine.waitUntil(offersInPage, 10000, next);
}

// A pause of `pausedFor` ms, from the moment `moment` (handOvers or milliseconds)
// has come, `away` the page hidden meanwhile: resolves to { pressed, before,
// after }, the stage as the pause began and as it ended.
async function pauseOnce(engine, moment, away) {
    await engine.evaluate(untilInPage, moment);
    await press(engine, 'resume');
    const before = await engine.evaluate(readStageInPage);
    if (away) {
        await engine.hide();
        const hidden = await engine
            .waitUntil(() => document.visibilityState === 'hidden', 10000)
            .then(
                () => true,
                () => false,
            );
        expect(hidden, 'the page is hidden while paused, as a tab behind another is');
        await pause(pausedFor);
        await engine.reveal();
        await engine.waitUntil(() => document.visibilityState === 'visible', 10000);
    } else {
        await pause(pausedFor);
    }
    const after = {
        ...(await engine.evaluate(readStageInPage)),
        liveWorkers: await engine.evaluate(() => window.liveWorkers),
    };
    await press(engine, 'pause');
    return { before, after };
}

// The pause in the show's timeline that the press at `handOvers` cut: the one
// after that many hand-overs (after main's call, for none), as the show has it.
const cutPause = (handOvers) =>
    expected.writes[handOvers].at - (handOvers === 0 ? 0 : expected.writes[handOvers - 1].at);

async function checkPause(engineName) {
    const options = {
        engine: engineName,
        beforeScripts: [inEveryWorker(reportProgramsInWorker), countLiveWorkersInPage],
    };
    await withPage(context, options, async (engine) => {
        await engine.open('/index.html?loop');
        await waitForStart(engine);
        await engine.evaluate(recordPressesInPage);

        const firstDot = expected.writes.findIndex((write) =>
            Buffer.from(write.bytes).toString('latin1').endsWith('.'),
        );
        const barRank = expected.writes.indexOf(barFrameWrites(expected)[40]);
        const moments = [
            { where: 'in the silence', moment: { moment: 4000 } },
            { where: 'on a dot', moment: { handOvers: firstDot + 1 } },
            { where: 'in the bar, the page hidden meanwhile', moment: { handOvers: barRank + 1 }, away: true },
        ];
        const stages = [];
        for (const { moment, away } of moments) stages.push(await pauseOnce(engine, moment, away));
        // The visitor goes on to the footer: the run's end leaves the focus there and scrolls nothing.
        const elsewhere = await engine.evaluate(() => {
            document.querySelector('footer a').focus();
            return { scrollY: window.scrollY, focused: document.activeElement.getAttribute('href') };
        });
        await waitForEnd(engine, expected);
        const afterTheEnd = await engine.evaluate(() => ({
            scrollY: window.scrollY,
            focused: document.activeElement?.getAttribute('href') ?? null,
        }));
        expect(
            elsewhere.focused !== null
                && afterTheEnd.focused === elsewhere.focused
                && afterTheEnd.scrollY === elsewhere.scrollY,
            `the run's end leaves the focus on the footer's link where the visitor put it, and the page where it was `
                + `(${afterTheEnd.focused ?? 'nothing'} focused; scrolled ${elsewhere.scrollY} px, then ${afterTheEnd.scrollY} px)`,
        );
        const record = await engine.evaluate(readShowInPage);
        const screen = await engine.evaluate(readScreenInPage);
        const presses = await engine.evaluate(() => window.presses);
        // The programs, one for each call of main, on the show's clock.
        const programs = await engine.evaluate(readProgramsInPage);

        const pauses = [];
        moments.forEach(({ where }, index) => {
            const [paused, resumed] = [presses[2 * index], presses[2 * index + 1]];
            const { before, after } = stages[index];
            const pausedWell = paused?.action === 'pause' && resumed?.action === 'resume';
            if (
                !expect(
                    pausedWell,
                    `${where}, the button paused the run, then resumed it ` + `(${paused?.action}, ${resumed?.action})`,
                )
            )
                return;
            const cameMeanwhile = record.handOvers.filter(
                (handOver) => handOver.at > paused.at && handOver.at < resumed.at,
            );
            expect(
                resumed.handOvers === paused.handOvers && cameMeanwhile.length === 0,
                `${where}, nothing came while paused (${paused.handOvers} hand-overs at the pause, ${resumed.handOvers} at `
                    + `the resume, ${cameMeanwhile.length} between)`,
            );
            expect(
                !after.running
                    && after.liveWorkers === 0
                    && after.paused
                    && after.text === before.text
                    && after.told === before.told
                    && after.control === 'resume',
                `${where}, no program runs, and the terminal and the listener's region `
                    + `hold what they held as it began (${after.running ? 'a program runs' : 'none runs'}, `
                    + `${after.liveWorkers} workers live; `
                    + `${after.text === before.text ? 'same' : 'changed'} screen, ${after.told === before.told ? 'same' : 'changed'} `
                    + `region)`,
            );
            const program = programs.find((candidate) => candidate.calledMainAt > resumed.at);
            const gap = program ? program.firstHandOverAt - program.calledMainAt : NaN;
            const cut = cutPause(paused.handOvers);
            expect(
                JSON.stringify(program?.waitsBeforeFirst) === JSON.stringify([cut]),
                `${where}, resumed, the fresh program waits once, for the ${cut} ms pause that was cut, before its next `
                    + `write (${JSON.stringify(program?.waitsBeforeFirst)})`,
            );
            expect(
                gap >= cut - earliness && gap <= cut + resumeBound,
                `${where}, resumed, a fresh program plays the `
                    + `${cut} ms pause that was cut in full, then hands its next write over: ${gap.toFixed(1)} ms after it `
                    + `called main (${cut} to ${cut + resumeBound} ms)`,
            );
            const last = paused.handOvers === 0 ? 0 : record.handOvers[paused.handOvers - 1].at;
            pauses.push({ after: paused.handOvers, stretch: (program?.calledMainAt ?? resumed.at) - last });
        });
        const calledWhilePaused = programs.filter((program) =>
            presses.some(
                (press, index) =>
                    index % 2 === 0
                    && index + 1 < presses.length
                    && program.calledMainAt > press.at
                    && program.calledMainAt < presses[index + 1].at,
            ),
        );
        expect(
            programs.length === moments.length + 1 && calledWhilePaused.length === 0,
            'one program for the start '
                + `and one for each resume, none while paused (${programs.length} programs, ${calledWhilePaused.length} `
                + 'while paused)',
        );
        const last = programs.at(-1);
        expect(
            last?.ended === true && last.timersSet === 0,
            'the last program, resumed, ran to its end and set no '
                + `timer from main's call on: its pauses block its thread (${JSON.stringify(last)})`,
        );

        // Each resume's stretch, from the last hand-over before the pause to the fresh program's call of
        // main, taken out of what followed.
        const played = {
            ...record,
            handOvers: record.handOvers.map((handOver, index) => ({
                ...handOver,
                at: handOver.at - pauses.filter((cut) => cut.after <= index).reduce((sum, cut) => sum + cut.stretch, 0),
            })),
            endedAt: record.endedAt - pauses.reduce((sum, cut) => sum + cut.stretch, 0),
        };
        expectTheRunInTime(engine, expected, played, 'paused thrice, its paused stretches taken out');
        expectFinalScreen(expected, screen);

        // The hold: paused 2 s in and for longer than it lasts, no run comes; resumed, the next one comes a hold later.
        await engine.evaluate(untilInPage, { moment: record.endedAt + 2000 });
        await press(engine, 'resume');
        await pause(holdPausedFor);
        const held = await engine.evaluate(readStageInPage);
        const runs = await engine.evaluate(() => show.runs);
        const differing = expected.finalScreen.findIndex(
            (line, row) => held.lines[row]?.trimEnd() !== line.text.trimEnd(),
        );
        expect(
            runs === 1 && held.ended && !held.running && differing === -1 && held.startedAt === record.startedAt,
            `the hold paused, ${(holdPausedFor / 1000).toFixed(0)} s on, no run has come and the final screen stays `
                + `(${runs} runs; ${differing === -1 ? 'every line' : `line ${differing + 1} differs`})`,
        );
        await press(engine, 'pause');
        const resumedAt = await engine.evaluate(() => window.presses.at(-1).sharedAt);
        await engine.waitUntil(() => show.runs === 2 && show.startedAt > 0, statedHold + lateness + 20000);
        const nextAt = await engine.evaluate(() => performance.timeOrigin + show.startedAt);
        const after = nextAt - resumedAt;
        expect(
            after >= statedHold - earliness && after <= statedHold + lateness,
            `resumed, the hold starts again in `
                + `full: the next run calls main ${(after / 1000).toFixed(2)} s later (${statedHold / 1000} s to `
                + `${(statedHold + lateness) / 1000} s)`,
        );
        await engine.shoot(`pause-${engineName}`);
    });
}

await checkPause(context.argument);
finish();
