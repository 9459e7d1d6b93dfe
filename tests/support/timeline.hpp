// Checks of a real run against the script's timeline, with bounds that hold on a busy machine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "expected_show.hpp"
#include "run_program.hpp"

namespace timeline {

// How late a real run may end, and any byte may arrive, on a loaded two-core
// machine: with the whole suite on two cores, the latest run ended 0.17 s late.
// Pauses each 5 ms long would end it 1.8 s late.
inline constexpr double lateness = 1.5;
// Clocks and process start may differ by this much.
inline constexpr double earliness = 0.002;
// The median, over the show's writes, of the gap between a write and the one before
// it less the pause between them. A platform whose pauses all run a few
// milliseconds long moves it by as much; a busy machine barely does (with the
// whole suite on two cores: 0.03 to 0.08 ms, and 0.15 ms under Wine).
inline constexpr double gapMedianBound = 0.0025;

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

struct GapErrors {
    std::size_t count = 0;  // how many gaps there were to judge
    double median = 0;
    double ninetieth = 0;
    double worst = 0;
};

// For each write after the first (a byte whose due moment differs from the one
// before it starts a write), its first byte's gap to the previous write's first
// byte, less the pause between them; in seconds, sorted.
inline GapErrors gapErrors(const std::vector<double>& arrivals, const std::vector<double>& due) {
    std::vector<double> errors;
    std::size_t previousStart = 0;
    for (std::size_t index = 1; index < due.size() && index < arrivals.size(); ++index) {
        if (due[index] == due[index - 1]) continue;
        errors.push_back((arrivals[index] - arrivals[previousStart]) - (due[index] - due[previousStart]));
        previousStart = index;
    }
    GapErrors result;
    result.count = errors.size();
    if (errors.empty()) return result;
    std::sort(errors.begin(), errors.end());
    result.median = errors[errors.size() / 2];
    result.ninetieth = errors[errors.size() * 9 / 10];
    result.worst = errors.back();
    return result;
}

// Pauses that keep their length: the median gap less its pause stays under `medianBound`.
inline void expectGapsKeepTheirPauses(const RunResult& run, const std::vector<double>& due,
                                      double medianBound = gapMedianBound) {
    const GapErrors gaps = gapErrors(run.arrivalSeconds, due);
    ASSERT_GT(gaps.count, 0U) << "no gap between two writes to judge";
    std::printf("gaps less their pauses: median %.3f ms, 90th percentile %.3f ms, worst %.3f ms\n",
                gaps.median * 1000, gaps.ninetieth * 1000, gaps.worst * 1000);
    EXPECT_LE(gaps.median, medianBound) << "pauses that run long, each by the median's amount";
    EXPECT_GE(gaps.median, -earliness) << "pauses cut short";
}

// The run ends after all of its pauses (and `extraSeconds` more), and not much later.
inline void expectWholeShowLength(const RunResult& run, double extraSeconds = 0.0,
                                  double allowedLateness = lateness) {
    std::printf("the run took %.3f s, %.3f s beyond its pauses\n", run.elapsedSeconds,
                run.elapsedSeconds - totalSeconds() - extraSeconds);
    EXPECT_GE(run.elapsedSeconds, totalSeconds() + extraSeconds - earliness) << "every pause taken";
    EXPECT_LE(run.elapsedSeconds, totalSeconds() + extraSeconds + allowedLateness);
}

// Every byte no earlier than its `earliest` moment (less what clocks may differ
// by) and no later than its `latest`, one of each for every byte, in seconds.
inline void expectEachByteBetween(const RunResult& run, const std::vector<double>& earliest,
                                  const std::vector<double>& latest, const char* whatEarlyMeans) {
    int early = 0;
    int late = 0;
    for (std::size_t index = 0; index < run.arrivalSeconds.size(); ++index) {
        early += run.arrivalSeconds[index] < earliest[index] - earliness ? 1 : 0;
        late += run.arrivalSeconds[index] > latest[index] ? 1 : 0;
    }
    EXPECT_EQ(early, 0) << whatEarlyMeans;
    EXPECT_EQ(late, 0) << "bytes that came far too late";
}

// No byte before its moment (no pause cut short), none much after it, gaps
// that keep their pauses, and the whole show's length.
inline void expectPaced(const RunResult& run, const std::vector<double>& due, double extraSeconds = 0.0,
                        double allowedLateness = lateness, double medianBound = gapMedianBound) {
    ASSERT_EQ(run.arrivalSeconds.size(), due.size());
    ASSERT_FALSE(due.empty());
    EXPECT_GE(run.arrivalSeconds.front(), 10.0 - earliness) << "nothing during the first ten seconds";
    std::vector<double> latest = due;
    for (double& moment : latest) moment += allowedLateness;
    expectEachByteBetween(run, due, latest, "bytes that came before their pause was over");
    expectGapsKeepTheirPauses(run, due, medianBound);
    expectWholeShowLength(run, extraSeconds, allowedLateness);
}

inline void expectPaced(const RunResult& run, const std::vector<expected::Write>& writes) {
    expectPaced(run, dueSeconds(writes));
}

// A run stopped (SIGSTOP sent at `stoppedAt`) and continued (SIGCONT sent at
// `continuedAt`), judged by when its bytes arrived, not by the program's lag
// behind the test's clock. Nothing is written while it is stopped. Let k be the
// first byte to arrive after the continue: the bytes before it keep their
// moments. The pause under way when the stop came (the one that ends with byte
// k) absorbs part of the stop, at most its whole length: from byte k on, every
// byte is due later by at least the stop less that pause and at most the whole
// stop. Byte k comes soon after the continue, and the pauses keep their length.
inline void expectPacedAcrossAStop(const RunResult& run, const std::vector<double>& due, double stoppedAt,
                                   double continuedAt, double expectedPauseThere) {
    const std::vector<double>& arrivals = run.arrivalSeconds;
    ASSERT_EQ(arrivals.size(), due.size());
    ASSERT_FALSE(due.empty());
    std::vector<double> readsWhileStopped;
    for (const double arrival : arrivals) {
        const bool whileStopped = arrival > stoppedAt && arrival < continuedAt;
        if (whileStopped && (readsWhileStopped.empty() || readsWhileStopped.back() != arrival)) {
            readsWhileStopped.push_back(arrival);
        }
    }
    // The read right after the stop may bring what was written just before it took hold.
    EXPECT_LE(readsWhileStopped.size(), 1U) << "bytes written while the program was stopped";

    const auto firstAfter = std::upper_bound(arrivals.begin(), arrivals.end(), continuedAt);
    ASSERT_NE(firstAfter, arrivals.end()) << "nothing came after the continue";
    const auto resumed = static_cast<std::size_t>(firstAfter - arrivals.begin());
    const double pauseUnderWay = due[resumed] - (resumed > 0 ? due[resumed - 1] : 0.0);
    std::printf(
        "stopped at %.3f s for %.3f s, in a pause of %.3f s; byte %zu came %.3f s after the continue\n",
        stoppedAt, continuedAt - stoppedAt, pauseUnderWay, resumed, arrivals[resumed] - continuedAt);
    EXPECT_NEAR(pauseUnderWay, expectedPauseThere, 1e-9) << "the stop fell in the pause it was meant for";

    const double stopLength = continuedAt - stoppedAt;
    const double leastShift = std::max(0.0, stopLength - pauseUnderWay);
    std::vector<double> earliest = due;
    std::vector<double> latest = due;
    for (std::size_t index = 0; index < due.size(); ++index) {
        const bool after = index >= resumed;
        earliest[index] += after ? leastShift : 0.0;
        latest[index] += (after ? stopLength : 0.0) + lateness;
    }
    expectEachByteBetween(run, earliest, latest,
                          "bytes that came before their pause was over, or caught up after the stop");
    // Without the stop, byte k would have come one pause after the byte before it.
    const double resumeDue =
        std::max(continuedAt, resumed > 0 ? arrivals[resumed - 1] + pauseUnderWay : due[resumed]);
    EXPECT_LE(arrivals[resumed], resumeDue + lateness) << "the show goes on as soon as it is continued";
    expectGapsKeepTheirPauses(run, due);
    expectWholeShowLength(run, leastShift, stopLength - leastShift + lateness);
}

inline void expectCleanExit(const RunResult& run) {
    EXPECT_TRUE(run.exited) << "ended by signal " << run.endingSignal;
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput, "");
}

}  // namespace timeline
