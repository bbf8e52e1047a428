#include "terminal_session.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("e2e: " + what + ": " + std::strerror(errno));
}

// Writes every byte, waiting while the pseudo-terminal's input queue is full.
void write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 10);
        } else if (written < 0 && errno != EINTR) {
            fail("cannot write to the pseudo-terminal");
        }
    }
}

void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool names_variable(const char* entry, std::string_view name) {
    const std::string_view text(entry);
    return text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=';
}

// The child's environment: the test's own, with the terminal's variables
// replaced by the session's and no stale LINES/COLUMNS, then the session's
// own entries, each replacing (or removing) the variable it names.
std::vector<std::string> child_environment(const SessionOptions& options) {
    constexpr std::string_view replaced[] = {"TERM", "LANG", "LC_ALL", "LINES", "COLUMNS"};
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](std::string_view name) { return names_variable(*entry, name); })) {
            env.emplace_back(*entry);
        }
    }
    if (!options.term.empty()) {
        env.push_back("TERM=" + options.term);
    }
    if (!options.locale.empty()) {
        env.push_back("LANG=" + options.locale);
        env.push_back("LC_ALL=" + options.locale);
    }
    for (const std::string& entry : options.env) {
        const std::string name = entry.substr(0, entry.find('='));
        std::erase_if(env,
                      [&](const std::string& old) { return names_variable(old.c_str(), name); });
        if (name.size() < entry.size()) {
            env.push_back(entry);
        }
    }
    return env;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int open_redirection(const std::optional<std::string>& path, int flags) {
    if (!path) {
        return -1;
    }
    const int fd = ::open(path->c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot open " + *path);
    }
    return fd;
}

void close_if_open(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

struct TerminalSession::Impl {
    int master = -1;
    // Kept open so the modes can still be read once the child has ended.
    int slave = -1;
    pid_t pid = -1;
    std::optional<ExitStatus> exit_status;
    termios initial_modes{};
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
    bool cursor_visible = true;
    bool alternate_screen = false;
    std::string received;

    Impl(int rows, int columns) {
        vt = vterm_new(rows, columns);
        vterm_set_utf8(vt, 1);
        // Answers the child's queries (cursor position, device attributes)
        // as a real terminal would.
        vterm_output_set_callback(
            vt,
            [](const char* bytes, std::size_t size, void* user) {
                const int fd = static_cast<Impl*>(user)->master;
                if (fd >= 0) {
                    write_all(fd, bytes, size);
                }
            },
            this);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<Impl*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) {
                self->cursor_visible = value->boolean;
            } else if (prop == VTERM_PROP_ALTSCREEN) {
                self->alternate_screen = value->boolean;
            }
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }

    ~Impl() {
        if (pid > 0 && !exit_status) {
            // The child leads its own process group: end whatever it started too.
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        close_if_open(master);
        close_if_open(slave);
        vterm_free(vt);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void open_pty(int rows, int columns) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            fail("cannot open a pseudo-terminal");
        }
        const char* slave_name = ::ptsname(master);
        if (slave_name == nullptr) {
            fail("cannot name the pseudo-terminal");
        }
        slave = ::open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0) {
            fail(std::string("cannot open ") + slave_name);
        }
        set_size(rows, columns);
        if (::tcgetattr(slave, &initial_modes) != 0) {
            fail("cannot read the pseudo-terminal's modes");
        }
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }

    void set_size(int rows, int columns) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        if (::ioctl(master, TIOCSWINSZ, &size) != 0) {
            fail("cannot set the pseudo-terminal's size");
        }
    }

    void start(const SessionOptions& options) {
        if (options.argv.empty()) {
            throw std::invalid_argument("e2e: SessionOptions.argv names no executable");
        }
        std::vector<std::string> argv = options.argv;
        std::vector<std::string> env = child_environment(options);
        std::vector<char*> argv_pointers = pointers_to(argv);
        std::vector<char*> env_pointers = pointers_to(env);
        const std::string exec_failed = "e2e: cannot run " + options.argv.front() + ": ";
        int stdin_fd = open_redirection(options.stdin_path, O_RDONLY);
        int stdout_fd = open_redirection(options.stdout_path, O_WRONLY | O_CREAT | O_TRUNC);

        pid = ::fork();
        if (pid < 0) {
            fail("cannot fork");
        }
        if (pid == 0) {
            run_child(stdin_fd, stdout_fd, argv_pointers, env_pointers, exec_failed);
        }
        close_if_open(stdin_fd);
        close_if_open(stdout_fd);
    }

    // Only async-signal-safe calls between fork and exec.
    [[noreturn]] void run_child(int stdin_fd, int stdout_fd, const std::vector<char*>& argv,
                                const std::vector<char*>& env, const std::string& exec_failed) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(stdin_fd >= 0 ? stdin_fd : slave, STDIN_FILENO);
        ::dup2(stdout_fd >= 0 ? stdout_fd : slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN,
                                 SIGTTOU, SIGWINCH, SIGCHLD}) {
            ::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The crash and ending-signal cases leave no core files behind.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::execve(argv.front(), argv.data(), env.data());
        const char* reason = std::strerror(errno);
        [[maybe_unused]] ssize_t ignored =
            ::write(STDERR_FILENO, exec_failed.data(), exec_failed.size());
        ignored = ::write(STDERR_FILENO, reason, std::strlen(reason));
        ignored = ::write(STDERR_FILENO, "\r\n", 2);
        ::_exit(127);
    }

    void feed(const char* bytes, std::size_t size) {
        received.append(bytes, size);
        vterm_input_write(vt, bytes, size);
    }

    // Reads whatever the child wrote, waiting up to wait for the first byte;
    // returns whether anything arrived.
    bool read_output(std::chrono::milliseconds wait) {
        if (master < 0) {
            ::poll(nullptr, 0, static_cast<int>(wait.count()));
            return false;
        }
        pollfd in{master, POLLIN, 0};
        if (::poll(&in, 1, static_cast<int>(wait.count())) <= 0) {
            return false;
        }
        bool any = false;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count > 0) {
                feed(buffer, static_cast<std::size_t>(count));
                any = true;
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        if (!any) {
            // Hung up with nothing to read: poll would answer at once.
            ::poll(nullptr, 0, static_cast<int>(wait.count()));
        }
        return any;
    }

    bool reap(int flags) {
        int status = 0;
        if (::waitpid(pid, &status, flags) != pid) {
            return false;
        }
        if (WIFSIGNALED(status)) {
            exit_status = ExitStatus{-1, WTERMSIG(status)};
        } else {
            exit_status = ExitStatus{WEXITSTATUS(status), 0};
        }
        return true;
    }

    void settle(std::chrono::milliseconds quiet) {
        const auto give_up = Clock::now() + 5s;
        while (read_output(quiet) && Clock::now() < give_up) {
        }
    }
};

