// Whether this browser can play the show at all, asked before the page starts
// anything. It runs in older browsers still (package.json's `runs`), to tell them in
// plain words why they cannot: ESLint reads it against them.

// The words for a browser that cannot play, or null where it can, as far as the page
// can tell before the program runs: the worker tests its own pauses.
export function whyItCannotPlay() {
    if (typeof WebAssembly !== 'object') {
        return 'Ce navigateur ne sait pas jouer le spectacle : il lui faut WebAssembly.';
    }
    // The newest of what the page needs: xterm.js draws its rows with replaceChildren
    // (Chrome 86, Firefox 78, Safari 14). The scripts are built to run in older
    // browsers, to say so.
    if (typeof Element.prototype.replaceChildren !== 'function') {
        return 'Ce navigateur ne sait pas jouer le spectacle : il est trop ancien.';
    }
    return null;
}
