// Input that ends after any key of an example run: the cuts, and what the
// scripted machine makes of each, shared by the in-process and host tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "console/testing.hpp"
#include "example_programs.hpp"

namespace faults {

using examples::example_programs;
using examples::ExampleProgram;

struct Cut {
    const ExampleProgram* example;
    std::size_t keys_kept; // the whole example when it is the length of its keys
};

inline void PrintTo(const Cut& cut, std::ostream* out) {
    *out << cut.example->name << " after " << cut.keys_kept << " keys";
}

inline std::string cut_name(const testing::TestParamInfo<Cut>& info) {
    return std::string(info.param.example->name) + "_after_" + std::to_string(info.param.keys_kept);
}

// Every cut, and the whole run; without_endless_whole leaves out a whole run
// that only a break ends, which the host cannot be given here.
inline std::vector<Cut> every_cut(bool without_endless_whole) {
    std::vector<Cut> cuts;
    for (const ExampleProgram& example : example_programs()) {
        for (std::size_t kept = 0; kept <= example.keys.size(); ++kept) {
            const bool endless_whole = kept == example.keys.size() && example.break_after_writes;
            if (!(without_endless_whole && endless_whole)) {
                cuts.push_back({&example, kept});
            }
        }
    }
    return cuts;
}

inline console::testing::Run run_scripted(const ExampleProgram& example, std::size_t keys_kept) {
    console::testing::Script script;
    script.keys = console::testing::keys(example.keys.substr(0, keys_kept));
    script.break_after_writes = example.break_after_writes;
    script.program_name = std::string(example.name);
    return console::testing::run(example.program, script);
}

inline std::string input_ended(const ExampleProgram& example) {
    return std::string(example.name) + ": input ended\n";
}

class EndOfInput : public testing::TestWithParam<Cut> {
  protected:
    [[nodiscard]] const ExampleProgram& example() const { return *GetParam().example; }
    [[nodiscard]] std::size_t keys_kept() const { return GetParam().keys_kept; }
    [[nodiscard]] bool whole() const { return keys_kept() == example().keys.size(); }
    [[nodiscard]] std::string full_output() const {
        return run_scripted(example(), example().keys.size()).output;
    }
};

} // namespace faults
