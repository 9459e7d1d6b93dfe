// The C runtime's writes, in the page: standard output goes to the page's
// terminal, one hand-over per write, and the show writes once per flush.
// Standard error, which the show never writes, goes to the page's handOverError,
// which reports it as an error. A run resumed after a visitor's pause starts
// its program anew and passes over the writes already shown (`alreadyShown`),
// as fast as it can: pause.js skips the pauses before the last of them, and
// the pause it was cut in ends at its next write.
mergeInto(LibraryManager.library, {
    fd_write: function (fd, iov, iovcnt, pnum) {
        var length = 0;
        for (var i = 0; i < iovcnt; i++) length += HEAPU32[(iov + 8 * i + 4) >> 2];
        var bytes = new Uint8Array(length);
        var offset = 0;
        for (var j = 0; j < iovcnt; j++) {
            var start = HEAPU32[(iov + 8 * j) >> 2];
            var size = HEAPU32[(iov + 8 * j + 4) >> 2];
            bytes.set(HEAPU8.subarray(start, start + size), offset);
            offset += size;
        }
        if (length > 0) {
            if (fd !== 1) Module['handOverError'](bytes);
            else if (Module['alreadyShown'] > 0) Module['alreadyShown'] -= 1;
            else {
                Module['alreadyWaited'] = 0;
                Module['resumedAt'] = 0;
                Module['handOver'](bytes);
            }
        }
        HEAPU32[pnum >> 2] = length;
        return 0;
    },
});
