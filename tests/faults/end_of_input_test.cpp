// Input that ends after any key of an example run: the program ends with 1
// and "NAME: input ended", keeping every byte it wrote before, on the
// scripted machine and on the host with standard input a pipe.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "example_runs.hpp"
#include "testing/scripted_machine.hpp"

namespace {

using faults::example_runs;
using faults::ExampleRun;

struct Cut {
    const ExampleRun* example;
    std::size_t keys_kept; // the whole example when it is the length of its keys
};

void PrintTo(const Cut& cut, std::ostream* out) {
    *out << cut.example->name << " after " << cut.keys_kept << " keys";
}

std::string cut_name(const testing::TestParamInfo<Cut>& info) {
    return std::string(info.param.example->name) + "_after_" + std::to_string(info.param.keys_kept);
}

// Every cut, and the whole run; without_endless_whole leaves out a whole run
// that only a break ends, which the host cannot be given here.
std::vector<Cut> every_cut(bool without_endless_whole) {
    std::vector<Cut> cuts;
    for (const ExampleRun& example : example_runs) {
        for (std::size_t kept = 0; kept <= example.keys.size(); ++kept) {
            const bool endless_whole = kept == example.keys.size() && example.break_after_writes;
            if (!(without_endless_whole && endless_whole)) {
                cuts.push_back({&example, kept});
            }
        }
    }
    return cuts;
}

console::testing::Run run_scripted(const ExampleRun& example, std::size_t keys_kept) {
    console::testing::Script script;
    script.keys = console::testing::keys(example.keys.substr(0, keys_kept));
    script.break_after_writes = example.break_after_writes;
    script.program_name = std::string(example.name);
    return console::testing::run(example.program, script);
}

std::string input_ended(const ExampleRun& example) {
    return std::string(example.name) + ": input ended\n";
}

class EndOfInput : public testing::TestWithParam<Cut> {
  protected:
    [[nodiscard]] const ExampleRun& example() const { return *GetParam().example; }
    [[nodiscard]] std::size_t keys_kept() const { return GetParam().keys_kept; }
    [[nodiscard]] bool whole() const { return keys_kept() == example().keys.size(); }
    [[nodiscard]] std::string full_output() const {
        return run_scripted(example(), example().keys.size()).output;
    }
};

class ScriptedEndOfInput : public EndOfInput {};

TEST_P(ScriptedEndOfInput, EndsWithOneKeepingWhatWasWritten) {
    const console::testing::Run run = run_scripted(example(), keys_kept());
    if (whole()) {
        EXPECT_EQ(run.return_code, example().return_code);
        EXPECT_EQ(run.error, "");
        return;
    }
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.error, input_ended(example()));
    EXPECT_TRUE(full_output().starts_with(run.output)) << "cut output:\n" << run.output;
}

// Standard input and output are pipes: each byte is a key, each byte written
// is read back as written.
class HostEndOfInput : public EndOfInput {};

TEST_P(HostEndOfInput, EndsWithOneKeepingWhatWasWritten) {
    const faults::ProcessResult run = faults::run_process(
        example().executable, example().keys.substr(0, keys_kept()), faults::OutputTo::pipe);
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.signal, 0);
    if (whole()) {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.output, full_output());
        return;
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.error, input_ended(example()));
    // Exactly what was written before the input ended: nothing lost in the buffer.
    EXPECT_EQ(run.output, run_scripted(example(), keys_kept()).output);
}

INSTANTIATE_TEST_SUITE_P(EveryExampleAfterEveryKey, ScriptedEndOfInput,
                         testing::ValuesIn(every_cut(false)), cut_name);
INSTANTIATE_TEST_SUITE_P(EveryExampleAfterEveryKey, HostEndOfInput,
                         testing::ValuesIn(every_cut(true)), cut_name);

} // namespace
