// The show on a loop, for a screen that nobody sits at (a shop window, a
// projector, a stream): asked for by the word `loop` in the page's address
// (index.html?loop, embed.html?loop). Each run's final screen stays for a hold,
// then the next run begins, at the next moment someone can see it, as the first does.
import { whenFirstSeen } from './sight.js';

// How long a run's final screen stays before the next run is asked for: the
// status line says "dix secondes".
export const holdBetweenRuns = 10000;
export const holdWords = 'Le spectacle reprendra dans dix secondes.';

// Whether an address's query (location.search) asks for the loop: `loop` among its
// parameters, alone or with a value, beside any other.
export function asksForLoop(search) {
    return new URLSearchParams(search).has('loop');
}

// Calls `begin` once the hold is over, at the first moment from then on that
// someone can see `element`; `unseen`, if no one can when the hold is over.
// Aborting `signal` (a visitor's replay, a host's "slide:stop") ends the wait,
// its timer and its listeners with it.
export function afterTheHold(element, signal, { begin, unseen }) {
    const timer = setTimeout(() => whenFirstSeen(element, begin, { signal, unseen }), holdBetweenRuns);
    signal.addEventListener('abort', () => clearTimeout(timer), { once: true });
}
