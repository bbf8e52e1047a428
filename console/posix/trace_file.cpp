#include "trace_file.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "descriptors.hpp"
#include "same_terminal.hpp"

namespace console::platform {

namespace {

constexpr const char* variable = "CONSOLE_TRACE";

// A terminal the program may draw its page on or write its text to.
bool is_the_programs_terminal(int fd) {
    if (isatty(fd) == 0) {
        return false;
    }
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (same_terminal(fd, standard)) {
            return true;
        }
    }
    // The controlling terminal, by whatever name: /dev/tty's own device
    // number is not the terminal's.
    return tcgetsid(fd) == getsid(0);
}

void refuse(std::string_view program, const char* path, const std::string& reason) {
    const std::string message =
        std::string(program) + ": no trace: cannot write to " + path + ": " + reason + "\n";
    std::fputs(message.c_str(), stderr);
}

} // namespace

std::unique_ptr<TraceFile> TraceFile::open_from_environment(std::string_view program) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    const int fd = above_standard_streams(
        ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd < 0) {
        refuse(program, path, std::strerror(errno));
        return nullptr;
    }
    if (is_the_programs_terminal(fd)) {
        ::close(fd);
        refuse(program, path, "it is the terminal the program uses");
        return nullptr;
    }
    return std::make_unique<TraceFile>(fd);
}

TraceFile::~TraceFile() {
    ::close(fd_);
}

void TraceFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // a trace that cannot be written is not the program's fault
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace console::platform
