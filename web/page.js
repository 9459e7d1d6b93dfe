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
import { afterTheHold, asksForLoop, holdWords } from './loop.js';
import { createNarrator } from './narration.js';
import { endedRun, loadProgram, runProgram } from './program.js';
import { whenFirstSeen } from './sight.js';
import { keepOutOfTheKeyboard } from './terminal-input.js';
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

const waitingWords = "Le spectacle commencera dès qu'il sera en vue.";
const startedWords = "Le spectacle a commencé : dix secondes de silence d'abord.";
// After a host's "slide:stop", once the show has begun: only its "slide:start" plays it again.
const stoppedWords = 'Le spectacle recommencera quand sa page le demandera.';
const pausedWords = 'Le spectacle est en pause.';
const resumedWords = 'Le spectacle reprend.';
const endedWords = 'Le spectacle est terminé.';

// The run under way, from the moment it is asked for until main returns: its
// AbortController and the visitor's pause of it.
let run = null;
// Whether the show has been asked to start, by being seen or by the host: it starts by sight only once.
let begun = false;
// Whether the page's address asks for a loop, and the wait for the next run once one has ended: its AbortController.
const onALoop = asksForLoop(location.search);
let nextRun = null;
// On a loop, the screen's wake lock: held from the first run on, a visitor's pause
// included, until a host's "slide:stop".
// eslint-disable-next-line compat/compat -- undefined where unknown, and createScreenKeeper then does nothing
const screenKeeper = onALoop ? createScreenKeeper(document, navigator.wakeLock) : null;
// Whether the visitor has paused a loop's hold: no next run is waited for until they resume.
let holdPaused = false;
// Whether the status line is cleared by the next hand-over.
let clearStatusOnHandOver = false;

// The one button of the show: what pressing it does now, with its words, or null to hide it.
const controlWords = {
    pause: 'Mettre en pause',
    resume: 'Reprendre',
    replay: 'Rejouer le spectacle',
    retry: 'Réessayer',
};
function offer(action) {
    const button = document.getElementById('show-control');
    button.hidden = action === null;
    if (action === null) return;
    button.dataset.action = action;
    button.textContent = controlWords[action];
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
    offer('pause');
    say('');
    await setTheStage();
    show.exitStatus = await visitorPause.whilePlaying(signal, async (stretch) => {
        await loadProgram();
        if (stretch.aborted) throw endedRun(stretch);
        return runProgram({
            signal: stretch,
            alreadyShown: show.handOvers.length,
            onWorker: (worker) => {
                show.program = worker;
            },
            handOver: (bytes) => {
                show.handOvers.push({ at: performance.now() - show.startedAt, bytes });
                show.terminal.write(bytes);
                show.narrator.write(bytes);
                if (clearStatusOnHandOver) say('');
                clearStatusOnHandOver = false;
            },
            // A resumed run keeps the moment its first instance called main.
            started: (startedAt) => {
                if (show.startedAt > 0) return;
                show.startedAt = startedAt;
                show.runs += 1;
                say(startedWords);
                clearStatusOnHandOver = true;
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
    if (onALoop) {
        say(holdWords);
        offer('pause');
        waitForTheNextRun();
    } else {
        say(endedWords);
        offer('replay');
    }
}

// Says what went wrong, in plain words, and offers to try again; the details go to the console.
function tell(error) {
    console.error(error);
    say(error.forVisitor ?? "Le spectacle s'est arrêté avant la fin, sur une erreur de la page.");
    offer('retry');
    // A stopped loop keeps no screen awake on its error.
    screenKeeper?.letGo();
}

// The visitor's button pauses the run or the loop's hold, and resumes it.
function pauseShow() {
    if (run !== null) {
        run.pause.pause();
        show.program = null; // its worker is ended with the stretch it ran
    } else if (nextRun !== null) {
        nextRun.abort();
        nextRun = null;
        holdPaused = true;
    } else {
        return;
    }
    show.paused = true;
    offer('resume');
    say(pausedWords);
}

function resumeShow() {
    show.paused = false;
    offer('pause');
    if (run !== null) {
        say(resumedWords);
        clearStatusOnHandOver = true;
        run.pause.resume();
    } else if (holdPaused) {
        // The hold starts again in full, as a pause does.
        holdPaused = false;
        say(holdWords);
        waitForTheNextRun();
    }
}

function pressControl() {
    const { action } = document.getElementById('show-control').dataset;
    if (action === 'pause') pauseShow();
    else if (action === 'resume') resumeShow();
    else playOrTell();
}

// On a loop: the next run, once the hold is over and someone can see it.
function waitForTheNextRun() {
    nextRun = new AbortController();
    afterTheHold(document.getElementById('terminal'), nextRun.signal, {
        begin: playOrTell,
        unseen: () => say(waitingWords),
    });
}

function playOrTell() {
    begun = true;
    screenKeeper?.hold();
    nextRun?.abort();
    nextRun = null;
    holdPaused = false;
    show.paused = false;
    run?.controller.abort();
    const thisRun = { controller: new AbortController(), pause: createVisitorPause() };
    run = thisRun;
    play(thisRun.controller.signal, thisRun.pause).catch((error) => {
        if (thisRun.controller.signal.aborted) return;
        run = null;
        tell(error);
    });
}

// Ends the run under way, if any, paused or not, or the wait for the next run on
// a loop, and sets the stage as it was before the show. A show that has not yet
// begun still starts on sight; one that has, only at the host's "slide:start".
function stopAndWait() {
    nextRun?.abort();
    nextRun = null;
    holdPaused = false;
    show.paused = false;
    run?.controller.abort();
    run = null;
    show.program = null;
    screenKeeper?.letGo();
    offer(null);
    say(begun ? stoppedWords : waitingWords);
    setTheStage().catch(tell);
}

function start() {
    if (typeof WebAssembly !== 'object') {
        say('Ce navigateur ne sait pas jouer le spectacle : il lui faut WebAssembly.');
        return;
    }
    // The newest of what the page needs, bar the worker's pauses, which the worker
    // tests itself: xterm.js draws its rows with replaceChildren (Chrome 86, Firefox
    // 78, Safari 14). The scripts are built to run in older browsers, to say so.
    if (typeof Element.prototype.replaceChildren !== 'function') {
        say('Ce navigateur ne sait pas jouer le spectacle : il est trop ancien.');
        return;
    }
    // The line of controls keeps one size through every run and hold, and at the
    // end, whatever its words say: the status line's (all but an error's, which
    // ends the show) and the button's.
    holdRoomForWords(document.getElementById('status'), [
        waitingWords,
        startedWords,
        pausedWords,
        resumedWords,
        endedWords,
        holdWords,
        stoppedWords,
    ]);
    holdRoomForWords(document.getElementById('show-control'), Object.values(controlWords));
    document.getElementById('show-control').addEventListener('click', pressControl);
    listenToHost({
        start: () => {
            if (run === null) playOrTell();
        },
        stop: stopAndWait,
    });
    say(waitingWords);
    setTheStage().catch(tell);
    whenFirstSeen(document.getElementById('terminal'), () => {
        if (!begun) playOrTell();
    });
}

start();
