/*
 * Runs complement on the host, once release_command_line, evaluated as an argument of the call,
 * has been given the command line and the help text.
 */
#include "complement.hpp"
#include "console/host.hpp"
#include "release_command_line.hpp"

namespace {
constexpr const char* help =
    "Usage: complement\n"
    "Takes a count from 1 to 5 and that many two-digit values, and writes each\n"
    "value with its one's and two's complement in binary, then the same for\n"
    "every value doubled. Any key then ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("complement", complement::run,
                         programs::release_command_line(argc, argv, help));
}
