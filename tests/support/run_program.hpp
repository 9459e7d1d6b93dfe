// Runs a real program in real time, with its standard streams set up as a test
// asks, and notes when every byte of its output arrived.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

enum class StandardOutput {
    Pipe,
    Terminal,  // a pseudo-terminal with output processing off
    File,
    FullDevice,  // /dev/full: every write fails
    Closed,
    PipeReaderLeavesAtFirstByte,
};

inline const char* describe(StandardOutput output) {
    switch (output) {
        case StandardOutput::Pipe: return "OnAPipe";
        case StandardOutput::Terminal: return "OnATerminal";
        case StandardOutput::File: return "InAFile";
        case StandardOutput::FullDevice: return "OnAFullDevice";
        case StandardOutput::Closed: return "Closed";
        case StandardOutput::PipeReaderLeavesAtFirstByte: return "OnAPipeWhoseReaderLeaves";
    }
    return "Unknown";
}

inline void PrintTo(StandardOutput output, std::ostream* out) {
    *out << describe(output);
}

enum class StandardInput { NullDevice, Closed, EndlessStream, Terminal };

struct ScheduledSignal {
    double atSeconds;
    int signal;
};

struct RunOptions {
    std::vector<std::string> command;  // the program and its arguments
    StandardOutput output = StandardOutput::Pipe;
    StandardInput input = StandardInput::NullDevice;
    std::optional<std::vector<std::string>> environment;  // unset: inherit ours
    std::vector<ScheduledSignal> signals;                 // in time order
    // A program still running this long after its start is killed, and the test fails.
    double deadlineSeconds = 120.0;
};

struct RunResult {
    std::string output;                  // what was read from the pipe or terminal, or the file
    std::vector<double> arrivalSeconds;  // for each byte read, seconds since the start
    std::string errorOutput;
    bool exited = false;  // false: ended by a signal
    int exitStatus = -1;
    int endingSignal = 0;
    double elapsedSeconds = 0;
    std::vector<double> signalSeconds;  // when each scheduled signal was sent, which a busy machine delays
};

// Runs the program, first printing its command line, so that every test says what it ran.
RunResult runProgram(const RunOptions& options);

// The path of the show's executable under test: the one built here, or the one
// named by ENTREVERS_EXECUTABLE (the packaged program, for instance).
std::string showExecutable();

// The command that plays it: showExecutable(), behind the emulator that
// ENTREVERS_EMULATOR names, if any, as words split at blanks
// ("qemu-aarch64 -L /usr/aarch64-linux-gnu" for a program built for arm64).
std::vector<std::string> showCommand();
