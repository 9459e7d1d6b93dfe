// The real program under valgrind's memcheck: no error, nothing leaked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "expected_show.hpp"
#include "run_program.hpp"
#include "timeline.hpp"
#include "tools.hpp"

namespace {

TEST(Memcheck, FindsNoErrorAndNoLeak) {
    REQUIRE_TOOL(valgrind, "valgrind", "valgrind");
    char logTemplate[] = "/tmp/entrevers-memcheck-XXXXXX";
    close(mkstemp(logTemplate));
    RunOptions options;
    options.command = {valgrind,
                       "--tool=memcheck",
                       "--error-exitcode=99",
                       "--leak-check=full",
                       "--show-leak-kinds=all",
                       "--errors-for-leak-kinds=all",
                       std::string("--log-file=") + logTemplate,
                       showExecutable()};
    const RunResult run = runProgram(options);
    std::stringstream log;
    log << std::ifstream(logTemplate).rdbuf();
    std::remove(logTemplate);

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream());
    EXPECT_NE(log.str().find("ERROR SUMMARY: 0 errors"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("All heap blocks were freed"), std::string::npos) << log.str();
}

}  // namespace
