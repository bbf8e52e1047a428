// The programs' start-up, key latency, terminal traffic, redirected
// throughput, a long paste and memory, each beside a baseline measured in
// the same run.
//
//   performance_bench [--tsv] [DIR]   DIR holds the programs to measure
//                                     (default: the ones built with this bench)
//
// --tsv prints the figures as records (record.hpp) instead of a table.
#include <sys/utsname.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <thread>

#include "figures.hpp"

namespace {

std::string cpu_model() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv) {
    const bool records = argc > 1 && std::string(argv[1]) == "--tsv";
    const int first = records ? 2 : 1;
    if (argc > first + 1) {
        std::fprintf(stderr, "usage: performance_bench [--tsv] [PROGRAMS_DIR]\n");
        return 2;
    }
    const performance::Executables executables{argc > first ? argv[first] : PROGRAMS_DIR,
                                               PROMPT_WRITER};
    if (!records) {
        utsname system{};
        uname(&system);
        std::printf("performance_bench: %s, %u cores, %s %s\n", cpu_model().c_str(),
                    std::thread::hardware_concurrency(), system.sysname, system.release);
        std::fflush(stdout);
    }
    try {
        std::vector<performance::Figure> figures;
        for (auto* measure :
             {performance::start_up, performance::key_to_echo, performance::terminal_traffic,
              performance::redirected_throughput, performance::paste, performance::peak_memory}) {
            const std::vector<performance::Figure> some = measure(executables);
            figures.insert(figures.end(), some.begin(), some.end());
        }
        if (records) {
            performance::print_records(figures);
        } else {
            performance::print_table(figures);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "performance_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
