// Plays the show in the page's terminal, as starting the program does: a fresh
// instance of the compiled program runs main in a worker of its own, where the
// browser does not slow its pauses down when the tab is hidden, and every write
// of its standard output goes to xterm.js as soon as it reaches the page, bytes
// unchanged. The hand-overs are kept in `show.handOvers`, with the moments they
// reached the terminal on the page's clock, for whoever checks them.
'use strict';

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

// A failure to tell the visitor in plain words; the details go to the console.
function loadFailure(file, reason, cause) {
    const error = new Error(`${file} could not be loaded: ${reason}`, { cause });
    error.forVisitor = `Le spectacle n'a pas pu être chargé : le fichier ${file} n'est pas arrivé (${reason}).`;
    return error;
}

async function fetchFile(file) {
    // A page opened from disk cannot ask again, and its file is simply not in the folder.
    if (location.protocol === 'file:') throw loadFailure(file, 'absent du dossier de la page');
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

// What to tell a visitor whose browser cannot start the program's worker.
function workerFailure(cause) {
    const error = new Error('the program\'s worker could not start', { cause });
    error.forVisitor = location.protocol === 'file:'
        ? 'Ce navigateur ne joue pas le spectacle depuis un dossier ouvert sur le disque : servez le dossier '
            + 'par un serveur web (par exemple « python3 -m http.server » dans le dossier), puis ouvrez '
            + 'http://localhost:8000.'
        : "Ce navigateur n'a pas pu lancer le programme du spectacle.";
    return error;
}

// What to tell a visitor whose browser does not let the program's worker block
// between two letters (Atomics.wait on a shared WebAssembly.Memory).
function pauseFailure(cause) {
    const error = new Error(`the program's worker may not block: ${cause}`);
    error.forVisitor = 'Ce navigateur ne sait pas jouer le spectacle : il ne laisse pas son programme attendre '
        + 'entre deux lettres.';
    return error;
}

// A fresh instance of the program, in a worker made from entrevers.js, which
// holds both its code and its WebAssembly: nothing is fetched. `handOver` gets
// each write of its standard output; resolves to main's exit status.
function runProgram(handOver, started) {
    return new Promise((resolve, reject) => {
        let worker;
        try {
            const source = new Blob([`(${entreversProgram.worker})();`], { type: 'text/javascript' });
            const url = URL.createObjectURL(source);
            worker = new Worker(url);
            worker.addEventListener('message', () => URL.revokeObjectURL(url), { once: true });
        } catch (error) {
            reject(workerFailure(error));
            return;
        }
        show.program = worker;
        worker.onerror = (event) => {
            event.preventDefault();
            reject(workerFailure(event.message));
        };
        worker.onmessage = ({ data }) => {
            if (data.handOver) handOver(data.handOver);
            else if (data.handOverError) {
                const text = new TextDecoder().decode(data.handOverError);
                console.error(`the program wrote to its standard error: ${text}`);
            } else if (data.startedAt !== undefined) started(data.startedAt - performance.timeOrigin);
            else if (data.exitStatus !== undefined) resolve(data.exitStatus);
            else if (data.failure) reject(new Error(`the program could not start: ${data.failure}`));
            else if (data.cannotPause) reject(pauseFailure(data.cannotPause));
        };
        worker.postMessage({ wasm: entreversProgram.wasm });
    });
}

async function play() {
    const button = document.getElementById('replay');
    button.hidden = true;
    say('');
    await loadScript('xterm.js', () => typeof window.xterm?.Terminal === 'function');
    show.terminal ??= openTerminal();
    show.narrator ??= createNarrator(document.getElementById('narration'));
    await loadScript('entrevers.js', () => typeof entreversProgram === 'object');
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
    show.exitStatus = await runProgram((bytes) => {
        show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
        show.terminal.write(bytes);
        show.narrator.write(bytes);
        if (show.handOvers.length === 1) say('');
    }, (startedAt) => {
        show.startedAt = startedAt;
        say("Le spectacle a commencé : dix secondes de silence d'abord.");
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
