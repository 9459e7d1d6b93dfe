// The program's side of the page, in a dedicated worker of its own: a browser
// throttles no timer here when the tab is hidden, so the program's pauses keep
// their length. The worker runs main once, on its one thread, and posts every
// hand-over of the program's standard output to the page as it is written:
//   from the page: { wasm }, the program's WebAssembly in base64
//   to the page:   { startedAt } (on the shared clock: timeOrigin + now), then
//                  { handOver } and { handOverError } (bytes), then { exitStatus },
//                  or { failure } (a message) if the program could not start
onmessage = ({ data }) => {
    onmessage = null;
    const fail = (error) => postMessage({ failure: String(error?.stack ?? error) });
    const wasm = Uint8Array.from(atob(data.wasm), (character) => character.charCodeAt(0));
    createEntrevers({
        handOver: (bytes) => postMessage({ handOver: bytes }, [bytes.buffer]),
        handOverError: (bytes) => postMessage({ handOverError: bytes }, [bytes.buffer]),
        instantiateWasm(imports, receiveInstance) {
            WebAssembly.instantiate(wasm, imports)
                .then((result) => receiveInstance(result.instance, result.module))
                .catch(fail);
            return {};
        },
    }).then(async (program) => {
        postMessage({ startedAt: performance.timeOrigin + performance.now() });
        const exitStatus = await program.ccall('main', 'number', [], [], { async: true });
        postMessage({ exitStatus });
    }, fail);
};
