// Plays the show in the page's terminal, as starting the program does: a fresh
// instance of the compiled program runs main in a worker of its own, where the
// browser does not slow its pauses down when the tab is hidden, and every write
// of its standard output goes to xterm.js as soon as it reaches the page, bytes
// unchanged. The hand-overs are kept in `show.handOvers`, with the moments they
// reached the terminal on the page's clock, for whoever checks them.
// The show waits for its audience: it starts the first time someone can see its
// terminal, or when the page that frames it says that its slide is shown. On a
// loop (loop.js), each run after the first waits for it in the same way, once
// the previous run's final screen has stayed for its hold, and the screen is kept
// awake (wake-lock.js) from the first run until a host stops it. From the moment a
// run is asked for to its end, and through a loop's hold, one button lets the
// visitor pause it and resume it; the same button, its words changed, then
// offers to play it again, so that the focus never falls from under it.
import { keepFitted, largestFontSize } from './fit.js';
import { listenToHost } from './host.js';
import { loadScript } from './load.js';
import { controlWords, drawing, initialState, next, statusWords } from './lifecycle.js';
import { afterTheHold, asksForLoop } from './loop.js';
import { createNarrator } from './narration.js';
import { endedRun, loadProgram, runProgram } from './program.js';
import { whenFirstSeen } from './sight.js';
import { keepOutOfTheKeyboard } from './terminal-input.js';
import { whyItCannotPlay } from './too-old.js';
import { createVisitorPause } from './visitor-pause.js';
import { createScreenKeeper } from './wake-lock.js';
import { holdRoomForWords } from './word-room.js';

const show = {
    terminal: null,
    narrator: null, // tells a screen reader each line once it is complete
    program: null, // the worker that runs the program
    startedAt: 0, // performance.now() when main was called
    handOvers: [], // { at: milliseconds since startedAt, bytes: Uint8Array }
    ended: false,
    endedAt: null, // milliseconds since startedAt when main returned
    exitStatus: null,
    runs: 0, // how many runs have started, on a loop or by a replay
    paused: false, // whether the visitor has paused the run, or a loop's hold
    previousRun: null, // the last run that ended before this one: { startedAt, handOvers, ended, endedAt, exitStatus }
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
    const frame = document.getElementById('terminal');
    terminal.open(frame);
    // The listener's log inside the terminal's region, so that the region holds what
    // is told of it; only now, since until the terminal is drawn, the empty frame
    // holds its place (#terminal:empty, page.css).
    frame.append(document.getElementById('narration'));
    keepOutOfTheKeyboard(terminal);
    keepFitted(terminal);
    return terminal;
}

// Where the show stands (lifecycle.js), which every event moves and the button and
// the status line are drawn from.
const onALoop = asksForLoop(location.search);
let lifecycle = initialState({ loop: onALoop });
// The run under way, from the moment it is asked for until main returns: its
// AbortController and the visitor's pause of it.
let run = null;
// On a loop, the wait for the next run once one has ended: its AbortController.
let nextRun = null;
// On a loop, the screen's wake lock: held from the first run on, a visitor's pause
// included, until a host's "slide:stop".
// eslint-disable-next-line compat/compat -- undefined where unknown, and createScreenKeeper then does nothing
const screenKeeper = onALoop ? createScreenKeeper(document, navigator.wakeLock) : null;

// The status line and the one button of the show, as the state has them: each
// changed only where its words change, so that nothing is told twice.
function draw(state) {
    const { status, control } = drawing(state);
    const line = document.getElementById('status');
    if (line.textContent !== status) line.textContent = status;
    const button = document.getElementById('show-control');
    button.hidden = control === null;
    if (control !== null && button.dataset.action !== control) {
        button.dataset.action = control;
        button.textContent = controlWords[control];
    }
    show.paused = state.name === 'paused' || state.name === 'holdPaused';
}

// Moves the show on `event` (lifecycle.js), does the page's part of the move, and draws it.
function send(event) {
    const moved = next(lifecycle, event);
    lifecycle = moved.state;
    if (moved.does !== null) pagesPart[moved.does](event);
    draw(lifecycle);
}

// Resolves once xterm.js has parsed every write handed to it so far: it parses
// them later, in tasks of its own.
const writesParsed = (terminal) => new Promise((resolve) => terminal.write('', resolve));

