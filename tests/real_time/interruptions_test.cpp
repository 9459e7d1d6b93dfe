// Signals a user or the system sends while the show plays: no pause cut short, no burst.
#include <gtest/gtest.h>

#include <csignal>

#include "expected_show.hpp"
#include "run_program.hpp"
#include "timeline.hpp"

namespace {

struct StopCase {
    const char* name;
    double stopAtSeconds;
};

// 10.75 s falls in "Initialisation", 26 s in the progress bar.
const StopCase stopCases[] = {{"WhileTyping", 10.75}, {"WhileTheBarClimbs", 26.0}};

void PrintTo(const StopCase& stopCase, std::ostream* out) {
    *out << stopCase.name;
}

class StoppedAndContinued : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedAndContinued, ResumesWhereItWasAtItsOwnPace) {
    constexpr double plannedStop = 2.0;
    constexpr double longestPauseThere = 0.1;  // the pause in force may absorb this much of the stop
    const double stopAt = GetParam().stopAtSeconds;
    RunOptions options;
    options.command = {showExecutable()};
    options.signals = {{stopAt, SIGSTOP}, {stopAt + plannedStop, SIGCONT}};
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream()) << "every byte once and in order";
    ASSERT_EQ(run.signalSeconds.size(), 2U);
    // A busy machine may send the signals late: judge the stop that really was.
    const double stoppedAt = run.signalSeconds[0];
    const double shift = run.signalSeconds[1] - run.signalSeconds[0] - longestPauseThere;
    timeline::expectPaced(
        run, timeline::delayedAfter(timeline::dueSeconds(expected::writes()), stoppedAt, shift), shift);
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedAndContinued, testing::ValuesIn(stopCases),
                         [](const testing::TestParamInfo<StopCase>& stopCase) {
                             return std::string(stopCase.param.name);
                         });

TEST(IgnoredSignals, ArrivingManyTimesCutNoPauseShort) {
    RunOptions options;
    options.command = {showExecutable()};
    for (int index = 0; index < 600; ++index) {
        options.signals.push_back({10.0 + index * 0.05, index % 2 == 0 ? SIGWINCH : SIGCHLD});
    }
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream());
    timeline::expectPaced(run, expected::writes());
}

}  // namespace
