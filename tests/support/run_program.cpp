// Real-time runs of a program on pipes, pseudo-terminals and files.
#include "run_program.hpp"

#include "files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Starts a program in a forked child with the chosen standard streams, then times its output from
// the parent until both streams end or the deadline passes. runProgram opens the pipes and, if
// asked, a pseudo-terminal before the fork; startChild wires them to descriptors 0 to 2 and
// executes the command. The parent polls for output, sends the scheduled signals between reads,
// and waits for the child last. Moments are seconds on one steady clock, counted from just before
// the fork.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// perror reads errno, so this has to follow straight after the system call it judges.
void check(bool ok, const char* what) {
    if (!ok) {
        std::perror(what);
        throw std::runtime_error(what);
    }
}

struct Terminal {
    int controller = -1;
    std::string devicePath;
};

Terminal openTerminal() {
    Terminal terminal;
    terminal.controller = posix_openpt(O_RDWR | O_NOCTTY);
    check(terminal.controller >= 0, "posix_openpt");
    check(grantpt(terminal.controller) == 0 && unlockpt(terminal.controller) == 0, "grantpt");
    // ptsname returns a buffer that a later call may overwrite, so the path is copied. The device
    // can be opened only after grantpt and unlockpt.
    terminal.devicePath = ptsname(terminal.controller);
    return terminal;
}

// In the child: make the pseudo-terminal its controlling terminal, 80x24, and
// pass bytes through unchanged so the test reads what the program wrote.
int attachTerminal(const std::string& devicePath) {
    const int device = open(devicePath.c_str(), O_RDWR);
    if (device < 0) _exit(126);
    ioctl(device, TIOCSCTTY, 0);
    termios settings{};
    tcgetattr(device, &settings);
    // With OPOST on, the terminal could turn each "\n" into "\r\n", and the added bytes would
    // shift later arrivals against the script.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(device, TCSANOW, &settings);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ioctl(device, TIOCSWINSZ, &size);
    return device;
}

// open takes the lowest free descriptor: with input closed it returns 0, which is copied to 1 and
// then closed, so input stays closed. If it already returned the wanted number, closing it would
// undo the redirection.
void redirect(int from, int to) {
    if (from != to) {
        dup2(from, to);
        close(from);
    }
}

