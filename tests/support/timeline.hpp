// Checks of a real run against the script's timeline, with bounds that hold on a busy machine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_show.hpp"
#include "run_program.hpp"

namespace timeline {

// How late a real run may end, and any byte may arrive, on a loaded two-core machine.
inline constexpr double lateness = 7.0;
// Clocks and process start may differ by this much.
inline constexpr double earliness = 0.002;

inline double totalSeconds() {
    return static_cast<double>(expected::totalMillis) / 1000.0;
}

// When each byte of the stream is due, in seconds from the start.
inline std::vector<double> dueSeconds(const std::vector<expected::Write>& writes) {
    std::vector<double> due;
    for (const expected::Write& write : writes) {
        due.insert(due.end(), write.bytes.size(), static_cast<double>(write.atMillis) / 1000.0);
    }
    return due;
}

// The same moments for a run held up at `fromSeconds`: every byte due after
// it is due at least `bySeconds` later.
inline std::vector<double> delayedAfter(std::vector<double> due, double fromSeconds, double bySeconds) {
    for (double& moment : due) {
        if (moment > fromSeconds) moment += bySeconds;
    }
    return due;
}

// The run ends after all of its pauses (and `extraSeconds` more), and not much later.
inline void expectWholeShowLength(const RunResult& run, double extraSeconds = 0.0,
                                  double allowedLateness = lateness) {
    EXPECT_GE(run.elapsedSeconds, totalSeconds() + extraSeconds - earliness) << "every pause taken";
    EXPECT_LE(run.elapsedSeconds, totalSeconds() + extraSeconds + allowedLateness);
}

// No byte before its moment (no pause cut short), none much after it, and the
// whole show's length.
inline void expectPaced(const RunResult& run, const std::vector<double>& due, double extraSeconds = 0.0,
                        double allowedLateness = lateness) {
    ASSERT_EQ(run.arrivalSeconds.size(), due.size());
    ASSERT_FALSE(due.empty());
    EXPECT_GE(run.arrivalSeconds.front(), 10.0 - earliness) << "nothing during the first ten seconds";
    int early = 0;
    int late = 0;
    for (std::size_t index = 0; index < due.size(); ++index) {
        early += run.arrivalSeconds[index] < due[index] - earliness ? 1 : 0;
        late += run.arrivalSeconds[index] > due[index] + allowedLateness ? 1 : 0;
    }
    EXPECT_EQ(early, 0) << "bytes that came before their pause was over";
    EXPECT_EQ(late, 0) << "bytes that came far too late";
    expectWholeShowLength(run, extraSeconds, allowedLateness);
}

inline void expectPaced(const RunResult& run, const std::vector<expected::Write>& writes) {
    expectPaced(run, dueSeconds(writes));
}

inline void expectCleanExit(const RunResult& run) {
    EXPECT_TRUE(run.exited) << "ended by signal " << run.endingSignal;
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
}

}  // namespace timeline
