#include "trace_file.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/message_text.hpp"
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

void refuse(std::string_view program, std::string_view path, const std::string& reason) {
    const std::string message = std::string(program) + ": no trace: cannot write to " +
                                message_text(path) + ": " + reason + "\n";
    std::fputs(message.c_str(), stderr);
}

// Not blocking: a FIFO with no reader would hold the program in open() for
// good. The writes block again once it is open, as a file's would.
int open_without_waiting(const char* path) {
    const int fd = above_standard_streams(
        ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666));
    if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<TraceFile> TraceFile::open_from_environment(std::string_view program) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    const int fd = open_without_waiting(path);
    if (fd < 0) {
        refuse(program, path,
               errno == ENXIO ? "it is a pipe no process reads" : std::strerror(errno));
        return nullptr;
    }
    if (is_the_programs_terminal(fd)) {
        ::close(fd);
        refuse(program, path, "it is the terminal the program uses");
        return nullptr;
    }
    return std::make_unique<TraceFile>(fd, program, path);
}

TraceFile::~TraceFile() {
    ::close(fd_);
}

// Async-signal-safe, for the last line a crash writes.
void TraceFile::write(std::string_view bytes) {
    while (!bytes.empty() && failure_ == 0) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Not the program's fault: it runs on untraced.
            failure_ = n < 0 ? errno : EIO;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TraceFile::report_failure() const {
    if (failure_ != 0) {
        refuse(program_, path_, std::strerror(failure_));
    }
}

} // namespace console::platform
