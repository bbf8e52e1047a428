#include "complement.hpp"
#include "console/host.hpp"

namespace {
constexpr const char* help =
    "Usage: complement\n"
    "Takes a count from 1 to 5 and that many two-digit values, and writes each\n"
    "value with its one's and two's complement in binary, then the same for\n"
    "every value doubled. Any key then ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("complement", complement::run,
                         {.argc = argc,
                          .argv = argv,
                          .help = help,
                          .version = PROGRAMS_VERSION,
                          .names_library = true,
                          .has_manual = true});
}
