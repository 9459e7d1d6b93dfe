// Console preparation and pauses on POSIX systems, whose terminals already expect UTF-8.
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform.hpp"

namespace {

// nanosleep, resumed with the time left if a signal handler interrupts it, so
// that no pause ends early. Unlike usleep it takes pauses of a second and more.
void sleepFor(std::time_t seconds, long nanoseconds) {
    timespec remaining{seconds, nanoseconds};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace

namespace platform {

void prepareConsole() {
    // A reader that goes away must not end the show: writes then fail quietly.
    std::signal(SIGPIPE, SIG_IGN);
}

void sleepMicroseconds(int microseconds) {
    if (microseconds > 0) {
        sleepFor(microseconds / 1000000, (microseconds % 1000000) * 1000L);
    }
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        sleepFor(milliseconds / 1000, (milliseconds % 1000) * 1000000L);
    }
}

void sleepSeconds(int seconds) {
    if (seconds > 0) {
        sleepFor(seconds, 0);
    }
}

}  // namespace platform
