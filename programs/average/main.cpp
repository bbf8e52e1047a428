/*
 * Runs average on the host; release_command_line is an argument of that call, so it handles the
 * command line and help before the program starts.
 */
#include "average.hpp"
#include "console/host.hpp"
#include "release_command_line.hpp"

namespace {
constexpr const char* help =
    "Usage: average\n"
    "Takes ten two-digit numbers from 40 to 99, writes each in hexadecimal,\n"
    "octal and binary, then their average with one decimal digit. Keys typed\n"
    "ahead never count. Any key then ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("average", average::run, programs::release_command_line(argc, argv, help));
}
