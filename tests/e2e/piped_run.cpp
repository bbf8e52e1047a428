/*
 * Runs a program to its end with its keys piped in, its output and error caught in files of a
 * temporary folder and a pseudo-terminal beside them; the files are read back into the result once
 * run_to_end has returned.
 */
#include "piped_run.hpp"

#include <vector>

#include "support/environment.hpp"
#include "support/files.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/run_to_end.hpp"
#include "terminal_session.hpp"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// As long as a session waits for its program's end.
constexpr auto time_limit = 2s;

} // namespace

test_support::RunResult run_piped(const std::string& program, std::string_view keys) {
    const test_support::TemporaryFolder folder;
    const std::string out = (folder.path() / "out").string();
    const std::string err = (folder.path() / "err").string();

    // Used only for its default size, 25 rows by 80 columns, so a piped run and a session give the
    // program the same page.
    const SessionOptions terminal_size;
    test_support::PseudoTerminal terminal(terminal_size.rows, terminal_size.columns);
    test_support::RunResult run = test_support::run_to_end(
        {.program = std::vector<std::string>{program},
         .environment = test_support::environment_with(test_support::terminal_variables()),
         .terminal = &terminal,
         .input = test_support::Stream::pipe(),
         .output = test_support::Stream::file(out),
         .error = test_support::Stream::file(err)},
        keys, time_limit);
    run.output = test_support::file_text(out);
    run.error = test_support::file_text(err);
    return run;
}

} // namespace e2e
