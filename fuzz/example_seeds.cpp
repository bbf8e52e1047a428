// Writes each example run as the seeds of its program's fuzzer, into
// DIR/NAME/: example_console with standard output a console, and
// example_redirected.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "example_runs.hpp"
#include "fuzz_input.hpp"

// Each run gives two seeds that differ only in the redirected setting. Existing folders are
// accepted and existing seeds overwritten, so it can be run again. A wrong argument count returns
// 2, a failed write or an exception 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: example_seeds DIR\n");
        return 2;
    }
    try {
        for (const examples::ExampleRun& run : examples::example_runs()) {
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / run.name;
            std::filesystem::create_directories(folder);
            for (const bool redirected : {false, true}) {
                const std::filesystem::path seed =
                    folder / (redirected ? "example_redirected" : "example_console");
                // Binary mode keeps Windows from turning a 0Ah byte into two, which would shift
                // every later key pair.
                std::ofstream file(seed, std::ios::binary);
                file << program_fuzz::input_of(run.keys, redirected, run.break_after_writes);
                // Flushing first brings out errors that buffering would hide until the file
                // closes.
                if (!file.flush()) {
                    std::fprintf(stderr, "example_seeds: cannot write %s\n", seed.c_str());
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "example_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
