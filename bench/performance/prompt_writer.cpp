// The start-up baseline: writes its one argument with one write() and exits.
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        static constexpr char usage[] = "usage: performance_prompt_writer TEXT\n";
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, usage, sizeof usage - 1);
        return 2;
    }
    return write(STDOUT_FILENO, argv[1], std::strlen(argv[1])) < 0 ? 1 : 0;
}
