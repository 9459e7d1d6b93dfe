// The real program under valgrind's memcheck: no error, nothing leaked.
#include <gtest/gtest.h>

#include <string>

#include "expected_show.hpp"
#include "files.hpp"
#include "run_program.hpp"
#include "timeline.hpp"
#include "tools.hpp"

namespace {

// Plays the whole show under memcheck, then checks its exit, its output and the report that
// valgrind wrote to a log of its own.
TEST(Memcheck, FindsNoErrorAndNoLeak) {
    REQUIRE_TOOL(valgrind, "valgrind", "valgrind");
    const files::TemporaryFile log("memcheck");
    RunOptions options;
    options.command = {valgrind,
                       "--tool=memcheck",
                       "--error-exitcode=99",
                       "--leak-check=full",
                       "--show-leak-kinds=all",
                       "--errors-for-leak-kinds=all",
                       "--log-file=" + log.path(),
                       showExecutable()};
    const RunResult run = runProgram(options);
    const std::string report = files::readWholeFile(log.path());

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream());
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    // Valgrind prints this line only if no block is still allocated at exit, so even reachable
    // memory fails the test.
    EXPECT_NE(report.find("All heap blocks were freed"), std::string::npos) << report;
}

}  // namespace
