// average's example run from the registry, and the texts its tests share.
#pragma once

#include <string>
#include <vector>

#include "example_runs.hpp"

namespace average_test {

inline const std::string prompt = "Inserisci un numero [40-99]: ";
inline const std::string closing = "\r\n\nPress key to exit...";

inline const examples::ExampleRun& example = examples::example_run("average");
// Its ten entries, without the key that ends it.
inline const std::string example_entries = example.keys.substr(0, example.keys.size() - 1);
inline const std::string& example_output = example.output;
inline const std::vector<std::string>& example_screen = example.screen;

} // namespace average_test
