#include "piped_run.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "terminal_session.hpp"

namespace e2e {

namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string shell_word(const std::string& text) {
    return "'" + text + "'";
}

} // namespace

PipedRun run_piped(const std::string& program, std::string_view keys) {
    std::string directory_template =
        (std::filesystem::temp_directory_path() / "piped_run_XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(directory_template.data());
    const std::filesystem::path in = directory / "in";
    const std::filesystem::path out = directory / "out";
    const std::filesystem::path err = directory / "err";
    std::ofstream(in, std::ios::binary) << keys;

    SessionOptions options;
    // The keys go through cat so that standard input is a pipe, not a file.
    options.argv = {"/bin/sh", "-c",
                    "cat " + shell_word(in) + " | " + shell_word(program) + " > " +
                        shell_word(out) + " 2> " + shell_word(err)};
    TerminalSession session(options);
    const auto status = session.wait_exit();

    PipedRun run{status ? status->code : -1, file_text(out), file_text(err)};
    std::filesystem::remove_all(directory);
    return run;
}

} // namespace e2e
