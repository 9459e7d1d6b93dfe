// Console preparation and pauses in a browser tab, compiled with Emscripten.
// Standard output is the page's terminal, which already expects UTF-8; a pause
// hands control back to the browser (Asyncify) until its time has passed.
#include <emscripten.h>

#include "platform.hpp"

namespace platform {

void prepareConsole() {
    // The page's terminal renders UTF-8 and no reader can vanish: nothing to prepare.
}

// The browser's timers count whole milliseconds: a microsecond pause is rounded down to them.
void sleepMicroseconds(int microseconds) {
    if (microseconds > 0) {
        emscripten_sleep(static_cast<unsigned int>(microseconds / 1000));
    }
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        emscripten_sleep(static_cast<unsigned int>(milliseconds));
    }
}

void sleepSeconds(int seconds) {
    if (seconds > 0) {
        emscripten_sleep(static_cast<unsigned int>(seconds) * 1000U);
    }
}

}  // namespace platform
