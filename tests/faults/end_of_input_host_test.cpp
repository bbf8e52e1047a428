// Input that ends after any key of an example run, through the built
// executable: standard input and output are pipes, each byte is a key, each
// byte written is read back as written.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "end_of_input_cuts.hpp"
#include "support/run_to_end.hpp"

namespace {

using namespace faults;

// A run that outlasts it is killed, so a hang fails fast.
constexpr auto time_limit = std::chrono::seconds(5);

class HostEndOfInput : public EndOfInput {};

TEST_P(HostEndOfInput, EndsWithOneKeepingWhatWasWritten) {
    const test_support::RunResult run = test_support::run_program(
        {std::string(example().executable)}, example().keys.substr(0, keys_kept()), time_limit);
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.exit.signal, 0);
    if (whole()) {
        EXPECT_EQ(run.exit.code, 0);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.output, full_output());
        return;
    }
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error, input_ended(example()));
    // Exactly what was written before the input ended: nothing lost in the buffer.
    EXPECT_EQ(run.output, run_scripted(example(), keys_kept()).output);
}

INSTANTIATE_TEST_SUITE_P(EveryExampleAfterEveryKey, HostEndOfInput,
                         testing::ValuesIn(every_cut(true)), cut_name);

} // namespace
