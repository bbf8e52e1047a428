/*
 * Holds the one process-wide machine pointer, which install() sets without taking ownership;
 * machine() aborts while it is null.
 */
#include "machine.hpp"

#include <cstdio>
#include <cstdlib>

namespace console::platform {

namespace {
Machine* installed = nullptr;
}

Machine& machine() {
    if (installed == nullptr) {
        std::fputs("console: no machine installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void install(Machine* machine) {
    installed = machine;
}

} // namespace console::platform
