#include "console/host.hpp"
#include "fibonacci.hpp"

namespace {
constexpr const char* help =
    "Usage: fibonacci\n"
    "Takes N from 3 to 9 and writes the N-th term of the Fibonacci sequence in\n"
    "two digits. Any key then ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("fibonacci", fibonacci::run,
                         {.argc = argc,
                          .argv = argv,
                          .help = help,
                          .version = PROGRAMS_VERSION,
                          .names_library = true,
                          .has_manual = true});
}
