// The real executable in real time, on a pseudo-terminal and on a pipe.
#include <gtest/gtest.h>

#include "expected_show.hpp"
#include "run_program.hpp"
#include "timeline.hpp"

namespace {

// Plays the show once on a terminal and once on a pipe, and holds both runs to the same bytes and
// the same timetable.
class RealRun : public testing::TestWithParam<StandardOutput> {};

TEST_P(RealRun, PlaysTheScriptByteForByteAtItsPace) {
    RunOptions options;
    options.command = showCommand();
    options.output = GetParam();
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    // Checked apart from the bytes, so that a lost or extra byte shows as two plain numbers.
    EXPECT_EQ(run.output.size(), expected::totalBytes);
    EXPECT_EQ(run.output, expected::stream());
    timeline::expectPaced(run, expected::writes());
}

// The C runtime buffers a pipe more than a terminal, so on the pipe only the explicit flushes keep
// the pace.
INSTANTIATE_TEST_SUITE_P(Output, RealRun, testing::Values(StandardOutput::Terminal, StandardOutput::Pipe),
                         [](const testing::TestParamInfo<StandardOutput>& output) {
                             return describe(output.param);
                         });

}  // namespace
