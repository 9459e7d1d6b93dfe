// Plays the show in the page's terminal, as starting the program does: a fresh
// instance of the compiled program runs main, and every write of its standard
// output goes to xterm.js at once, bytes unchanged. The hand-overs are kept in
// `show.handOvers`, with their moments on the page's clock, for whoever checks them.
'use strict';

const show = {
    terminal: null,
    narrator: null, // tells a screen reader each line once it is complete
    startedAt: 0,  // performance.now() when main was called
    handOvers: [], // { at: milliseconds since startedAt, bytes: Uint8Array }
    ended: false,
    endedAt: null, // milliseconds since startedAt when main returned
    exitStatus: null,
};
window.show = show;

// The desktop's size, rows 18 px high; narrower screens get a smaller font.
const largestFontSize = 15;
const smallestFontSize = 4;

function say(text) {
    document.getElementById('status').textContent = text;
}

// A failure to tell the visitor in plain words; the details go to the console.
function loadFailure(file, reason, cause) {
    const error = new Error(`${file} could not be loaded: ${reason}`, { cause });
    error.forVisitor = `Le spectacle n'a pas pu être chargé : le fichier ${file} n'est pas arrivé (${reason}).`;
    return error;
}

async function fetchFile(file) {
    let response;
    try {
        response = await fetch(file);
    } catch (error) {
        throw loadFailure(file, 'pas de réponse du réseau', error);
    }
    if (!response.ok) throw loadFailure(file, `erreur ${response.status}`);
    return response;
}

// Loads a script that did not arrive with the page, for a second try.
function loadScript(file, loaded) {
    if (loaded()) return Promise.resolve();
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = () => (loaded() ? resolve() : reject(loadFailure(file, 'contenu inattendu')));
        // The error event says nothing of why: ask the server again, to name it.
        script.onerror = () => {
            script.remove();
            fetchFile(file).then(() => reject(loadFailure(file, 'contenu illisible')), reject);
        };
        document.head.append(script);
    });
}

// The 80 columns in the width there is, never larger than on a desktop.
function fitTerminal(terminal) {
    const frame = document.getElementById('terminal');
    const screen = frame.querySelector('.xterm-screen');
    const frameStyle = getComputedStyle(frame);
    const parentStyle = getComputedStyle(frame.parentElement);
    const available = frame.parentElement.clientWidth
        - parseFloat(parentStyle.paddingLeft) - parseFloat(parentStyle.paddingRight)
        - parseFloat(frameStyle.paddingLeft) - parseFloat(frameStyle.paddingRight);
    const width = () => screen.getBoundingClientRect().width;
    let size = terminal.options.fontSize;
    size = Math.max(smallestFontSize, Math.min(largestFontSize, (size * available) / width()));
    terminal.options.fontSize = size;
    // Cell widths are rounded to device pixels, so the estimate may be a little wide.
    while (width() > available && size > smallestFontSize) {
        size = Math.max(smallestFontSize, size - 0.25);
        terminal.options.fontSize = size;
    }
}

function openTerminal() {
    // A usual dark terminal's colours, each readable on its background (WCAG AA,
    // 4.5:1 and more); bold ones drawn brighter, in the same hues.
    const terminal = new Terminal({
        cols: 80,
        rows: 24,
        convertEol: true, // a line feed starts a new line, as a terminal driver makes it
        cursorBlink: false,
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
    fitTerminal(terminal);
    window.addEventListener('resize', () => fitTerminal(terminal));
    return terminal;
}

// A fresh instance of the program. The page fetches its WebAssembly itself, so
// that a file that does not arrive can be named.
function startProgram(handOver) {
    return new Promise((resolve, reject) => {
        createEntrevers({
            handOver,
            handOverError(bytes) {
                console.error(`the program wrote to its standard error: ${new TextDecoder().decode(bytes)}`);
            },
            instantiateWasm(imports, receiveInstance) {
                fetchFile('entrevers.wasm')
                    .then((response) => response.arrayBuffer())
                    .then((bytes) => WebAssembly.instantiate(bytes, imports))
                    .then((result) => receiveInstance(result.instance, result.module))
                    .catch(reject);
                return {};
            },
        }).then(resolve, reject);
    });
}

async function play() {
    const button = document.getElementById('replay');
    button.hidden = true;
    say('');
    await loadScript('xterm.js', () => typeof Terminal === 'function');
    show.terminal ??= openTerminal();
    show.narrator ??= createNarrator(document.getElementById('narration'));
    await loadScript('entrevers.js', () => typeof createEntrevers === 'function');
    show.terminal.reset();
    show.narrator.reset();
    show.handOvers = [];
    show.ended = false;
    show.endedAt = null;
    show.exitStatus = null;
    show.startedAt = 0;
    const program = await startProgram((bytes) => {
        show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
        show.terminal.write(bytes);
        show.narrator.write(bytes);
    });
    show.startedAt = performance.now();
    show.exitStatus = await program.ccall('main', 'number', [], [], { async: true });
    show.endedAt = performance.now() - show.startedAt;
    show.ended = true;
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
