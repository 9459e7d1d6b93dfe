// The program's side of the page, in a dedicated worker of its own: its one
// thread runs main once, and every pause blocks it (pause.js), so that no
// timer, throttled or not, stands between two letters. Every hand-over of the
// program's standard output is posted to the page as it is written:
//   from the page: { wasm, alreadyShown, alreadyWaited, resumedAt }, the program's
//                  WebAssembly in base64 and, for a run resumed after a pause, how
//                  many hand-overs it showed before: they are passed over (stdout.js,
//                  pause.js), not posted; how long the pause it was cut in had run
//                  (milliseconds), and the resume's moment on the shared clock: not
//                  waited again (pause.js)
//   to the page:   { startedAt } (on the shared clock: timeOrigin + now), then
//                  { handOver } and { handOverError } (bytes), then { exitStatus };
//                  or { cannotPause } (why), if this thread may not block, before
//                  anything runs; or { failure } (a message) if the program could not start
// Not bundled, so written for the browsers that the bundles are built for
// (cmake/web.cmake): no syntax newer than ES2017.
function whyThisThreadCannotBlock() {
    try {
        const cell = new Int32Array(new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer);
        const answer = Atomics.wait(cell, 0, 0, 0);
        return answer === 'timed-out' ? null : `Atomics.wait answered ${answer}`;
    } catch (error) {
        return String(error);
    }
}

onmessage = ({ data }) => {
    onmessage = null;
    const cannotPause = whyThisThreadCannotBlock();
    if (cannotPause) {
        postMessage({ cannotPause });
        return;
    }
    const fail = (error) => postMessage({ failure: String((error && error.stack) || error) });
    const wasm = Uint8Array.from(atob(data.wasm), (character) => character.charCodeAt(0));
    createEntrevers({
        alreadyShown: data.alreadyShown || 0,
        alreadyWaited: data.alreadyWaited || 0,
        resumedAt: data.resumedAt || 0,
        handOver: (bytes) => postMessage({ handOver: bytes }, [bytes.buffer]),
        handOverError: (bytes) => postMessage({ handOverError: bytes }, [bytes.buffer]),
        instantiateWasm(imports, receiveInstance) {
            WebAssembly.instantiate(wasm, imports)
                .then((result) => receiveInstance(result.instance, result.module))
                .catch(fail);
            return {};
        },
    }).then((program) => {
        postMessage({ startedAt: performance.timeOrigin + performance.now() });
        postMessage({ exitStatus: program.ccall('main', 'number', [], []) });
    }, fail);
};
