/*
 * Gives the console host the name fibonacci, the body to run and the release's command-line
 * answers, with the help text among them.
 */
#include "console/host.hpp"
#include "fibonacci.hpp"
#include "release_command_line.hpp"

namespace {
constexpr const char* help =
    "Usage: fibonacci\n"
    "Takes N from 3 to 9 and writes the N-th term of the Fibonacci sequence in\n"
    "two digits. Any key then ends it.\n";
} // namespace

int main(int argc, char** argv) {
    console::run_on_host("fibonacci", fibonacci::run,
                         programs::release_command_line(argc, argv, help));
}
