// Standard output that cannot be written: every program, its example keys on
// standard input, ends with 1 and says why on standard error, marquee too
// although it would otherwise run on for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.hpp"
#include "example_programs.hpp"

namespace {

using examples::example_programs;
using examples::ExampleProgram;
using faults::OutputTo;

struct OutputFault {
    const ExampleProgram* example;
    OutputTo output_to;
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
            {&example, OutputTo::full_device, "full_device", "No space left on device"});
        faults.push_back({&example, OutputTo::closed_pipe, "closed_pipe", "Broken pipe"});
    }
    return faults;
}

class OutputFaults : public testing::TestWithParam<OutputFault> {};

TEST_P(OutputFaults, EndWithOneAndTheReason) {
    const OutputFault& fault = GetParam();
    const faults::ProcessResult run =
        faults::run_process(fault.example->executable, fault.example->keys, fault.output_to);
    ASSERT_FALSE(run.timed_out) << "still running at the time limit";
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, 1);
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
    const faults::ProcessResult run =
        faults::run_process(example.executable, keys, OutputTo::full_device);
    ASSERT_FALSE(run.timed_out) << "still running at the time limit";
    EXPECT_EQ(run.exit_code, 1);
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
