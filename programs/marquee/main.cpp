#include "console/host.hpp"
#include "marquee.hpp"

namespace {
constexpr const char* help =
    "Usage: marquee\n"
    "Puts a $ at row 12, column 40, waits for b, then runs the mark leftwards\n"
    "along row 12 without end, showing its column in the top left corner.\n"
    "Only Ctrl-C ends it, with return code 130.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("marquee", marquee::run, {.argc = argc, .argv = argv, .help = help});
}
