// Output that fails does not shorten the show, crash it or make it complain.
#include <gtest/gtest.h>

#include "expected_show.hpp"
#include "run_program.hpp"
#include "timeline.hpp"

namespace {

// Runs the real show with an output that is full, closed, abandoned by its reader or a plain file,
// and checks that it still exits cleanly after its full length. The parameterised test covers the
// three outputs that lose bytes; the file test covers one that keeps them all.
class FailingOutput : public testing::TestWithParam<StandardOutput> {};

TEST_P(FailingOutput, IsSurvivedSilentlyForTheWholeShow) {
    RunOptions options;
    options.command = {showExecutable()};
    options.output = GetParam();
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    timeline::expectWholeShowLength(run);
    // Only this output delivers anything before it fails: the reader gets the first write, a style
    // and one letter, and nothing after it.
    if (GetParam() == StandardOutput::PipeReaderLeavesAtFirstByte) {
        EXPECT_EQ(run.output, expected::writes().front().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, FailingOutput,
                         testing::Values(StandardOutput::FullDevice, StandardOutput::Closed,
                                         StandardOutput::PipeReaderLeavesAtFirstByte),
                         [](const testing::TestParamInfo<StandardOutput>& output) {
                             return describe(output.param);
                         });

TEST(FileOutput, HoldsExactlyWhatATerminalGetsAfterTheSameTime) {
    RunOptions options;
    options.command = {showExecutable()};
    options.output = StandardOutput::File;
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    // A file shows no arrival times, so the bytes and the total length are what can be compared.
    EXPECT_EQ(run.output, expected::stream());
    timeline::expectWholeShowLength(run);
}

}  // namespace
