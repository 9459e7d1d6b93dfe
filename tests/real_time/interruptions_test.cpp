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
    double pauseThere;  // the pause under way at that moment, in seconds
};

// A stop of 2 s in each kind of pause: in the opening silence, between the letters
// of "Initialisation" (due at 10.7 and 10.8 s), after the second dot of its
// ellipsis (due at 12.4 s; the next at 13.4 s), and between two frames of the bar.
const StopCase stopCases[] = {{"InTheOpeningSilence", 4.0, 10.0},
                              {"WhileTyping", 10.75, 0.1},
                              {"DuringADot", 12.9, 1.0},
                              {"WhileTheBarClimbs", 26.0, 0.08}};

void PrintTo(const StopCase& stopCase, std::ostream* out) {
    *out << stopCase.name;
}

class StoppedAndContinued : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedAndContinued, ResumesWhereItWasAtItsOwnPace) {
    constexpr double plannedStop = 2.0;
    const StopCase& stopCase = GetParam();
    RunOptions options;
    options.command = {showExecutable()};
    options.signals = {{stopCase.stopAtSeconds, SIGSTOP}, {stopCase.stopAtSeconds + plannedStop, SIGCONT}};
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream()) << "every byte once and in order";
    ASSERT_EQ(run.signalSeconds.size(), 2U);
    // A busy machine may send the signals late: judge the stop that really was.
    timeline::expectPacedAcrossAStop(run, timeline::dueSeconds(expected::writes()), run.signalSeconds[0],
                                     run.signalSeconds[1], stopCase.pauseThere);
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
