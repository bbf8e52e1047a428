// An example run as a script for the scripted machine: its keys, the break
// that ends a run that never ends of itself, the program's name.
#pragma once

#include "console/testing.hpp"
#include "example_programs.hpp"

namespace examples {

inline console::testing::Script example_script(const ExampleProgram& example) {
    console::testing::Script script;
    script.keys = console::testing::keys(example.keys);
    script.break_after_writes = example.break_after_writes;
    script.program_name = example.name;
    return script;
}

} // namespace examples
