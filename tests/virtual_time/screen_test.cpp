// The show as a person sees it on an 80x24 terminal, played in virtual time into a terminal emulator.
#include <gtest/gtest.h>

#include <string>

#include "expected_screen.hpp"
#include "expected_show.hpp"
#include "recorder.hpp"
#include "terminal_screen.hpp"

// Plays the program into the recording, then feeds the recorded bytes to a 24 by 80 terminal
// emulator and checks what would be visible. One test feeds the whole stream at once; the others
// go flush by flush, so they can look at the screen at a chosen moment. Each test gets its own run
// and a blank screen.
int runShow();  // the program's main, renamed for this test

namespace {

constexpr int barRow = 4;

class Screen : public testing::Test {
protected:
    void SetUp() override {
        startRecording();
        runShow();
    }
    TerminalScreen screen{24, 80};
};

TEST_F(Screen, EndsWithTheWholeStoryInItsColours) {
    screen.feed(recordedStream());
    expected::expectFinalScreen(screen);
}

// The visible part of a frame: what follows the carriage return and the style.
std::string visibleFrame(int percent) {
    // Cuts the 8 bytes that take up no column, leaving 57 visible characters.
    return expected::frame(percent).substr(std::string("\r\x1b[1;32m").size());
}

TEST_F(Screen, ShowsExactlyTheLatestFrameOnTheBarLineAfterEveryFrame) {
    int frames = 0;
    for (const RecordedFlush& flush : recording().flushes) {
        screen.feed(flush.bytes);
        // Skips the check but not the feeding: text before the bar decides which row it lands on.
        if (flush.bytes.find("\r\x1b[1;32m[") == std::string::npos) continue;
        ASSERT_EQ(screen.cursorRow(), barRow);
        EXPECT_EQ(screen.line(barRow), visibleFrame(frames)) << "after frame " << frames;
        EXPECT_EQ(screen.cursorColumn(), 57) << "right behind the percent sign";
        ++frames;
    }
    // Catches a loop that recognised too few frames and so compared little or nothing.
    EXPECT_EQ(frames, expected::frameCount);
}

TEST_F(Screen, FillsTheFirstCellOnlyAtTwoPercent) {
    int frames = 0;
    for (const RecordedFlush& flush : recording().flushes) {
        screen.feed(flush.bytes);
        if (flush.bytes.find("\r\x1b[1;32m[") == std::string::npos) continue;
        // Half the percentage, rounded down, gives 0 cells at 0 and 1 percent and 1 cell at 2.
        // Column 0 holds the bracket, so the first cell is column 1.
        const std::string expectedFirstCell = frames < 2 ? " " : "#";
        EXPECT_EQ(screen.cell(barRow, 1).text, expectedFirstCell) << "after frame " << frames;
        EXPECT_EQ(screen.cell(barRow, 2).text, " ") << "after frame " << frames;
        if (++frames == 3) break;
    }
    EXPECT_EQ(frames, 3);
}

TEST_F(Screen, StartsTheErrorsOnTheLineAfterTheBar) {
    for (const RecordedFlush& flush : recording().flushes) {
        screen.feed(flush.bytes);
        // The red style shares a flush with the line feed, so stopping here leaves the cursor on
        // the new line before any error text.
        if (flush.bytes == "\x1b[31m\n") break;
    }
    EXPECT_EQ(screen.cursorRow(), barRow + 1);
    EXPECT_EQ(screen.cursorColumn(), 0);
    EXPECT_EQ(screen.line(barRow), visibleFrame(98)) << "the last frame stays";
    // The red sequence sets only the foreground, so the bold from the bar's "1;32" stays on.
    EXPECT_TRUE(screen.pen().bold) << "bold from the bar carries into the errors";
    EXPECT_EQ(screen.pen().foreground, Colour::Red);
}

}  // namespace