// The terminal and the listener's region as they are before the show: the
// terminal empty, with its cursor at the top left, and nothing told. What an
// earlier run handed over is parsed first, so that none of it lands after the reset.
async function setTheStage() {
    await loadScript('xterm.js', () => typeof window.xterm?.Terminal === 'function');
    show.terminal ??= openTerminal();
    show.narrator ??= createNarrator(document.getElementById('narration'));
    await writesParsed(show.terminal);
    if (show.ended) {
        const { startedAt, handOvers, ended, endedAt, exitStatus } = show;
        show.previousRun = { startedAt, handOvers, ended, endedAt, exitStatus };
    }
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
}

async function play(signal, visitorPause) {
    await setTheStage();
    show.exitStatus = await visitorPause.whilePlaying(signal, async (stretch, { alreadyWaited, resumedAt }) => {
        await loadProgram();
        if (stretch.aborted) throw endedRun(stretch);
        return runProgram({
            signal: stretch,
            alreadyShown: show.handOvers.length,
            alreadyWaited,
            resumedAt,
            onWorker: (worker) => {
                show.program = worker;
            },
            handOver: (bytes) => {
                show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
                visitorPause.handedOver();
                show.terminal.write(bytes);
                show.narrator.write(bytes);
                send({ type: 'handedOver' });
            },
            // A resumed run keeps the moment its first instance called main.
            started: (startedAt) => {
                visitorPause.calledMain(startedAt);
                if (show.startedAt > 0) return;
                show.startedAt = startedAt;
                show.runs += 1;
                send({ type: 'mainCalled' });
            },
        });
    });
    show.endedAt = performance.now() - show.startedAt;
    show.ended = true;
    show.program.terminate();
    show.program = null;
    run = null;
    // The button stays where it is, its words changed, and nothing moves the
    // focus: a visitor elsewhere on the page stays there, and nothing scrolls.
    send({ type: 'runEnded' });
}

// What went wrong, in plain words for the visitor; the details go to the console.
function fail(error) {
    send({
        type: 'failed',
        error,
        words: error.forVisitor ?? "Le spectacle s'est arrêté avant la fin, sur une erreur de la page.",
    });
}

// On a loop: the next run, once the hold is over and someone can see it.
function waitForTheNextRun() {
    nextRun = new AbortController();
    afterTheHold(document.getElementById('terminal'), nextRun.signal, {
        begin: () => send({ type: 'nextRun' }),
        unseen: () => send({ type: 'holdUnseen' }),
    });
}

// The page's part of each move (lifecycle.js's table names them).
const pagesPart = {
    // A fresh run, any run or wait before it ended.
    startRun() {
        screenKeeper?.hold();
        nextRun?.abort();
        nextRun = null;
        run?.controller.abort();
        const thisRun = { controller: new AbortController(), pause: createVisitorPause() };
        run = thisRun;
        play(thisRun.controller.signal, thisRun.pause).catch((error) => {
            if (thisRun.controller.signal.aborted) return;
            run = null;
            fail(error);
        });
    },
    pauseRun() {
        run.pause.pause();
        show.program = null; // its worker is ended with the stretch it ran
    },
    resumeRun() {
        run.pause.resume();
    },
    // The hold, from its start: after a run, and on a resume of a paused hold, as a pause starts again in full.
    hold: waitForTheNextRun,
    pauseHold() {
        nextRun.abort();
        nextRun = null;
    },
    // Ends the run under way, if any, paused or not, or the wait for the next run
    // on a loop, and sets the stage as it was before the show. A show that has not
    // yet begun still starts on sight; one that has, only at the host's "slide:start".
    stopAll() {
        nextRun?.abort();
        nextRun = null;
        run?.controller.abort();
        run = null;
        show.program = null;
        screenKeeper?.letGo();
        setTheStage().catch(fail);
    },
    // A stopped loop keeps no screen awake on its error.
    letGo({ error }) {
        console.error(error);
        screenKeeper?.letGo();
    },
};

function start() {
    const cannotPlay = whyItCannotPlay();
    if (cannotPlay !== null) {
        say(cannotPlay);
        return;
    }
    // The line of controls keeps one size through every run and hold, and at the
    // end, whatever its words say: the status line's (all but an error's, which
    // ends the show) and the button's.
    holdRoomForWords(document.getElementById('status'), Object.values(statusWords));
    holdRoomForWords(document.getElementById('show-control'), Object.values(controlWords));
    document.getElementById('show-control').addEventListener('click', () => send({ type: 'press' }));
    listenToHost({
        start: () => send({ type: 'hostStart' }),
        stop: () => send({ type: 'hostStop' }),
    });
    draw(lifecycle);
    setTheStage().catch(fail);
    whenFirstSeen(document.getElementById('terminal'), () => send({ type: 'seen' }));
}

start();
