// The progress bar, played against the recording platform.
#include "progress_animation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "expected_show.hpp"
#include "recorder.hpp"

namespace {

// Checks the bar in two ways. The parameterised test draws single frames and compares them with
// strings written out by hand, while the fixture plays the whole animation in SetUp and its tests
// inspect the recorded flushes for pace, range and width.
struct FrameCase {
    int percent;
    const char* frame;
};

// Written out cell by cell: 50 cells between the brackets, then the number in three columns.
const FrameCase frameCases[] = {
    {0, "\r\x1b[1;32m[                                                  ]   0%"},
    {1, "\r\x1b[1;32m[                                                  ]   1%"},
    {2, "\r\x1b[1;32m[#                                                 ]   2%"},
    {57, "\r\x1b[1;32m[############################                      ]  57%"},
    {98, "\r\x1b[1;32m[################################################# ]  98%"},
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as "57 %" instead
// of dumping the struct's bytes.
void PrintTo(const FrameCase& frameCase, std::ostream* out) {
    *out << frameCase.percent << " %";
}

class ProgressFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(ProgressFrame, ShowsHalfThePercentageInCellsAndAThreeColumnNumber) {
    startRecording();
    drawProgressFrame(GetParam().percent);
    // The stream includes unflushed bytes, so this holds whether or not drawing a frame flushes.
    // An odd percentage rounds down: 57 gives 28 cells.
    EXPECT_EQ(recordedStream(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Frames, ProgressFrame, testing::ValuesIn(frameCases),
                         [](const testing::TestParamInfo<FrameCase>& frameCase) {
                             // Test names must be unique and alphanumeric, so a percentage may
                             // appear only once in the table.
                             return "Percent" + std::to_string(frameCase.param.percent);
                         });

class ProgressAnimation : public testing::Test {
protected:
    void SetUp() override {
        startRecording();
        playProgressAnimation();
    }
};

TEST_F(ProgressAnimation, DrawsNinetyNineFramesEightyMillisecondsApart) {
    const std::vector<RecordedFlush>& flushes = recording().flushes;
    ASSERT_EQ(flushes.size(), 99U);
    for (std::size_t index = 0; index < flushes.size(); ++index) {
        const int percent = static_cast<int>(index);
        EXPECT_EQ(flushes[index].bytes, expected::frame(percent)) << "frame " << percent;
        // The index is also the percentage, so frame 98 is due at 98 x 80000 = 7840000.
        EXPECT_EQ(flushes[index].atMicroseconds, percent * 80000LL);
    }
    EXPECT_EQ(recording().clockMicroseconds, 99 * 80000LL) << "the last frame is followed by its pause";
    EXPECT_TRUE(recording().unflushed.empty());
}

TEST_F(ProgressAnimation, NeverReachesNinetyNineOrAHundred) {
    const std::string stream = recordedStream();
    EXPECT_EQ(stream.find(" 99%"), std::string::npos);
    EXPECT_EQ(stream.find("100%"), std::string::npos);
    // Finding 98 shows that the searches above use the frame's real number format and do not pass
    // merely for lack of a match.
    EXPECT_NE(stream.find(" 98%"), std::string::npos);
}

TEST_F(ProgressAnimation, EveryFrameIsFiftySevenColumnsAndNoLineFeedIsWritten) {
    const std::string sgr = "\x1b[1;32m";
    for (const RecordedFlush& flush : recording().flushes) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        ASSERT_EQ(flush.bytes.rfind("\r" + sgr, 0), 0U) << "a frame starts at the line's start";
        // Without the carriage return and the style, 57 remain: two brackets, 50 cells, a space,
        // three number columns and the percent sign.
        EXPECT_EQ(flush.bytes.size() - 1 - sgr.size(), 57U);
        EXPECT_EQ(flush.bytes.find('\n'), std::string::npos);
    }
}

}  // namespace
