// Console preparation and pauses in a browser tab, compiled with Emscripten.
// Standard output is the page's terminal, which already expects UTF-8; a pause
// blocks the program's thread, a worker of its own, until its time has passed
// (web/pause.js).
#include "platform.hpp"

// Blocks the calling thread for `milliseconds` (web/pause.js).
extern "C" void entrevers_pause_ms(int milliseconds);

namespace platform {

void prepareConsole() {
    // The page's terminal renders UTF-8 and no reader can vanish: nothing to prepare.
}

// The page's clock and pause count whole milliseconds, as Windows's Sleep does:
// a microsecond pause is rounded down to them.
void sleepMicroseconds(int microseconds) {
    if (microseconds > 0) {
        entrevers_pause_ms(microseconds / 1000);
    }
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        entrevers_pause_ms(milliseconds);
    }
}

void sleepSeconds(int seconds) {
    if (seconds > 0) {
        entrevers_pause_ms(seconds * 1000);
    }
}

}  // namespace platform
