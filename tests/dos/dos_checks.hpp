// What the example runs, the departures and the random keys check alike:
// a DOSBox run against the scripted machine's run of the same keys, where
// a departure says what DOSBox does instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/testing.hpp"
#include "departures.hpp"
#include "dosbox.hpp"
#include "example_programs.hpp"

namespace dos_tests {

// The program on the scripted machine, with the keys each arriving when
// awaited, as DOSBox gets them typed.
console::testing::Run on_the_model(const examples::ExampleProgram& program,
                                   const console::testing::Keys& keys,
                                   std::optional<std::size_t> stop_after_writes = std::nullopt,
                                   bool traced = false);

// The closing key is one that DOSBox echoes otherwise: the model's page at
// that read with DOSBox's echo written after it, and return code 0.
// Failures name the run by what.
void expect_closing_echo(const examples::ExampleProgram& program, const DosRun& run,
                         const ClosingEcho& echo, const std::string& what);

// Whether trail's head left through the top or the bottom in this traced run.
bool leaves_through_top_or_bottom(const console::testing::Run& traced);
// Then: the page as the report begins, as the model's, and return code 0.
void expect_report_from_off_the_page(const examples::ExampleProgram& program, DosRun run,
                                     const std::string& what);

} // namespace dos_tests
