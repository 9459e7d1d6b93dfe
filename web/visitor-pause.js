// A visitor's pause of a run: while paused, nothing of the program runs, so
// nothing reaches the terminal or the listener; on resume the run goes on from
// where it was, in a fresh instance of the program that passes over what was
// already shown (program.js), so that its own pauses still block its thread.
// The pause it was in when paused is played again in full.
import { endedRun } from './program.js';

// One run's pause, made with the run. Returns { pause(), resume(), whilePlaying(signal, play) }.
export function createVisitorPause() {
    let paused = false;
    let wake = null; // resolves the wait of a run that is paused
    let stretch = null; // the AbortController of the stretch of the run under way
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
            paused = true;
            stretch?.abort();
        },
        resume() {
            paused = false;
            const waiting = wake;
            wake = null;
            waiting?.();
        },
        // Calls `play(stretchSignal)` once not paused, and again after each pause,
        // until it resolves; `stretchSignal` is aborted by a pause or by `signal`,
        // which ends the whole run and rejects with what `play` rejected with.
        async whilePlaying(signal, play) {
            for (;;) {
                if (paused) await untilResumed(signal);
                if (signal.aborted) throw endedRun(signal);
                const thisStretch = new AbortController();
                stretch = thisStretch;
                const endStretch = () => thisStretch.abort(signal.reason);
                signal.addEventListener('abort', endStretch, { once: true });
                try {
                    return await play(thisStretch.signal);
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
