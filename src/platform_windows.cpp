// Console preparation and pauses on Windows, through the console API and Sleep.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform.hpp"

namespace platform {

void prepareConsole() {
    SetConsoleOutputCP(65001);  // UTF-8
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
