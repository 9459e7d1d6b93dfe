// The show on a loop, for a screen that nobody sits at (a shop window, a
// projector, a stream): asked for by the word `loop` in the page's address
// (index.html?loop, embed.html?loop), unless its value says no (loop=0, loop=false,
// loop=no). Each run's final screen stays for a hold, then the next run begins, at
// the next moment someone can see it, as the first does.
import { whenFirstSeen } from './sight.js';

// How long a run's final screen stays before the next run is asked for: the
// status line says "dix secondes".
export const holdBetweenRuns = 10000;
export const holdWords = 'Le spectacle reprendra dans dix secondes.';

// The values of `loop` that say no, as other players' share links write them.
const noLoopValues = ['0', 'false', 'no'];

// Whether an address's query (location.search) asks for the loop: `loop` among its
// parameters, beside any other, alone or with any value but those that say no,
// in any case (the first `loop` counts; its name is read as written, in lower case).
export function asksForLoop(search) {
    const value = new URLSearchParams(search).get('loop');
    return value !== null && !noLoopValues.includes(value.toLowerCase());
}

// Calls `begin` once the hold is over, at the first moment from then on that
// someone can see `element`; `unseen`, if no one can when the hold is over.
// Aborting `signal` (a visitor's replay, a host's "slide:stop") ends the wait,
// its timer and its listeners with it.
export function afterTheHold(element, signal, { begin, unseen }) {
    const timer = setTimeout(() => whenFirstSeen(element, begin, { signal, unseen }), holdBetweenRuns);
    signal.addEventListener('abort', () => clearTimeout(timer), { once: true });
}
