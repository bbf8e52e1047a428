// Each program's example run as the files here hold it: NAME.keys (the keys
// that take it from start to end), NAME.out (standard output's bytes when
// redirected), NAME.screen (the final page's rows, trailing blanks and blank
// rows trimmed, one a line) and its line in the file runs (its return code,
// and for a run that never ends of itself the bytes written before an
// interrupt ends it).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace examples {

struct ExampleRun {
    std::string name;
    std::string keys;
    std::string output;
    std::vector<std::string> screen;
    int return_code = 0;
    std::optional<std::size_t> break_after_writes;
};

// Every run listed in dir/runs, in its order; std::runtime_error names the
// file and line of anything missing or malformed.
std::vector<ExampleRun> load_example_runs(const std::filesystem::path& dir);

// The tree's runs, loaded once.
const std::vector<ExampleRun>& example_runs();
const ExampleRun& example_run(std::string_view name);

inline void PrintTo(const ExampleRun& run, std::ostream* out) {
    *out << run.name;
}

} // namespace examples
