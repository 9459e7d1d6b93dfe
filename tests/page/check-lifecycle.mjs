// The show's lifecycle as a visitor and its host drive it together, in real
// time, with the button's and the status line's words read at each state as a
// visitor reads them (written here by hand).
//   node check-lifecycle.mjs lifecycle:ENGINE PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// In chromium, firefox or webkit, the embed in a host's page, below its first
// screen: it waits; the host's "slide:start" plays it; paused, the host's
// "slide:start" leaves it paused, and its "slide:stop" stops it; "slide:start"
// plays it from the start again; five presses in quick succession leave it
// paused, with no program running, and one more resumes it; a press 50 ms before
// main returns pauses it, and one more resumes it to its end; a press as it ends
// plays it again; the host's "slide:stop" stops that. The run from that second
// "slide:start" to its end, its paused stretches taken out, is the exact show.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { engineNames } from '../support/engines.mjs';
import {
    checkArguments,
    countLiveWorkersInPage,
    expectTheRunInTime,
    expectWords,
    offersInPage,
    pause,
    postToFrameInPage,
    recordMessagesInPage,
    recordPressesInPage,
    untilInPage,
    waitForFrame,
    waitForStart,
    withPage,
    withoutPausedStretches,
    writeHostPage,
} from '../support/page-driver.mjs';
import { readShowInPage, readStageInPage, readWordsInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';

const context = checkArguments(
    'check-lifecycle.mjs lifecycle:ENGINE',
    (name, argument) => name === 'lifecycle' && engineNames.includes(argument),
);
const { expected } = context;

// What the button and the status line say in each state, as a visitor reads them.
const says = {
    waiting: { button: null, status: "Le spectacle commencera dès qu'il sera en vue." },
    started: { button: 'Mettre en pause', status: "Le spectacle a commencé : dix secondes de silence d'abord." },
    playing: { button: 'Mettre en pause', status: '' },
    paused: { button: 'Reprendre', status: 'Le spectacle est en pause.' },
    resumed: { button: 'Mettre en pause', status: 'Le spectacle reprend.' },
    stopped: { button: null, status: 'Le spectacle recommencera quand sa page le demandera.' },
    ended: { button: 'Rejouer le spectacle', status: 'Le spectacle est terminé.' },
};
// How long the quick presses' last pause is held, and how long before main's return the press near the end comes.
const pausedFor = 3000;
const beforeTheEnd = 50;
const quickPresses = 5;

const hostFolder = join(context.artefacts, 'hosts', `${context.name}-${context.argument}`);
mkdirSync(hostFolder, { recursive: true });

// In the page: from now on, presses the show's button, as a visitor would, the
// moment that the run ends (looking every few milliseconds).
function pressAsItEndsInPage() {
    const look = () => {
        if (show.ended) document.getElementById('show-control').click();
        else setTimeout(look, 2);
    };
    look();
}

async function checkLifecycle(engineName) {
    const options = { engine: engineName, hostFolder, beforeScripts: [countLiveWorkersInPage] };
    await withPage(context, options, async (engine) => {
        const origin = engine.origin;
        await engine.openHost(
            writeHostPage(hostFolder, 'post.html', {
                title: 'A post with the show below its first screen',
                head: '<style>body { margin: 0; } iframe { border: 0; display: block; }</style>\n',
                body:
                    '<p style="height: 300vh">A long introduction.</p>\n'
                    + `<iframe id="show" src="${origin}/embed.html" title="entrevers, le spectacle" width="700" `
                    + 'height="450" allow="fullscreen"></iframe>',
            }),
        );
        const view = await waitForFrame(engine, 'embed.html');
        await view.waitUntil(() => document.getElementById('status')?.textContent !== '', 20000);
        await view.evaluate(recordMessagesInPage);
        await view.evaluate(recordPressesInPage, readWordsInPage.toString());
        let messages = 0;
        // Posts the host's `message` and resolves once the frame has handled it.
        const post = async (message) => {
            messages += 1;
            await engine.evaluate(postToFrameInPage, { frame: 'show', message });
            await view.waitUntil((count) => window.messagesReceived.length >= count, 20000, messages);
        };
        const press = async (next) => {
            await view.click('#show-control');
            await view.waitUntil(offersInPage, 10000, next);
        };
        const stage = () => view.evaluate(readStageInPage);
        const words = () => view.evaluate(readWordsInPage);
        const presses = () => view.evaluate(() => window.presses);

        expectWords(await words(), says.waiting, 'below the first screen, before anything');
        await post('slide:start');
        await waitForStart(view);
        expectWords(await words(), says.started, 'at the host\'s "slide:start", once main is called');

        // The visitor scrolls down to it (WebKit's driver presses nothing out of view); it is under way already.
        await engine.evaluate(() => document.getElementById('show').scrollIntoView({ block: 'center' }));
        // Paused, "slide:start" leaves it so; "slide:stop" stops it.
        await view.evaluate(untilInPage, { moment: 2000 });
        await press('resume');
        const first = await stage();
        await post('slide:start');
        const stillPaused = { ...(await stage()), liveWorkers: await view.evaluate(() => window.liveWorkers) };
        expect(
            stillPaused.paused
                && !stillPaused.running
                && stillPaused.liveWorkers === 0
                && stillPaused.startedAt === first.startedAt
                && stillPaused.handOvers === first.handOvers,
            `paused, the host's "slide:start" leaves it paused: no program runs, the same run `
                + `(${stillPaused.paused ? 'paused' : 'not paused'}, ${stillPaused.liveWorkers} workers live, `
                + `started at ${stillPaused.startedAt.toFixed(1)} ms, then ${first.startedAt.toFixed(1)} ms)`,
        );
        expectWords(await words(), says.paused, 'paused, after the host\'s "slide:start"');
        await post('slide:stop');
        await view.waitUntil(() => show.startedAt === 0, 10000).catch(() => {});
        const stopped = await stage();
        expect(
            !stopped.paused && !stopped.running && stopped.startedAt === 0 && stopped.text === '',
            `paused, the host's "slide:stop" stops it, the terminal emptied (started at ${stopped.startedAt}, `
                + `${stopped.running ? 'a program runs' : 'none runs'}, ${JSON.stringify(stopped.text.slice(0, 40))})`,
        );
        expectWords(await words(), says.stopped, 'paused, then stopped by the host\'s "slide:stop"');

        // Played again from the start; presses in quick succession.
        await post('slide:start');
        await waitForStart(view);
        expectWords(await words(), says.started, 'at the host\'s "slide:start" once more, once main is called');
        const from = (await presses()).length;
        await view.evaluate(untilInPage, { moment: 2000 });
        for (let count = 0; count < quickPresses; count += 1) await view.click('#show-control');
        await view.waitUntil(offersInPage, 10000, 'resume');
        await pause(pausedFor);
        const quick = (await presses()).slice(from);
        const actions = quick.map((quickPress) => quickPress.action).join(' ');
        const wanted = Array.from({ length: quickPresses }, (_, index) => (index % 2 ? 'resume' : 'pause')).join(' ');
        expect(actions === wanted, `${quickPresses} quick presses pause and resume in turn (${actions})`);
        quick.forEach((quickPress, index) =>
            expectWords(
                quickPress.words,
                index % 2 ? says.resumed : says.paused,
                `press ${index + 1} of ${quickPresses} in quick succession`,
            ),
        );
        const afterQuick = { ...(await stage()), liveWorkers: await view.evaluate(() => window.liveWorkers) };
        expect(
            afterQuick.paused && !afterQuick.running && afterQuick.liveWorkers === 0 && afterQuick.handOvers === 0,
            `${pausedFor / 1000} s after the last of them, it is paused, no program runs and nothing has come `
                + `(${afterQuick.liveWorkers} workers live, ${afterQuick.handOvers} hand-overs)`,
        );
        expectWords(await words(), says.paused, `${pausedFor / 1000} s after the quick presses`);
        await press('pause');

        // A press just before main returns pauses it; one more resumes it to its end; a press as it ends plays it again.
        const endsAfter = expected.totalMillis - expected.writes.at(-1).at;
        const clickSource = `() => document.getElementById('show-control').click()`;
        await view.evaluate(untilInPage, {
            handOvers: expected.writes.length,
            sinceLast: endsAfter - beforeTheEnd,
            reader: clickSource,
        });
        await view.waitUntil(offersInPage, 10000, 'resume').catch(() => {});
        await pause(1000);
        const [nearTheEnd] = (await presses()).slice(-1);
        expect(
            nearTheEnd.action === 'pause' && nearTheEnd.handOvers === expected.writes.length,
            `a press ${beforeTheEnd} ms before main returns pauses it, after all ${expected.writes.length} hand-overs `
                + `(${nearTheEnd.action}, after ${nearTheEnd.handOvers})`,
        );
        expectWords(nearTheEnd.wordsBefore, says.playing, `${beforeTheEnd} ms before main returns`);
        expectWords(nearTheEnd.words, says.paused, `paused ${beforeTheEnd} ms before main returns`);
        const held = await stage();
        expect(
            held.paused && !held.ended && !held.running,
            `1 s on, it is still paused, not ended (${held.ended ? 'ended' : 'not ended'})`,
        );
        const pressed = (await presses()).length;
        await view.evaluate(pressAsItEndsInPage);
        await press('pause');
        await view.waitUntil((count) => window.presses.length >= count, 20000, pressed + 2).catch(() => {});
        const [resumed, asItEnds] = (await presses()).slice(-2);
        expectWords(resumed.words, says.resumed, 'resumed for its last moments');
        expectWords(asItEnds.wordsBefore, says.ended, 'at its end');
        expectWords(asItEnds.words, says.playing, 'pressed as it ends');
        expect(asItEnds.action === 'replay', `pressed as it ends, the button plays it again (${asItEnds.action})`);
        await view.waitUntil(() => show.previousRun?.ended === true && show.startedAt > 0, 20000).catch(() => {});
        const record = await view.evaluate(readShowInPage, true);
        await post('slide:stop');
        await view.waitUntil(() => show.startedAt === 0, 10000).catch(() => {});
        expectWords(await words(), says.stopped, 'played again, then stopped by the host\'s "slide:stop"');

        // The run, each paused stretch, from the press that paused to the one that resumed, taken out.
        const run = (await presses()).slice(from, -1);
        const cuts = [];
        run.forEach((paused, index) => {
            if (paused.action === 'pause' && run[index + 1]?.action === 'resume') {
                cuts.push({ after: paused.handOvers, stretch: run[index + 1].at - paused.at });
            }
        });
        const played = withoutPausedStretches(record, cuts);
        expectTheRunInTime(view, expected, played, `paused ${cuts.length} times, its paused stretches taken out`);
        await engine.shoot(`lifecycle-${engineName}`);
    });
}

await checkLifecycle(context.argument);
finish();