TerminalSession::TerminalSession(SessionOptions options)
    : impl_(new Impl(options.rows, options.columns)) {
    try {
        impl_->open_pty(options.rows, options.columns);
        impl_->start(options);
    } catch (...) {
        delete impl_;
        throw;
    }
}

TerminalSession::~TerminalSession() {
    delete impl_;
}

void TerminalSession::type(std::string_view bytes) {
    if (impl_->master < 0) {
        throw std::logic_error("e2e: type after close_master");
    }
    // Keep reading the child's output meanwhile, so neither side blocks the other.
    while (!bytes.empty()) {
        const ssize_t written = ::write(impl_->master, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            impl_->read_output(10ms);
        } else if (written < 0 && errno != EINTR) {
            fail("cannot type into the pseudo-terminal");
        }
    }
}

void TerminalSession::resize(int rows, int columns) {
    vterm_set_size(impl_->vt, rows, columns);
    impl_->set_size(rows, columns);
}

void TerminalSession::send_signal(int signal) {
    if (!impl_->exit_status) {
        ::kill(impl_->pid, signal);
    }
}

void TerminalSession::close_master() {
    close_if_open(impl_->master);
}

bool TerminalSession::wait_until(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        while (impl_->read_output(0ms)) {
        }
        if (done()) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            return false;
        }
        impl_->read_output(std::min(left, 10ms));
    }
}

bool TerminalSession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until(
        [&] {
            int rows = 0;
            int columns = 0;
            vterm_get_size(impl_->vt, &rows, &columns);
            for (int row = 0; row < rows; ++row) {
                if (row_text(row).find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        timeout);
}

bool TerminalSession::wait_for_row(int row, std::string_view text,
                                   std::chrono::milliseconds timeout) {
    return wait_until([&] { return row_text(row) == text; }, timeout);
}

void TerminalSession::settle(std::chrono::milliseconds quiet) {
    impl_->settle(quiet);
}

std::string TerminalSession::row_text(int row) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    std::string text;
    if (row < 0 || row >= rows) {
        return text;
    }
    for (int column = 0; column < columns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(impl_->screen, VTermPos{row, column}, &cell);
        if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
            continue; // the right half of a wide character
        }
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
            append_utf8(text, cell.chars[i]);
        }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalSession::screen_text() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(impl_->vt, &rows, &columns);
    const Position at = cursor();
    std::string text = "screen " + std::to_string(columns) + "x" + std::to_string(rows) +
                       (alternate_screen() ? ", alternate" : ", main") + ", cursor " +
                       std::to_string(at.row) + "," + std::to_string(at.column) +
                       (cursor_visible() ? " shown" : " hidden") + "\n";
    for (int row = 0; row < rows; ++row) {
        const std::string number = std::to_string(row);
        text += std::string(2 - std::min<std::size_t>(2, number.size()), ' ') + number + "|" +
                row_text(row) + "\n";
    }
    return text;
}

Position TerminalSession::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &position);
    return Position{position.row, position.col};
}

bool TerminalSession::cursor_visible() const {
    return impl_->cursor_visible;
}

bool TerminalSession::alternate_screen() const {
    return impl_->alternate_screen;
}

const std::string& TerminalSession::received() const {
    return impl_->received;
}

std::optional<ExitStatus> TerminalSession::wait_exit(std::chrono::milliseconds timeout) {
    if (impl_->exit_status) {
        return impl_->exit_status;
    }
    const auto deadline = Clock::now() + timeout;
    while (!impl_->reap(WNOHANG)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            return std::nullopt;
        }
        impl_->read_output(std::min(left, 10ms));
    }
    // The pseudo-terminal hands written bytes on asynchronously: collect the last ones.
    impl_->settle(50ms);
    return impl_->exit_status;
}

namespace {
termios another_programs_modes(termios modes) {
    modes.c_lflag |= ICANON;
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    return modes;
}
} // namespace

void TerminalSession::take_modes_as_another_program() {
    const termios modes = another_programs_modes(impl_->initial_modes);
    ::tcsetattr(impl_->slave, TCSANOW, &modes);
}

bool TerminalSession::modes_are_another_programs() const {
    termios now{};
    return ::tcgetattr(impl_->slave, &now) == 0 &&
           same_modes(now, another_programs_modes(impl_->initial_modes));
}

bool TerminalSession::modes_restored() const {
    termios now{};
    return ::tcgetattr(impl_->slave, &now) == 0 && same_modes(now, impl_->initial_modes);
}

} // namespace e2e
