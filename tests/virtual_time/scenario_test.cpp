// The whole show, start to exit, played in virtual time against the recording platform.
#include <gtest/gtest.h>

#include <string>

#include "expected_show.hpp"
#include "recorder.hpp"

// Runs the complete program once for each test and examines one side of the recording at a time:
// exit status, bytes, moments, pauses or style sequences. SetUp clears the recording before the
// run, so the tests do not depend on each other. The expected script and its timing come from the
// expected namespace.
int runShow();  // the program's main, renamed for this test

namespace {

class Scenario : public testing::Test {
protected:
    void SetUp() override {
        startRecording();
        exitStatus = runShow();
    }
    // Starts at a value other than zero, so that ReturnsZero can pass only on what the run
    // returned.
    int exitStatus = -1;
};

TEST_F(Scenario, ReturnsZero) {
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(Scenario, WritesTheScriptByteForByte) {
    const std::string stream = recordedStream();
    EXPECT_EQ(stream.size(), expected::totalBytes);
    EXPECT_EQ(stream, expected::stream());
    EXPECT_TRUE(recording().unflushed.empty()) << "nothing is left for the exit to flush";
}

TEST_F(Scenario, EveryWriteComesAtItsMomentWithItsBytes) {
    const std::vector<expected::Write> writes = expected::writes();
    const std::vector<RecordedFlush>& flushes = recording().flushes;
    // Must stop the test on a mismatch, because the loop indexes both vectors by the same
    // position.
    ASSERT_EQ(flushes.size(), writes.size());
    ASSERT_EQ(flushes.size(), static_cast<std::size_t>(expected::writeCount));
    for (std::size_t index = 0; index < writes.size(); ++index) {
        // The script is timed in milliseconds and the recording in microseconds.
        EXPECT_EQ(flushes[index].atMicroseconds, writes[index].atMillis * 1000) << "write " << index;
        EXPECT_EQ(flushes[index].bytes, writes[index].bytes) << "write " << index;
    }
}

TEST_F(Scenario, PreparesTheConsoleOnceBeforeWritingAnything) {
    EXPECT_EQ(recording().consolePreparations, 1);
    EXPECT_EQ(recording().bytesWrittenBeforeConsolePrepared, 0);
    // Guards the front() below, which needs at least one pause.
    ASSERT_FALSE(recording().pauses.empty());
    EXPECT_EQ(recording().pauses.front().microseconds, 10000000) << "ten seconds of silence first";
}

TEST_F(Scenario, LastsItsPausesAndEndsThreeSecondsAfterTheLastByte) {
    EXPECT_EQ(recording().clockMicroseconds, expected::totalMillis * 1000);
    EXPECT_EQ(recording().flushes.front().atMicroseconds, 10000000);
    // The last flush is stamped before its own pause, so the typed byte's 100000 and the closing
    // 3000000 are both added to reach the final clock.
    EXPECT_EQ(recording().flushes.back().atMicroseconds + 100000 + 3000000, recording().clockMicroseconds);
}

TEST_F(Scenario, RepeatsTheBlueAndFollowsTheResetWithRed) {
    const std::string stream = recordedStream();
    // The second blue is expected although blue is already set: a style is written even when it
    // changes nothing.
    EXPECT_NE(stream.find("\x1b[34m\n\nTransport en cours...\x1b[34m\nTransfert"), std::string::npos);
    EXPECT_NE(stream.find("Critique\n\n\x1b[0m\x1b[31mpoint z\303\251ro"), std::string::npos);
    const std::string ending = "\x1b[34mTransport du sujet vers l'entrevers\n\n";
    // Without this a shorter stream would wrap the unsigned subtraction below, and substr would
    // throw.
    ASSERT_GE(stream.size(), ending.size());
    EXPECT_EQ(stream.substr(stream.size() - ending.size()), ending)
        << "no reset at the end: the terminal stays blue";
}

}  // namespace
