// Console preparation and pauses on POSIX systems, whose terminals already expect UTF-8.
#include <cerrno>
#include <csignal>
#include <ctime>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "platform.hpp"

namespace {

// Linux lets a sleeping thread wake up to its timer slack late, 50 us by
// default, to batch wake-ups; the show's pauses follow one another, so each
// one's lateness would push every later byte. Ask for the least slack, 1 ns, as
// Windows is asked for a 1 ms timer. Other POSIX systems have no such setting.
// The request ends with the process.
void requestLeastTimerSlack() {
#if defined(__linux__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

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
    requestLeastTimerSlack();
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
