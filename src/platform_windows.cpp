// Console preparation and pauses on Windows, through the console API and Sleep.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include "platform.hpp"

namespace platform {

void prepareConsole() {
    SetConsoleOutputCP(65001);  // UTF-8
    // Sleep wakes on the system timer's tick, 15.625 ms by default, so each pause
    // would be rounded up to whole ticks. The request ends with the process.
    timeBeginPeriod(1);
}

// Windows sleeps whole milliseconds: a microsecond pause is rounded down to them.
void sleepMicroseconds(int microseconds) {
    if (microseconds > 0) {
        Sleep(static_cast<DWORD>(microseconds / 1000));
    }
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        Sleep(static_cast<DWORD>(milliseconds));
    }
}

void sleepSeconds(int seconds) {
    if (seconds > 0) {
        Sleep(static_cast<DWORD>(seconds) * 1000U);
    }
}

}  // namespace platform
