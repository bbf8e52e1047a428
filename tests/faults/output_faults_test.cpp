// Standard output that cannot be written: every program, its example keys on
// standard input, ends with 1 and says why on standard error, marquee too
// although it would otherwise run on for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "example_programs.hpp"
#include "support/run_to_end.hpp"

namespace {

using examples::example_programs;
using examples::ExampleProgram;
using test_support::RunResult;
using test_support::Stream;

// A run that outlasts it is killed, so a hang fails fast.
constexpr auto time_limit = std::chrono::seconds(5);

struct OutputFault {
    const ExampleProgram* example;
    Stream output;
    std::string_view name;
    std::string_view reason;
};

void PrintTo(const OutputFault& fault, std::ostream* out) {
    *out << fault.example->name << " " << fault.name;
}

std::vector<OutputFault> every_fault() {
    std::vector<OutputFault> faults;
    for (const ExampleProgram& example : example_programs()) {
        faults.push_back(
            {&example, Stream::full_device(), "full_device", "No space left on device"});
        faults.push_back({&example, Stream::broken_pipe(), "closed_pipe", "Broken pipe"});
    }
    return faults;
}

class OutputFaults : public testing::TestWithParam<OutputFault> {};

TEST_P(OutputFaults, EndWithOneAndTheReason) {
    const OutputFault& fault = GetParam();
    const RunResult run = test_support::run_program({std::string(fault.example->executable)},
                                                    fault.example->keys, time_limit, fault.output);
    ASSERT_FALSE(run.timed_out) << "still running at the time limit";
    EXPECT_EQ(run.exit.signal, 0);
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error, std::string(fault.example->name) +
                             ": cannot write output: " + std::string(fault.reason) + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, OutputFaults, testing::ValuesIn(every_fault()),
                         [](const testing::TestParamInfo<OutputFault>& info) {
                             return std::string(info.param.example->name) + "_" +
                                    std::string(info.param.name);
                         });

// Input that ends after the program wrote to a full disk: the failed write
// came first, and is what the program reports, although the output was
// still buffered when the input ended.
class OutputFaultBeforeEndOfInput : public testing::TestWithParam<const ExampleProgram*> {};

TEST_P(OutputFaultBeforeEndOfInput, IsTheFaultReported) {
    const ExampleProgram& example = *GetParam();
    const std::string keys = example.keys.substr(0, example.keys.size() / 2);
    const RunResult run = test_support::run_program({std::string(example.executable)}, keys,
                                                    time_limit, Stream::full_device());
    ASSERT_FALSE(run.timed_out) << "still running at the time limit";
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error,
              std::string(example.name) + ": cannot write output: No space left on device\n");
}

// marquee writes nothing before its first key: its input ends first.
std::vector<const ExampleProgram*> writing_before_their_last_key() {
    std::vector<const ExampleProgram*> examples;
    for (const ExampleProgram& example : example_programs()) {
        if (example.name != "marquee") {
            examples.push_back(&example);
        }
    }
    return examples;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, OutputFaultBeforeEndOfInput,
                         testing::ValuesIn(writing_before_their_last_key()),
                         [](const testing::TestParamInfo<const ExampleProgram*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace
