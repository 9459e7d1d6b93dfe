// The show's program, compiled to WebAssembly: entrevers.js, a classic script
// that the build makes, defines `entreversProgram`, its code, its worker's and
// its WebAssembly in base64. Each run is a fresh instance in a worker of its own.
import { loadScript } from './load.js';

// Resolves once entrevers.js is there, loading it again if it did not arrive.
export function loadProgram() {
    return loadScript('entrevers.js', () => typeof entreversProgram === 'object');
}

// What to tell a visitor whose browser cannot start the program's worker.
function workerFailure(cause) {
    // eslint-disable-next-line es-x/no-error-cause -- ignored where unknown (Chrome 93, Firefox 91, Safari 15)
    const error = new Error("the program's worker could not start", { cause });
    error.forVisitor =
        location.protocol === 'file:'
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
    error.forVisitor =
        'Ce navigateur ne sait pas jouer le spectacle : il ne laisse pas son programme attendre '
        + 'entre deux lettres.';
    return error;
}

// Why a run was ended: the reason its signal was aborted with, or, in a browser
// whose signals have none (before Chrome 98, Firefox 97, Safari 15.4), an AbortError.
export function endedRun(signal) {
    return signal.reason ?? new DOMException('the run was ended', 'AbortError');
}

// A fresh instance of the program, in a worker made from entrevers.js, which
// holds both its code and its WebAssembly: nothing is fetched. `onWorker` gets
// the worker; `handOver` each write of the program's standard output after the
// first `alreadyShown` (a run resumed after a pause, which takes `alreadyWaited`
// ms and the time since `resumedAt`, on the page's clock, off the pause it was
// cut in), and `started` the moment main was called; resolves to main's exit
// status. Aborting `signal` ends the program where it is, and rejects with why (endedRun).
export function runProgram({
    signal,
    alreadyShown = 0,
    alreadyWaited = 0,
    resumedAt = 0,
    onWorker,
    handOver,
    started,
}) {
    return new Promise((resolve, reject) => {
        if (signal.aborted) {
            reject(endedRun(signal));
            return;
        }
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
        onWorker(worker);
        signal.addEventListener(
            'abort',
            () => {
                worker.terminate();
                reject(endedRun(signal));
            },
            { once: true },
        );
        worker.onerror = (event) => {
            event.preventDefault();
            reject(workerFailure(event.message));
        };
        worker.onmessage = ({ data }) => {
            // A message that the worker posted before it was ended may still come: it is the old run's.
            if (signal.aborted) return;
            if (data.handOver) handOver(data.handOver);
            else if (data.handOverError) {
                const text = new TextDecoder().decode(data.handOverError);
                console.error(`the program wrote to its standard error: ${text}`);
            } else if (data.startedAt !== undefined) started(data.startedAt - performance.timeOrigin);
            else if (data.exitStatus !== undefined) resolve(data.exitStatus);
            else if (data.failure) reject(new Error(`the program could not start: ${data.failure}`));
            else if (data.cannotPause) reject(pauseFailure(data.cannotPause));
        };
        worker.postMessage({
            wasm: entreversProgram.wasm,
            alreadyShown,
            alreadyWaited,
            resumedAt: resumedAt > 0 ? performance.timeOrigin + resumedAt : 0,
        });
    });
}
