// The show in a tab that the visitor leaves for another one from 2 s on, in real
// time: it keeps its time there, and shows at once what it has typed when the
// visitor comes back.
//   node check-hidden-tab.mjs CHECK PAGE_FOLDER EXPECTED_SHOW_PROGRAM ARTEFACT_FOLDER
// CHECK is one of:
//   away:ENGINE         hidden from 2 s to 40 s, in chromium (throttling hidden tabs, as
//                       visitors' does) or firefox
//   away-to-end:ENGINE  hidden from 2 s until the show is over
//   away-then-to-end:webkit
//                       both around one show: hidden from 2 s to 40 s, then from 42 s until
//                       the show is over; in WebKit, hidden means its window minimised
// The page records when it was hidden and shown, and that its own timers were
// throttled meanwhile (every engine wakes a hidden page's about once a second),
// so that the check shows its tab was hidden as a visitor's is.
import { expectedLinesAfter } from '../support/expected-show.mjs';
import {
    checkArguments,
    expectTheWholeShow,
    lateness,
    pause,
    recordVisibilityInPage,
    untilInPage,
    waitForStart,
    withPage,
} from '../support/page-driver.mjs';
import { readStageInPage } from '../support/page-readers.mjs';
import { expect, finish } from '../support/report.mjs';

const context = checkArguments(
    'check-hidden-tab.mjs away:ENGINE|away-to-end:ENGINE|away-then-to-end:webkit',
    (name, argument) =>
        (['away', 'away-to-end'].includes(name) && ['chromium', 'firefox'].includes(argument))
        || (name === 'away-then-to-end' && argument === 'webkit'),
);
const { expected } = context;

// Unhidden, this timer ticks ten times as often as a hidden page's are woken.
const tickEvery = 100;

// In the page: resolves once it has drawn a frame, awake again.
function drawnInPage() {
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
}

// A visitor who opens the page, looks at another tab for each of `absences`, from
// `from` until `backAt` ms after main was called, and comes back each time.
async function checkAway(engineName, absences) {
    await withPage(context, { engine: engineName, throttled: true }, async (engine) => {
        await engine.open();
        await waitForStart(engine);
        await engine.evaluate(recordVisibilityInPage, tickEvery);
        for (const [index, { from, backAt }] of absences.entries()) {
            await engine.evaluate(untilInPage, { moment: from });
            await engine.hide();
            const hiddenAt = performance.now();
            // Nothing asks the hidden page anything: that would wake it.
            await pause(backAt - from);
            await engine.reveal();
            await engine.evaluate(drawnInPage);
            const back = {
                ...(await engine.evaluate(readStageInPage)),
                ...(await engine.evaluate(() => ({ visibility: window.visibility, ticks: window.ticks }))),
            };
            console.log(
                `hidden for ${((performance.now() - hiddenAt) / 1000).toFixed(1)} s; back at `
                    + `${(back.at / 1000).toFixed(2)} s, ${back.lines.join('').replace(/\s/g, '').length} characters on screen, `
                    + `after ${back.handOvers} hand-overs`,
            );

            // The tab was hidden from `from` until it came back, and nothing showed it meanwhile.
            const [recordedAt] = back.visibility;
            const [hidden, shown] = back.visibility
                .slice(1 + 2 * index)
                .map((change) => ({ ...change, at: change.sinceStart }));
            expect(
                back.visibility.length === 3 + 2 * index
                    && recordedAt.state === 'visible'
                    && hidden.state === 'hidden'
                    && hidden.at >= from
                    && hidden.at < from + 3000
                    && shown.state === 'visible'
                    && shown.at >= backAt - lateness,
                `the page was in view, then hidden from ${from / 1000} s until it came back `
                    + `(${JSON.stringify(back.visibility.slice(2 * index))})`,
            );
            if (hidden && shown) {
                const ticks = back.ticks.filter((at) => at > hidden.at + 1000 && at < shown.at).length;
                const unthrottled = (shown.at - hidden.at - 1000) / tickEvery;
                console.log(
                    `while hidden, the page's own timer ticked ${ticks} times, against ${unthrottled.toFixed(0)} in view`,
                );
                expect(
                    ticks <= unthrottled / 4,
                    `${engineName} throttled the hidden page's own timers, as it does `
                        + `a visitor's (${ticks} ticks of ${unthrottled.toFixed(0)})`,
                );
            }

            // On screen at once: every hand-over that had reached the page, and they kept their time while hidden.
            const shownText = back.lines
                .map((line) => line.trimEnd())
                .join('\n')
                .trimEnd();
            const handedOver = expectedLinesAfter(expected, back.handOvers).join('\n').trimEnd();
            if (shownText !== handedOver) console.log(`on screen:\n${shownText}\nhanded over:\n${handedOver}`);
            expect(
                shownText === handedOver,
                `back at ${(back.at / 1000).toFixed(2)} s, the terminal holds all that the `
                    + `${back.handOvers} hand-overs brought (${JSON.stringify(back.lines.filter((line) => line !== '').at(-1))})`,
            );
            const due = expected.writes.filter((write) => write.at <= back.at - lateness).length;
            expect(
                back.handOvers >= due,
                `by then, every write due ${lateness / 1000} s before had been handed over `
                    + `(${back.handOvers} of ${due})`,
            );
        }
        const hiddenFor = absences.map(({ from, backAt }) => `${from / 1000} s to ${(backAt / 1000).toFixed(1)} s`);
        await expectTheWholeShow(engine, expected, `hidden from ${hiddenFor.join(', then from ')}`);
    });
}

const toTheEnd = expected.totalMillis + 2000;
const absences = {
    away: [{ from: 2000, backAt: 40000 }],
    'away-to-end': [{ from: 2000, backAt: toTheEnd }],
    'away-then-to-end': [
        { from: 2000, backAt: 40000 },
        { from: 42000, backAt: toTheEnd },
    ],
};
await checkAway(context.argument, absences[context.name]);
finish();
