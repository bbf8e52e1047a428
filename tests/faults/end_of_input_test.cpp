// Input that ends after any key of an example run, on the scripted machine:
// the program ends with 1 and "NAME: input ended", keeping every byte it
// wrote before.
#include <gtest/gtest.h>

#include "end_of_input_cuts.hpp"

namespace {

using namespace faults;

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

INSTANTIATE_TEST_SUITE_P(EveryExampleAfterEveryKey, ScriptedEndOfInput,
                         testing::ValuesIn(every_cut(false)), cut_name);

} // namespace
