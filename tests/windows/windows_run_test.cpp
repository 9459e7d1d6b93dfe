// The Windows executable played under Wine, with its own prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "expected_show.hpp"
#include "files.hpp"
#include "run_program.hpp"
#include "timeline.hpp"
#include "tools.hpp"

extern char** environ;

namespace {

// Wine's start-up may take a while on a busy machine: 5.5 s, with the whole suite on two cores.
constexpr double wineLateness = 10.0;

// Our environment, with Wine pointed at the tests' prefix.
std::vector<std::string> wineEnvironment(const std::string& debugChannels) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("WINEPREFIX=", 0) != 0 && variable.rfind("WINEDEBUG=", 0) != 0) {
            environment.push_back(variable);
        }
    }
    environment.push_back(std::string("WINEPREFIX=") + ENTREVERS_WINE_PREFIX);
    environment.push_back("WINEDEBUG=" + debugChannels);
    return environment;
}

// The cross-built executable, or another copy of it (the one from the zip) named by the environment.
std::string windowsExecutable() {
    const char* overridden = std::getenv("ENTREVERS_WINDOWS_EXECUTABLE");
    return overridden != nullptr ? overridden : ENTREVERS_WINDOWS_EXECUTABLE;
}

RunResult playUnderWine(const std::string& wine, const std::string& debugChannels) {
    RunOptions options;
    options.command = {wine, windowsExecutable()};
    options.environment = wineEnvironment(debugChannels);
    return runProgram(options);
}

// The C runtime's text mode: every line feed reaches a pipe as CR LF.
std::string withCarriageReturns(const std::string& bytes) {
    std::string translated;
    for (const char byte : bytes) {
        if (byte == '\n') translated += '\r';
        translated += byte;
    }
    return translated;
}

TEST(Wine, PlaysTheScriptWithWindowsLineEndsAtItsPace) {
    REQUIRE_TOOL(wine, "wine", "wine64 wine");
    const RunResult run = playUnderWine(wine, "-all");

    timeline::expectCleanExit(run);
    std::vector<expected::Write> writes = expected::writes();
    for (expected::Write& write : writes) write.bytes = withCarriageReturns(write.bytes);
    EXPECT_EQ(run.output, withCarriageReturns(expected::stream()));
    timeline::expectPaced(run, timeline::dueSeconds(writes), 0.0, wineLateness);
}

// The traced calls of the program's main thread, in order, as "KERNEL32.Sleep(00000050)";
// the trace holds only the calls the tests look for.
std::vector<std::string> mainThreadCalls(const std::string& trace) {
    std::vector<std::string> lines;
    for (const std::string& line : files::splitLines(trace)) {
        if (line.find(":Call KERNEL32.") != std::string::npos ||
            line.find(":Call winmm.") != std::string::npos) {
            lines.push_back(line);
        }
    }
    std::string mainThread;
    for (const std::string& line : lines) {
        if (line.find("KERNEL32.SetConsoleOutputCP(") != std::string::npos) {
            mainThread = line.substr(0, line.find(':'));
            break;
        }
    }
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        if (!mainThread.empty() && line.rfind(mainThread + ":Call ", 0) == 0) {
            const std::size_t begin = line.find("Call ") + 5;
            calls.push_back(line.substr(begin, line.find(')', begin) + 1 - begin));
        }
    }
    return calls;
}

TEST(Wine, SetsTheUtf8CodePageThenAsksForA1msTimerAndPacesTheBarWithSleep80) {
    REQUIRE_TOOL(wine, "wine", "wine64 wine");
    const RunResult run = playUnderWine(wine, "+relay");
    const std::vector<std::string> calls = mainThreadCalls(run.errorOutput);

    ASSERT_FALSE(calls.empty()) << "no relay trace of SetConsoleOutputCP";
    EXPECT_EQ(calls.front(), "KERNEL32.SetConsoleOutputCP(0000fde9)")
        << "code page 65001 before any write or pause";
    int codePageCalls = 0;
    int timerRequests = 0;
    int frameSleeps = 0;
    int writes = 0;
    for (const std::string& call : calls) {
        codePageCalls += call.rfind("KERNEL32.SetConsoleOutputCP(", 0) == 0 ? 1 : 0;
        timerRequests += call.rfind("winmm.timeBeginPeriod(", 0) == 0 ? 1 : 0;
        frameSleeps += call == "KERNEL32.Sleep(00000050)" ? 1 : 0;
        writes += call.rfind("KERNEL32.WriteFile(", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(codePageCalls, 1);
    EXPECT_EQ(timerRequests, 1);
    EXPECT_EQ(frameSleeps, 99) << "one Sleep(80) after every frame";
    EXPECT_EQ(writes, expected::writeCount) << "one write per typed byte and per frame";
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(calls[1], "winmm.timeBeginPeriod(00000001)") << "then a 1 ms timer, before any pause";
    EXPECT_EQ(calls[2], "KERNEL32.Sleep(00002710)") << "then ten seconds of silence";
    EXPECT_EQ(run.output, withCarriageReturns(expected::stream()));
    EXPECT_TRUE(run.exited) << "ended by signal " << run.endingSignal;
    EXPECT_EQ(run.exitStatus, 0);  // its standard error is the relay trace
}

}  // namespace
