// The typewriter and the styles, played against the recording platform.
#include "console_output.hpp"

#include <gtest/gtest.h>

#include "recorder.hpp"

namespace {

// Calls the typing, style and pause functions directly, then reads what they left in the
// recording: flushes with their times, pauses and the clock. SetUp clears that recording before
// each test, because it is one object shared by the whole process. Time moves only through
// recorded pauses, so the expected moments are exact.
class ConsoleOutput : public testing::Test {
protected:
    void SetUp() override { startRecording(); }
};

TEST_F(ConsoleOutput, EmptyTextWritesNothingAndDoesNotPause) {
    slowPrint("", typingPause);

    EXPECT_EQ(recordedStream(), "");
    EXPECT_TRUE(recording().flushes.empty());
    EXPECT_EQ(recording().clockMicroseconds, 0);
}

TEST_F(ConsoleOutput, EveryByteIsFlushedOnItsOwnThenPausedAfter) {
    slowPrint("...", ellipsisPause);

    const std::vector<RecordedFlush> flushes = recording().flushes;
    // An ASSERT, since the lines below index into the vector and must not run on a shorter one.
    ASSERT_EQ(flushes.size(), 3U);
    EXPECT_EQ(flushes[0].bytes, ".");
    EXPECT_EQ(flushes[0].atMicroseconds, 0);
    EXPECT_EQ(flushes[1].atMicroseconds, 1000000);
    EXPECT_EQ(flushes[2].atMicroseconds, 2000000);
    // A flush is stamped before its own pause, so the third pause shows only in the clock: 3 x
    // 1000000.
    EXPECT_EQ(recording().clockMicroseconds, 3000000) << "the last dot is followed by its second";
}

TEST_F(ConsoleOutput, ZeroPauseStillFlushesEachByteOnItsOwn) {
    slowPrint("abc", 0);

    ASSERT_EQ(recording().flushes.size(), 3U);
    for (const RecordedFlush& flush : recording().flushes) {
        // With no pause all stamps are 0, so the size of each flush is what proves the bytes went
        // out separately.
        EXPECT_EQ(flush.bytes.size(), 1U);
        EXPECT_EQ(flush.atMicroseconds, 0);
    }
    EXPECT_EQ(recordedStream(), "abc");
}

TEST_F(ConsoleOutput, TwoByteLetterCostsTwoWritesAndTwoPauses) {
    slowPrint("\303\240", typingPause);  // "à"

    EXPECT_EQ(recording().putByteCalls, 2);
    ASSERT_EQ(recording().flushes.size(), 2U);
    EXPECT_EQ(recording().flushes[0].bytes, "\xc3");
    EXPECT_EQ(recording().flushes[1].bytes, "\xa0");
    EXPECT_EQ(recording().flushes[1].atMicroseconds, 100000);
    // The pause is counted per byte, not per letter: 2 x 100000 for one "à".
    EXPECT_EQ(recording().clockMicroseconds, 200000);
}

TEST_F(ConsoleOutput, StyleTravelsInTheSameFlushAsTheNextTypedByte) {
    setStyle(styleRed);
    EXPECT_TRUE(recording().flushes.empty()) << "a style alone is not flushed";

    slowPrint("\nE", typingPause);

    ASSERT_EQ(recording().flushes.size(), 2U);
    // The style waits in the unflushed bytes until the line feed's flush takes both.
    EXPECT_EQ(recording().flushes[0].bytes, "\x1b[31m\n");
    EXPECT_EQ(recording().flushes[1].bytes, "E");
}

TEST_F(ConsoleOutput, PausesKeepTheirUnits) {
    sleep_ms(80);
    sleepSeconds(3);

    ASSERT_EQ(recording().pauses.size(), 2U);
    EXPECT_EQ(recording().pauses[0].microseconds, 80000);
    EXPECT_EQ(recording().pauses[1].microseconds, 3000000);
    EXPECT_TRUE(recording().flushes.empty());
}

}  // namespace
