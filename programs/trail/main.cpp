/*
 * Gives the console host the name trail, the body to run and the release's command-line answers;
 * the help text carries the keys and the ways the game ends, since the game itself shows no
 * instructions.
 */
#include "console/host.hpp"
#include "release_command_line.hpp"
#include "trail.hpp"

namespace {
constexpr const char* help =
    "Usage: trail\n"
    "Steers an invisible head from the middle of the 80x25 page; every cell it\n"
    "enters gets a *. Keys: a left, d right, w up, s down; z ends the game.\n"
    "The game ends when the head leaves the page, enters a *, or on z; a report\n"
    "of the moves follows, and any key then ends the program.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("trail", trail::run, programs::release_command_line(argc, argv, help));
}
