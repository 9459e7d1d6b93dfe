// Plays the show in the page's terminal, as starting the program does: a fresh
// instance of the compiled program runs main in a worker of its own, where the
// browser does not slow its pauses down when the tab is hidden, and every write
// of its standard output goes to xterm.js as soon as it reaches the page, bytes
// unchanged. The hand-overs are kept in `show.handOvers`, with the moments they
// reached the terminal on the page's clock, for whoever checks them.
import { keepFitted, largestFontSize } from './fit.js';
import { loadScript } from './load.js';
import { createNarrator } from './narration.js';
import { loadProgram, runProgram } from './program.js';

const show = {
    terminal: null,
    narrator: null, // tells a screen reader each line once it is complete
    program: null, // the worker that runs the program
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
    // A usual dark terminal's colours, each readable on its background (WCAG AA,
    // 4.5:1 and more); bold ones drawn brighter, in the same hues.
    const terminal = new xterm.Terminal({
        cols: 80,
        rows: 24,
        convertEol: true, // a line feed starts a new line, as a terminal driver makes it
        cursorBlink: false,
        cursorInactiveStyle: 'block', // the page never has the terminal's focus: show where it would type
        disableStdin: true,
        fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', monospace",
        fontSize: largestFontSize,
        theme: {
            background: '#161616',
            foreground: '#d0d0d0',
            black: '#2e2e2e',
            red: '#ee4e4e',
            green: '#3cc43c',
            yellow: '#d6b53a',
            blue: '#5c8cff',
            magenta: '#c25ed1',
            cyan: '#3ab8c9',
            white: '#d0d0d0',
            brightBlack: '#8a8a8a',
            brightRed: '#ff6a6a',
            brightGreen: '#55e055',
            brightYellow: '#f5dc5a',
            brightBlue: '#7aa0ff',
            brightMagenta: '#e07cf0',
            brightCyan: '#5fd7e6',
            brightWhite: '#f2f2f2',
        },
    });
    terminal.open(document.getElementById('terminal'));
    keepFitted(terminal);
    return terminal;
}

async function play() {
    const button = document.getElementById('replay');
    button.hidden = true;
    say('');
    await loadScript('xterm.js', () => typeof window.xterm?.Terminal === 'function');
    show.terminal ??= openTerminal();
    show.narrator ??= createNarrator(document.getElementById('narration'));
    await loadProgram();
    show.program?.terminate();
    show.terminal.reset();
    // xterm.js draws no cursor until its terminal has had the keyboard's focus,
    // which the page never gives it, or has switched screens: this switch to the
    // screen it is on changes nothing else, and the cursor shows from the start.
    show.terminal.write('\x1b[?47l');
    show.narrator.reset();
    show.handOvers = [];
    show.ended = false;
    show.endedAt = null;
    show.exitStatus = null;
    show.startedAt = 0;
    show.exitStatus = await runProgram({
        onWorker: (worker) => {
            show.program = worker;
        },
        handOver: (bytes) => {
            show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
            show.terminal.write(bytes);
            show.narrator.write(bytes);
            if (show.handOvers.length === 1) say('');
        },
        started: (startedAt) => {
            show.startedAt = startedAt;
            say("Le spectacle a commencé : dix secondes de silence d'abord.");
        },
    });
    show.endedAt = performance.now() - show.startedAt;
    show.ended = true;
    show.program.terminate();
    show.program = null;
    say('Le spectacle est terminé.');
    button.textContent = 'Rejouer le spectacle';
    button.hidden = false;
    button.focus();
}

function playOrTell() {
    play().catch((error) => {
        console.error(error);
        say(error.forVisitor ?? "Le spectacle s'est arrêté avant la fin, sur une erreur de la page.");
        const button = document.getElementById('replay');
        button.textContent = 'Réessayer';
        button.hidden = false;
    });
}

function start() {
    if (typeof WebAssembly !== 'object') {
        say('Ce navigateur ne sait pas jouer le spectacle : il lui faut WebAssembly.');
        return;
    }
    document.getElementById('replay').addEventListener('click', playOrTell);
    playOrTell();
}

start();
