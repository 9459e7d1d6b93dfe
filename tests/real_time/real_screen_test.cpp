// The real executable's screen: its terminal output in an emulator, and a run inside tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_screen.hpp"
#include "files.hpp"
#include "run_program.hpp"
#include "terminal_screen.hpp"
#include "timeline.hpp"
#include "tools.hpp"

namespace {

// Checks what a viewer sees at the end rather than the raw bytes, in two independent ways. The
// first test feeds the captured output to an emulated screen; the second plays the show in a real
// tmux pane, waits for its exit status to appear in a file, then reads the pane back. Both use a
// screen of 24 lines by 80 columns.
TEST(RealScreen, EndsWithTheWholeStoryInItsColours) {
    RunOptions options;
    options.command = {showExecutable()};
    options.output = StandardOutput::Terminal;
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    TerminalScreen screen(24, 80);
    screen.feed(run.output);
    expected::expectFinalScreen(screen);
}

// tmux on a server of the test's own, so that it meets no other session.
struct Tmux {
    std::string program;
    std::string socket;
    std::string configuration;

    // Runs one tmux client to its end and returns what it printed. The server outlives that call,
    // so later calls with the same socket name reach the same session.
    std::string run(std::vector<std::string> arguments) const {
        RunOptions options;
        options.command = {program, "-u", "-L", socket, "-f", configuration};
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        // A fixed environment keeps the user's terminal type, locale and tmux settings out of the
        // result.
        options.environment = std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=/tmp"};
        return runProgram(options).output;
    }
};

// Strips spaces only; a line of nothing but spaces becomes empty. Both sides of the comparison
// pass through it, so padding to the screen's width does not count.
std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(Tmux, ShowsTheWholeStoryWhenTheShowEnds) {
    REQUIRE_TOOL(program, "tmux", "tmux");
    const files::TemporaryFile configuration("tmux");
    const files::TemporaryFile exitStatus("status");
    std::remove(exitStatus.path().c_str());  // the shell writes it once the show is over
    Tmux tmux{program, "entrevers-test-" + std::to_string(getpid()), configuration.path()};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // tmux reads it. Without a status line the pane keeps all 24 lines.
    std::ofstream(configuration.path()) << "set -g status off\n";

    // The shell keeps the pane open, untouched, once the show is over.
    const std::string command =
        "'" + showExecutable() + "'; echo $? > " + exitStatus.path() + "; exec sleep 600";
    std::printf("running %s in tmux\n", command.c_str());
    // With -d the client returns at once while the show plays on in the server, hence the wait
    // below.
    tmux.run({"new-session", "-d", "-x", "80", "-y", "24", "-s", "show", command});
    // More than twice the show's 53 s, so a slow machine passes and a hung show still ends the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (files::readWholeFile(exitStatus.path()).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // Not fatal, so that the server is still killed below.
    if (files::readWholeFile(exitStatus.path()).empty())
        ADD_FAILURE() << "the show was still running in tmux 120 s after its start";
    const std::vector<std::string> screen = files::splitLines(tmux.run({"capture-pane", "-p", "-t", "show"}));
    const std::string cursor = tmux.run({"display-message", "-p", "-t", "show", "#{cursor_x} #{cursor_y}"});
    tmux.run({"kill-server"});
    const std::string status = files::readWholeFile(exitStatus.path());

    EXPECT_EQ(status, "0\n") << "the show ended with exit status 0";
    const std::vector<expected::ScreenLine>& wanted = expected::finalScreen();
    // Fatal, because the loop indexes screen by the rows of wanted.
    ASSERT_GE(screen.size(), wanted.size());
    for (std::size_t row = 0; row < wanted.size(); ++row) {
        EXPECT_EQ(withoutTrailingBlanks(screen[row]), withoutTrailingBlanks(wanted[row].text))
            << "line " << row + 1;
    }
    EXPECT_EQ(cursor, "0 20\n") << "the cursor ends at the start of line 21";
}

}  // namespace
