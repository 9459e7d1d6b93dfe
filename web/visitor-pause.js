// A visitor's pause of a run: while paused, nothing of the program runs, so
// nothing reaches the terminal or the listener; on resume the run goes on from
// where it was, in a fresh instance of the program that passes over what was
// already shown (program.js), so that its own pauses still block its thread.
// The pause it was in when paused is not played again: the page measures, on its
// own clock, how long it had run, from the last hand-over (from main's call, or
// from the last resume, if none came since), and the fresh program waits only the rest.
import { endedRun } from './program.js';

// What a clock that the browser coarsens may add to a time it measures (1 ms
// outside Chromium): taken off each measure, so that no write comes early.
const clockGrain = 1;

// One run's pause, made with the run; `now` is the page's clock. Returns
// { pause(), resume(), calledMain(at), handedOver(), whilePlaying(signal, play) }.
export function createVisitorPause(now = () => performance.now()) {
    let paused = false;
    let wake = null; // resolves the wait of a run that is paused
    let stretch = null; // the AbortController of the stretch of the run under way
    // The program's pause under way: since when it has run in this stretch (null
    // before main's first call), what it had run before this stretch, and the last
    // resume's moment, once main has been called.
    let mainCalled = false;
    let pauseSince = null;
    let alreadyWaited = 0;
    let resumedAt = 0;
    // Resolves on resume; rejects if `signal` ends the run first.
    const untilResumed = (signal) =>
        new Promise((resolve, reject) => {
            const end = () => reject(endedRun(signal));
            if (signal.aborted) {
                end();
                return;
            }
            signal.addEventListener('abort', end, { once: true });
            wake = () => {
                signal.removeEventListener('abort', end);
                resolve();
            };
        });

    return {
        pause() {
            if (!paused && pauseSince !== null) alreadyWaited += Math.max(0, now() - pauseSince - clockGrain);
            pauseSince = null;
            paused = true;
            stretch?.abort();
        },
        resume() {
            if (paused && mainCalled) {
                resumedAt = now();
                pauseSince = resumedAt;
            }
            paused = false;
            const waiting = wake;
            wake = null;
            waiting?.();
        },
        // A program called main at `at`: the first one's opening silence runs from there.
        calledMain(at) {
            if (mainCalled) return;
            mainCalled = true;
            pauseSince = at;
        },
        // A write reached the page: the next pause runs from now.
        handedOver() {
            pauseSince = now();
            alreadyWaited = 0;
        },
        // Calls `play(stretchSignal, { alreadyWaited, resumedAt })` once not paused,
        // and again after each pause, until it resolves; `stretchSignal` is aborted by
        // a pause or by `signal`, which ends the whole run and rejects with what
        // `play` rejected with. `alreadyWaited` is how long the pause it was cut in
        // had run (0 before any pause), `resumedAt` the resume's moment (0 before any).
        async whilePlaying(signal, play) {
            for (;;) {
                if (paused) await untilResumed(signal);
                if (signal.aborted) throw endedRun(signal);
                const thisStretch = new AbortController();
                stretch = thisStretch;
                const endStretch = () => thisStretch.abort(signal.reason);
                signal.addEventListener('abort', endStretch, { once: true });
                try {
                    return await play(thisStretch.signal, { alreadyWaited, resumedAt });
                } catch (error) {
                    if (signal.aborted || !thisStretch.signal.aborted) throw error;
                } finally {
                    signal.removeEventListener('abort', endStretch);
                    if (stretch === thisStretch) stretch = null;
                }
            }
        },
    };
}
