// The program's pauses in the page: they block its worker's one thread, as a
// pause blocks a program's thread in a terminal, with no timer, event loop or
// unwinding behind them. Atomics.wait blocks only on shared memory, and a page
// that is not cross-origin isolated has none but a shared WebAssembly.Memory,
// which it may never hand to another thread: the cell it waits on is its own
// and no one wakes it, so each wait lasts its whole timeout. The clock is not
// asked whether the time is over: some browsers coarsen it to the millisecond,
// and every pause would then wait again for what it seems to lack. A run resumed
// after a visitor's pause passes over, with no wait, every pause before the last
// write already shown (stdout.js); the pauses after it, up to the next write, first
// take off what the one it was cut in had already run (`alreadyWaited`, on the
// page's clock) and the fresh program's start since the resume (`resumedAt`, on the
// clock that the page and the worker share, read once, less a millisecond that a
// coarsened clock may add), and wait only the rest.
mergeInto(LibraryManager.library, {
    entrevers_pause_ms: function (milliseconds) {
        if (Module['alreadyShown'] > 0) return;
        if (Module['resumedAt'] > 0) {
            var sinceResumed = performance.timeOrigin + performance.now() - Module['resumedAt'];
            Module['alreadyWaited'] += Math.max(0, sinceResumed - 1);
            Module['resumedAt'] = 0;
        }
        var waited = Math.min(milliseconds, Module['alreadyWaited']);
        Module['alreadyWaited'] -= waited;
        if (milliseconds - waited <= 0) return;
        var cell = Module['pauseCell'];
        if (!cell) {
            cell = new Int32Array(new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer);
            Module['pauseCell'] = cell;
        }
        Atomics.wait(cell, 0, 0, milliseconds - waited);
    },
});
