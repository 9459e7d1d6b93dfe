// A visitor's pause, in real time: the show's button pauses a run and resumes
// it where it was, and pauses a loop's hold.
//   node check-pause.mjs pause:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// In chromium, firefox or webkit, index.html?loop: its first run paused six
// times, in its silence, on a dot, in its typing, in its bar (the page hidden
// meanwhile), in its errors and in its last 3 s, a few seconds each; nothing comes
// while paused, and no program runs; each resume waits only what was left of the
// pause it cut, then goes on. With the paused stretches, from press to press,
// taken out, the run is the exact show, judged as an unpaused one is. Then its
// hold is paused past its end: no run comes; resumed, the next run starts a
// whole hold later.
import { failAfter } from '../support/browser.mjs';
import { engineNames } from '../support/engines.mjs';
import { barFrameWrites, bytesToText } from '../support/expected-show.mjs';
import {
    checkArguments,
    earliness,
    expectTheRunInTime,
    expectWords,
    lateness,
    offersInPage,
    inEveryWorker,
    pause,
    countLiveWorkersInPage,
    readProgramsInPage,
    recordPressesInPage,
    reportProgramsInWorker,
    untilInPage,
    waitForEnd,
    waitForStart,
    withPage,
    withoutPausedStretches,
} from '../support/page-driver.mjs';
import { readScreenInPage, readShowInPage, readStageInPage, readWordsInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';
import { expectFinalScreen } from '../support/screen-judgments.mjs';

const context = checkArguments(
    'check-pause.mjs pause:ENGINE',
    (name, argument) => name === 'pause' && engineNames.includes(argument),
);
const { expected } = context;
// One run with 18 s of pauses, a hold paused for 15 s and resumed, and the next run's start.
failAfter(300);

// How long each pause of the run lasts, and the hold's.
const pausedFor = 3000;
const holdPausedFor = 15000;
// The hold between runs that the page states ("dans dix secondes").
const statedHold = 10000;
// How much longer than the pause it cut a resumed run may take, its paused stretch
// taken out, to hand its next write over: a fresh program starts and passes over
// what was shown (2 ms in all from its call of main, 25 December 2026), which its
// waits then make up for, and its worker may wake late on a busy machine. What it
// waited for is judged from its waits.
const resumeBound = 500;

// What the button and the status line say, as a visitor reads them.
const says = {
    started: { button: 'Mettre en pause', status: "Le spectacle a commencé : dix secondes de silence d'abord." },
    paused: { button: 'Reprendre', status: 'Le spectacle est en pause.' },
    resumed: { button: 'Mettre en pause', status: 'Le spectacle reprend.' },
    held: { button: 'Mettre en pause', status: 'Le spectacle reprendra dans dix secondes.' },
};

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
        words: await engine.evaluate(readWordsInPage),
    };
    await press(engine, 'pause');
    return { before, after };
}

// The pause in the show's timeline that the press at `handOvers` cut: from that
// many hand-overs (main's call, for none) to the next write, or to main's return
// after the last, as the show has it.
const cutPause = (handOvers) =>
    (expected.writes[handOvers]?.at ?? expected.totalMillis)
    - (handOvers === 0 ? 0 : expected.writes[handOvers - 1].at);

async function checkPause(engineName) {
    const options = {
        engine: engineName,
        beforeScripts: [inEveryWorker(reportProgramsInWorker), countLiveWorkersInPage],
    };
    await withPage(context, options, async (engine) => {
        await engine.open('/index.html?loop');
        await waitForStart(engine);
        expectWords(await engine.evaluate(readWordsInPage), says.started, 'once main is called');
        await engine.evaluate(recordPressesInPage, readWordsInPage.toString());

        // The ranks of a dot, of a letter of the next word and of the bar's 40 %, and of the first error's "!".
        const endsWith = (ending, after = -1) =>
            expected.writes.findIndex((write, rank) => rank > after && bytesToText(write.bytes).endsWith(ending));
        const firstDot = endsWith('.');
        const typed = endsWith('T', firstDot) + 2;
        const bar = barFrameWrites(expected);
        const barRank = expected.writes.indexOf(bar[40]);
        const firstError = endsWith('!', expected.writes.indexOf(bar.at(-1)));
        // Each press some way into its pause, so that a pause played again in full or skipped shows.
        const moments = [
            { where: 'in the silence', moment: { moment: 4000 } },
            { where: 'on a dot', moment: { handOvers: firstDot + 1, sinceLast: 600 } },
            { where: 'in the typing', moment: { handOvers: typed + 1, sinceLast: 40 } },
            { where: 'in the bar, the page hidden meanwhile', moment: { handOvers: barRank + 1 }, away: true },
            { where: 'in the errors', moment: { handOvers: firstError + 1, sinceLast: 40 } },
            { where: 'in the last 3 s', moment: { handOvers: expected.writes.length, sinceLast: 2000 } },
        ];
        const stages = [];
        for (const { where, moment, away } of moments) {
            stages.push(await pauseOnce(engine, moment, away));
            // Said as it goes, so that a check given up on says where it was.
            console.log(`${where}: paused and resumed`);
        }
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
        expectWords(await engine.evaluate(readWordsInPage), says.held, 'at the end, on a loop');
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
            expectWords(paused.words, says.paused, `${where}, as the button is pressed`);
            expectWords(after.words, says.paused, `${where}, ${pausedFor / 1000} s on`);
            expectWords(resumed.words, says.resumed, `${where}, as the button is pressed again`);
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
            // The cut pause, from the last hand-over before the press (main's call, for none) to the
            // next one (main's return, after the last), its paused stretch taken out.
            const rank = paused.handOvers;
            const cut = cutPause(rank);
            const stretch = resumed.at - paused.at;
            const lastAt = rank === 0 ? 0 : record.handOvers[rank - 1].at;
            const nextAt = record.handOvers[rank]?.at ?? record.endedAt;
            const ran = paused.at - lastAt;
            const took = nextAt - lastAt - stretch;
            expect(
                took >= cut - earliness && took <= cut + resumeBound,
                `${where}, the ${cut} ms pause that the press cut ${ran.toFixed(0)} ms in takes ${took.toFixed(1)} ms, `
                    + `its ${(stretch / 1000).toFixed(2)} s paused taken out: only its rest is waited after the resume `
                    + `(${cut} to ${cut + resumeBound} ms)`,
            );
            const program = programs.find((candidate) => candidate.calledMainAt > resumed.at);
            const waited = program?.waitsBeforeFirst?.reduce((sum, wait) => sum + wait, 0) ?? NaN;
            const rest = cut - ran;
            expect(
                waited <= rest + earliness && waited >= rest - resumeBound,
                `${where}, resumed, the fresh program's pauses wait, before its next write, what was left of the cut `
                    + `pause, less its own start: ${waited.toFixed(1)} ms (${JSON.stringify(program?.waitsBeforeFirst)}; `
                    + `${Math.max(0, rest - resumeBound).toFixed(1)} to ${rest.toFixed(1)} ms)`,
            );
            pauses.push({ after: rank, stretch });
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

        // Each paused stretch, from the press that paused to the one that resumed, taken out of what followed.
        const played = withoutPausedStretches(record, pauses);
        expectTheRunInTime(engine, expected, played, `paused ${moments.length} times, its paused stretches taken out`);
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
        const [holdPaused, holdResumed] = await engine.evaluate(() => window.presses.slice(-2));
        expectWords(holdPaused.words, says.paused, 'the hold paused');
        expectWords(holdResumed.words, says.held, 'the hold resumed');
        const resumedAt = holdResumed.sharedAt;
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
