#include "piped_run.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/environment.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/run_to_end.hpp"
#include "terminal_session.hpp"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// As long as a session waits for its program's end.
constexpr auto time_limit = 2s;

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

PipedRun run_piped(const std::string& program, std::string_view keys) {
    std::string directory_template =
        (std::filesystem::temp_directory_path() / "piped_run_XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(directory_template.data());
    const std::filesystem::path out = directory / "out";
    const std::filesystem::path err = directory / "err";

    const SessionOptions terminal_size;
    test_support::PseudoTerminal terminal(terminal_size.rows, terminal_size.columns);
    const test_support::RunResult run = test_support::run_to_end(
        {.program = std::vector<std::string>{program},
         .environment = test_support::environment_with(test_support::terminal_variables()),
         .terminal = &terminal,
         .input = test_support::Stream::pipe(),
         .output = test_support::Stream::file(out.string()),
         .error = test_support::Stream::file(err.string())},
        keys, time_limit);

    PipedRun piped{run.exit.code, file_text(out), file_text(err)};
    std::filesystem::remove_all(directory);
    return piped;
}

} // namespace e2e
