// Nothing the program is given changes the show: arguments, standard input, environment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_show.hpp"
#include "run_program.hpp"
#include "timeline.hpp"

namespace {

// Plays the show once for each combination of arguments, standard input and environment, and
// expects the same bytes at the same pace every time. inputCases() lists the combinations, and the
// test copies each into the options of a run. A program that parsed an option, waited for input or
// adapted to the locale would differ in at least one of them.
struct InputCase {
    const char* name;
    std::vector<std::string> arguments;
    StandardInput input;
    // std::nullopt and an empty vector differ: the second is an environment without a single
    // variable.
    std::optional<std::vector<std::string>> environment;
};

// "--argument-0" to "--argument-4999", about 79 kB with their terminating NULs.
std::vector<std::string> thousandsOfArguments() {
    std::vector<std::string> arguments;
    for (int index = 0; index < 5000; ++index) arguments.push_back("--argument-" + std::to_string(index));
    return arguments;
}

// The names become part of the test names, so each must be unique and made of letters and digits.
std::vector<InputCase> inputCases() {
    return {
        {"NoArguments", {}, StandardInput::NullDevice, std::nullopt},
        {"HelpOption", {"--help"}, StandardInput::NullDevice, std::nullopt},
        {"ThousandsOfArguments", thousandsOfArguments(), StandardInput::NullDevice, std::nullopt},
        {"ArgumentsThatAreNotUtf8",
         {"\xff\xfe", "caf\xc3", "\xc3(", "-"},
         StandardInput::NullDevice,
         std::nullopt},
        {"StandardInputClosed", {}, StandardInput::Closed, std::nullopt},
        {"StandardInputEndless", {}, StandardInput::EndlessStream, std::nullopt},
        {"StandardInputATerminal", {}, StandardInput::Terminal, std::nullopt},
        {"EmptyEnvironment", {}, StandardInput::NullDevice, std::vector<std::string>{}},
        {"UnusualLocaleAndTerminal",
         {},
         StandardInput::NullDevice,
         std::vector<std::string>{"LC_ALL=tr_TR.ISO-8859-9", "LANG=ja_JP.eucJP", "TERM=dumb", "COLUMNS=20",
                                  "NO_COLOR=1"}},
    };
}

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const InputCase& inputCase, std::ostream* out) {
    *out << inputCase.name;
}

class UnreadInput : public testing::TestWithParam<InputCase> {};

TEST_P(UnreadInput, ChangesNothingInTheShow) {
    RunOptions options;
    options.command = {showExecutable()};
    // The arguments follow the executable's path, which stays first as the program to run.
    options.command.insert(options.command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    options.input = GetParam().input;
    options.environment = GetParam().environment;
    const RunResult run = runProgram(options);

    timeline::expectCleanExit(run);
    EXPECT_EQ(run.output, expected::stream());
    // The pace is checked too, since input that is merely waited for would delay the show without
    // changing a byte.
    timeline::expectPaced(run, expected::writes());
}

// ValuesIn copies the cases, so the temporary vector may go once they are registered.
INSTANTIATE_TEST_SUITE_P(Inputs, UnreadInput, testing::ValuesIn(inputCases()),
                         [](const testing::TestParamInfo<InputCase>& inputCase) {
                             return std::string(inputCase.param.name);
                         });

}  // namespace
