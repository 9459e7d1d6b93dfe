// Plays the show in the page's terminal, as starting the program does: a fresh
// instance of the compiled program runs main, and every write of its standard
// output goes to xterm.js at once, bytes unchanged. The hand-overs are kept in
// `show.handOvers`, with their moments on the page's clock, for whoever checks them.
'use strict';

const show = {
    terminal: null,
    startedAt: 0,  // performance.now() when main was called
    handOvers: [], // { at: milliseconds since startedAt, bytes: Uint8Array }
    ended: false,
    endedAt: null, // milliseconds since startedAt when main returned
    exitStatus: null,
};
window.show = show;

function say(text) {
    document.getElementById('status').textContent = text;
}

function openTerminal() {
    // The colours of a usual dark terminal; bold ones drawn brighter, in the same hues.
    const terminal = new Terminal({
        cols: 80,
        rows: 24,
        convertEol: true, // a line feed starts a new line, as a terminal driver makes it
        cursorBlink: false,
        disableStdin: true,
        fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', monospace",
        fontSize: 15,
        theme: { background: '#161616', foreground: '#d0d0d0' },
    });
    terminal.open(document.getElementById('terminal'));
    return terminal;
}

async function play() {
    const replay = document.getElementById('replay');
    replay.hidden = true;
    show.terminal.reset();
    show.handOvers = [];
    show.ended = false;
    show.endedAt = null;
    show.exitStatus = null;
    show.startedAt = 0;
    say('');
    const program = await createEntrevers({
        handOver(bytes) {
            show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
            show.terminal.write(bytes);
        },
    });
    show.startedAt = performance.now();
    show.exitStatus = await program.ccall('main', 'number', [], [], { async: true });
    show.endedAt = performance.now() - show.startedAt;
    show.ended = true;
    say('Le spectacle est terminé.');
    replay.hidden = false;
    replay.focus();
}

function start() {
    if (typeof WebAssembly !== 'object' || typeof createEntrevers !== 'function') {
        say('Ce navigateur ne sait pas jouer le spectacle : il lui faut WebAssembly.');
        return;
    }
    show.terminal = openTerminal();
    const playAndReport = () => play().catch((error) => say(`Le spectacle s'est arrêté : ${error}`));
    document.getElementById('replay').addEventListener('click', playAndReport);
    playAndReport();
}

start();
