#include "wine.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "example_programs.hpp"

namespace windows_tests {

std::string missing() {
    if (!WINE_FOUND) {
        return "no wine on this machine (./run windows installs it)";
    }
    for (const examples::ExampleProgram& example : examples::example_programs()) {
        if (!std::filesystem::exists(example.executable)) {
            return std::string(example.executable) + " is not built (./run windows builds it)";
        }
    }
    for (const char* tool : {CONSOLE_STATE_PATH, CONSOLE_KEYS_PATH, FILE_VERSION_PATH}) {
        if (!std::filesystem::exists(tool)) {
            return std::string(tool) + " is not built (./run test-windows builds it)";
        }
    }
    return {};
}

bool required() {
    return std::getenv("CONSOLE_WINDOWS_REQUIRED") != nullptr;
}

std::vector<std::string> under_wine(std::string_view windows_path) {
    return under_wine(std::vector<std::string>{std::string(windows_path)});
}

std::vector<std::string> under_wine(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {WINE_RUN, WINE_PREFIX});
    return argv;
}

std::string windows_path(std::string_view path) {
    std::string windows = "Z:" + std::string(path); // Wine's drive for the whole file system
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::vector<std::string> native(std::string_view windows_path) {
    const std::filesystem::path path(windows_path);
    return {(std::filesystem::path(NATIVE_BIN_DIR) / path.stem()).string()};
}

test_support::RunResult run(std::vector<std::string> argv, std::string_view keys,
                            test_support::Stream output, test_support::Stream input) {
    const auto once = [&] {
        return test_support::run_program(argv, keys, time_limit, output, input);
    };
    test_support::RunResult result = once();
    // Where wine-run cannot fix Wine's address space, Wine now and then
    // ends a process with 1 before its main has run. A program that ends
    // with 1 always says why on standard error; a run that wrote nothing at
    // all is Wine's, and it alone is run once more. With the fixed layout
    // every run counts once.
    static const bool layout_fixed = std::system("setarch -R true >/dev/null 2>&1") == 0;
    if (!layout_fixed && !result.timed_out && result.exit.code == 1 && result.output.empty() &&
        result.error.empty()) {
        std::cerr << "Wine ended the run with 1 before it began; once more\n";
        result = once();
    }
    return result;
}

} // namespace windows_tests
