/*
 * Gives the console host the name pairsum, the body to run and the release's command-line answers,
 * with the help text among them.
 */
#include "console/host.hpp"
#include "pairsum.hpp"
#include "release_command_line.hpp"

namespace {
constexpr const char* help =
    "Usage: pairsum\n"
    "Takes a count from 1 to 5, then that many two-digit entries, each\n"
    "confirmed with a, and writes their sum in three digits. Any key then\n"
    "ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("pairsum", pairsum::run, programs::release_command_line(argc, argv, help));
}