[[noreturn]] void startChild(const RunOptions& options, const Terminal& terminal,
                             const std::string& outputFile, int outputPipe, int errorPipe) {
    // Must come first: only a session leader can take a controlling terminal, and the new process
    // group, numbered like the child, is what runProgram kills at the deadline.
    setsid();
    int terminalDevice = -1;
    if (!terminal.devicePath.empty()) terminalDevice = attachTerminal(terminal.devicePath);

    switch (options.input) {
        case StandardInput::NullDevice: redirect(open("/dev/null", O_RDONLY), 0); break;
        case StandardInput::Closed: close(0); break;
        case StandardInput::EndlessStream: redirect(open("/dev/zero", O_RDONLY), 0); break;
        case StandardInput::Terminal: dup2(terminalDevice, 0); break;
    }
    switch (options.output) {
        case StandardOutput::Pipe:
        case StandardOutput::PipeReaderLeavesAtFirstByte: dup2(outputPipe, 1); break;
        case StandardOutput::Terminal: dup2(terminalDevice, 1); break;
        case StandardOutput::File:
            redirect(open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            break;
        case StandardOutput::FullDevice: redirect(open("/dev/full", O_WRONLY), 1); break;
        case StandardOutput::Closed: close(1); break;
    }
    dup2(errorPipe, 2);
    // Drops the inherited pipe ends and the terminal's controller. A read end kept here would
    // count as a reader, so the program would see no broken pipe after runProgram closes its own.
    for (int descriptor = 3; descriptor < 1024; ++descriptor) close(descriptor);

    std::vector<char*> argv;
    for (const std::string& argument : options.command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (options.environment) {
        std::vector<char*> envp;
        for (const std::string& entry : *options.environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
    } else {
        execv(argv[0], argv.data());
    }
    // Reached only if the exec failed; the test then sees exit status 127. _exit skips the exit
    // handlers and stdio buffers that the fork copied from the test process.
    _exit(127);
}

}  // namespace

std::string showExecutable() {
    const char* overridden = std::getenv("ENTREVERS_EXECUTABLE");
    return overridden != nullptr ? overridden : ENTREVERS_EXECUTABLE;
}

std::vector<std::string> showCommand() {
    std::vector<std::string> command;
    const char* emulator = std::getenv("ENTREVERS_EMULATOR");
    std::istringstream words(emulator != nullptr ? emulator : "");
    for (std::string word; words >> word;) command.push_back(word);
    command.push_back(showExecutable());
    return command;
}

RunResult runProgram(const RunOptions& options) {
    std::string commandLine;
    for (const std::string& argument : options.command)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    std::printf("running %s\n", commandLine.c_str());
    std::fflush(stdout);
    const bool usesTerminal =
        options.output == StandardOutput::Terminal || options.input == StandardInput::Terminal;
    const bool readsPipe = options.output == StandardOutput::Pipe ||
                           options.output == StandardOutput::PipeReaderLeavesAtFirstByte;
    Terminal terminal;
    if (usesTerminal) terminal = openTerminal();
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    check(pipe(outputPipe) == 0 && pipe(errorPipe) == 0, "pipe");
    const files::TemporaryFile outputFile("output");

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) startChild(options, terminal, outputFile.path(), outputPipe[1], errorPipe[1]);
    // While the parent holds a write end, the pipe never reports its end, and the loop below would
    // run on to the deadline.
    close(outputPipe[1]);
    close(errorPipe[1]);

    RunResult result;
    int outputSource = -1;
    if (options.output == StandardOutput::Terminal) {
        outputSource = terminal.controller;
        close(outputPipe[0]);
    } else if (readsPipe) {
        outputSource = outputPipe[0];
    } else {
        close(outputPipe[0]);
    }
    int errorSource = errorPipe[0];
    std::size_t nextSignal = 0;

    // -1 marks a source that is absent or finished, and poll skips negative descriptors. With
    // output to a file, the error pipe alone keeps the loop going until its last writer closes it.
    while (outputSource >= 0 || errorSource >= 0) {
        double nextMoment = options.deadlineSeconds;
        if (nextSignal < options.signals.size()) {
            nextMoment = std::min(nextMoment, options.signals[nextSignal].atSeconds);
        }
        const double wait = nextMoment - secondsSince(start);
        // Rounded up: a wait of 0.0004 s gives 1 ms instead of 0, which would spin until the
        // moment came.
        const int timeoutMillis = wait > 0 ? static_cast<int>(wait * 1000) + 1 : 0;
        pollfd sources[2] = {{outputSource, POLLIN, 0}, {errorSource, POLLIN, 0}};
        const int ready = poll(sources, 2, timeoutMillis);
        if (ready < 0 && errno != EINTR) check(false, "poll");
        while (nextSignal < options.signals.size() &&
               options.signals[nextSignal].atSeconds <= secondsSince(start)) {
            // The child is waited for only after the loop, so its number cannot have passed to
            // another process. Signals not yet due when both streams end are not sent, which
            // leaves signalSeconds shorter than the list.
            kill(child, options.signals[nextSignal].signal);
            result.signalSeconds.push_back(secondsSince(start));
            ++nextSignal;
        }
        if (secondsSince(start) >= options.deadlineSeconds) {
            // The whole session: a program started under strace or Wine has children of its own.
            kill(-child, SIGKILL);
            ADD_FAILURE() << commandLine << " was still running " << options.deadlineSeconds
                          << " s after its start, and was killed";
            break;
        }
        char buffer[4096];
        if (outputSource >= 0 && (sources[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = read(outputSource, buffer, sizeof buffer);
            const double now = secondsSince(start);
            // Linux reports the end of a pseudo-terminal as a read error, so -1 counts as the end
            // just like 0. The controller itself stays open until after waitpid, where it is
            // closed once.
            if (count <= 0) {
                if (outputSource != terminal.controller) close(outputSource);
                outputSource = -1;
            } else {
                result.output.append(buffer, static_cast<std::size_t>(count));
                // One read's bytes share one moment: 3 bytes read at 10.2 s add 10.2 three times,
                // keeping this list as long as output.
                result.arrivalSeconds.insert(result.arrivalSeconds.end(), static_cast<std::size_t>(count),
                                             now);
                if (options.output == StandardOutput::PipeReaderLeavesAtFirstByte) {
                    close(outputSource);
                    outputSource = -1;
                }
            }
        }
        if (errorSource >= 0 && (sources[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = read(errorSource, buffer, sizeof buffer);
            if (count <= 0) {
                close(errorSource);
                errorSource = -1;
            } else {
                result.errorOutput.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }

    if (outputSource >= 0 && outputSource != terminal.controller) close(outputSource);
    if (errorSource >= 0) close(errorSource);
    int status = 0;
    waitpid(child, &status, 0);
    result.elapsedSeconds = secondsSince(start);
    result.exited = WIFEXITED(status);
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    result.endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (terminal.controller >= 0) close(terminal.controller);
    if (options.output == StandardOutput::File) result.output = files::readWholeFile(outputFile.path());
    return result;
}
