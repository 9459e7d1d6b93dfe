// Finding the outside tools some tests need; a missing one fails the test and names its package.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tools {

// The full path of a program on PATH, or "" when there is none.
inline std::string find(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= directories.size()) {
        std::size_t end = directories.find(':', begin);
        if (end == std::string::npos) end = directories.size();
        const std::string candidate = directories.substr(begin, end - begin) + "/" + program;
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        begin = end + 1;
    }
    return "";
}

}  // namespace tools

// Fails the current test unless `program` is installed, naming the package that brings it.
#define REQUIRE_TOOL(variable, program, package)       \
    const std::string variable = tools::find(program); \
    ASSERT_FALSE(variable.empty()) << "'" << (program) << "' is missing: apt-get install " << (package)
