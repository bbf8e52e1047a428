/*
 * Finishes the help text at run time, because the names of the break keys come from the library,
 * then hands it and the marquee's body to the console host.
 */
#include <string>

#include "console/host.hpp"
#include "marquee.hpp"
#include "release_command_line.hpp"

namespace {
constexpr const char* what_it_does =
    "Usage: marquee\n"
    "Puts a $ at row 12, column 40, waits for b, then runs the mark leftwards\n"
    "along row 12 without end, showing its column in the top left corner.\n";
} // namespace

int main(int argc, char** argv) {
    // The help is passed on as a string_view, so this named string holds the text until main ends.
    const std::string help = std::string(what_it_does) + "Only " +
                             std::string(console::break_keys()) +
                             " ends it, with return code 130.\n";
    console::run_on_host("marquee", marquee::run, programs::release_command_line(argc, argv, help));
}
