// What the real executable asks of the kernel, seen through strace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_show.hpp"
#include "files.hpp"
#include "run_program.hpp"
#include "timeline.hpp"
#include "tools.hpp"

namespace {

// Runs the show under strace and judges it by the system calls in the log. traceShow() returns the
// run together with the log's lines, and each test traces only the calls it needs: writes for
// their number and content, opens, reads and sockets for what must not happen, prctl and sleeps
// for their order. Strings are asked for in hex only where bytes are compared, since the other
// tests search for readable text.
struct Trace {
    RunResult run;
    std::vector<std::string> lines;
};

// Runs the show under strace, tracing `calls`; strings in hex when `inHex`.
Trace traceShow(const std::string& strace, const std::string& calls, bool inHex) {
    const files::TemporaryFile log("trace");
    RunOptions options;
    // -s 4096 keeps strace from cutting strings at its default 32 bytes, as a frame of the bar has
    // 65. -o keeps the trace out of the show's own output.
    options.command = {strace,           "-f", "-qq",         "-s", "4096",    "-e",
                       "trace=" + calls, "-e", "signal=none", "-o", log.path()};
    if (inHex) options.command.push_back("-xx");
    options.command.push_back(showExecutable());
    Trace trace;
    trace.run = runProgram(options);
    trace.lines = files::splitLines(files::readWholeFile(log.path()));
    return trace;
}

// The bytes of a traced write(1, "\x..", n), decoded from strace's hex.
bool decodeStandardOutputWrite(const std::string& line, std::string& bytes) {
    // Looked for anywhere in the line, because strace can put a process number before the call.
    const std::string opening = "write(1, \"";
    const std::size_t start = line.find(opening);
    if (start == std::string::npos) return false;
    bytes.clear();
    // Each byte takes four characters, "\x1b" for 27; the closing quote ends the loop, and the
    // bound keeps both digits inside the line.
    for (std::size_t at = start + opening.size(); at + 3 < line.size() && line.compare(at, 2, "\\x") == 0;
         at += 4) {
        bytes += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
    }
    return true;
}

TEST(SystemCalls, WritesOnceForEveryTypedByteAndEveryFrame) {
    REQUIRE_TOOL(strace, "strace", "strace");
    const Trace trace = traceShow(strace, "write", true);

    std::vector<std::string> writes;
    std::string bytes;
    for (const std::string& line : trace.lines) {
        // Writes to other descriptors are passed over, so the indexes match those of the expected
        // list.
        if (decodeStandardOutputWrite(line, bytes)) writes.push_back(bytes);
    }
    const std::vector<expected::Write> due = expected::writes();
    // Fatal, because the loop below indexes both lists by one counter.
    ASSERT_EQ(writes.size(), due.size()) << "one write per typed byte (266) and per frame (99)";
    for (std::size_t index = 0; index < due.size(); ++index) {
        EXPECT_EQ(writes[index], due[index].bytes) << "write " << index;
    }
    EXPECT_EQ(trace.run.output, expected::stream());
    timeline::expectCleanExit(trace.run);
}

}  // namespace

namespace {

// The dynamic loader's cache and shared libraries are all it may open.
bool opensOnlyLibraries(const std::string& line) {
    const std::size_t quote = line.find('"');
    // A line without a quoted path names no file and passes.
    if (quote == std::string::npos) return true;
    // The length leaves out both quotes: in open("/etc/ld.so.cache" they stand at 5 and 22, which
    // gives 22 - 5 - 1 = 16 characters.
    const std::string path = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
    return path == "/etc/ld.so.cache" || path.find(".so") != std::string::npos;
}

TEST(SystemCalls, OpensNoFileReadsNoInputAndOpensNoSocket) {
    REQUIRE_TOOL(strace, "strace", "strace");
    const Trace trace = traceShow(strace, "open,openat,read,socket,connect", false);

    int opens = 0;
    for (const std::string& line : trace.lines) {
        // Matches open and openat alike, as the C library may use either.
        if (line.find("open") != std::string::npos) {
            ++opens;
            EXPECT_TRUE(opensOnlyLibraries(line)) << line;
        }
        // Only descriptor 0 is forbidden; the loader has to read the libraries it opens.
        EXPECT_EQ(line.find("read(0,"), std::string::npos) << line;
        EXPECT_EQ(line.find("socket("), std::string::npos) << line;
        EXPECT_EQ(line.find("connect("), std::string::npos) << line;
    }
    // Without this, an empty trace would pass every check above.
    EXPECT_GT(opens, 0) << "the trace saw the libraries being opened";
    EXPECT_EQ(trace.run.output, expected::stream());
}

}  // namespace

namespace {

// Pauses wake as close to their end as Linux allows: the least timer slack is
// asked for, and granted, before the first pause.
TEST(SystemCalls, AsksForTheLeastTimerSlackBeforeItsFirstPause) {
    REQUIRE_TOOL(strace, "strace", "strace");
    const Trace trace = traceShow(strace, "prctl,nanosleep,clock_nanosleep", false);

    // The number of lines stands for "not found", as no index can reach it.
    std::size_t slackRequest = trace.lines.size();
    std::size_t firstPause = trace.lines.size();
    int pauses = 0;
    for (std::size_t index = 0; index < trace.lines.size(); ++index) {
        const std::string& line = trace.lines[index];
        // Only the first request counts, so a later one cannot hide a late start.
        if (line.find("prctl(PR_SET_TIMERSLACK, 1") != std::string::npos &&
            slackRequest == trace.lines.size()) {
            slackRequest = index;
            EXPECT_NE(line.find("= 0"), std::string::npos) << "the kernel grants it: " << line;
        }
        // Also matches clock_nanosleep, through which some C libraries make the same pause.
        if (line.find("nanosleep(") != std::string::npos) {
            if (firstPause == trace.lines.size()) firstPause = index;
            ++pauses;
        }
    }
    // Fatal, since the comparison of positions means nothing without a request.
    ASSERT_LT(slackRequest, trace.lines.size()) << "no prctl(PR_SET_TIMERSLACK, 1) in the trace";
    EXPECT_LT(slackRequest, firstPause) << "the request comes before the first pause";
    EXPECT_EQ(pauses, 367) << "one pause after each of the 365 writes, the opening and the closing one";
    EXPECT_EQ(trace.run.output, expected::stream());
}

}  // namespace
