#include "signals.hpp"

#include "descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace console::platform::signals {

namespace {

volatile std::sig_atomic_t interrupt_seen = 0;
volatile std::sig_atomic_t termination_seen = 0;
volatile std::sig_atomic_t resize_seen = 0;
std::array<int, 2> wake_pipe{-1, -1};
Hooks hooks{};
std::atomic_flag crashing; // clear from the start

// Signals whose default ends the process, and that end it so once the
// terminal is back, with the real-time ones. SIGTERM and SIGHUP end with
// 128 + the signal instead.
constexpr std::array ending_by_default{
    SIGUSR1, SIGUSR2, SIGALRM,   SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef __linux__
    SIGPOLL, SIGPWR,  SIGSTKFLT,
#endif
};

// SIGRTMIN is the C library's to choose, at run time.
bool real_time(int signal) {
    return signal >= SIGRTMIN && signal <= SIGRTMAX;
}

// Close-on-exec and non-blocking at both ends, clear of the standard streams.
bool open_wake_pipe() {
    if (pipe(wake_pipe.data()) != 0) {
        return false;
    }
    bool ready = true;
    for (int& end : wake_pipe) {
        end = above_standard_streams(end);
        ready = ready && end >= 0 && fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK) == 0;
    }
    if (!ready) {
        for (const int end : wake_pipe) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    return ready;
}

void wake() {
    const char byte = 0;
    const int saved_errno = errno;
    [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

void on_interrupt(int) {
    interrupt_seen = 1;
    wake();
}

void on_termination(int signal) {
    termination_seen = signal;
    wake();
}

// A write to a closed pipe raises SIGPIPE in the writer's own name, and
// shows as EPIPE on the write, which gets its message there; one sent from
// outside ends the program.
void on_pipe(int signal, siginfo_t* info, void* /*context*/) {
    const bool sent = info->si_code == SI_USER || info->si_code == SI_QUEUE;
    if (sent && info->si_pid != getpid()) {
        on_termination(signal);
    }
}

void on_resize(int) {
    resize_seen = 1;
    wake();
}

void on_crash(int signal) {
    if (!crashing.test_and_set() && hooks.crash_hand_back != nullptr) {
        hooks.crash_hand_back(signal);
    }
    // The handler was reset to the default: the signal, blocked while this
    // runs, ends the process as soon as it returns.
    raise(signal);
}

// Stops as the shell asked, with the user's terminal as it was meanwhile.
void on_stop(int) {
    const int saved_errno = errno;
    if (hooks.stop_hand_back != nullptr) {
        hooks.stop_hand_back();
    }
    raise(SIGSTOP);
    errno = saved_errno;
}

// Continued after any stop, also SIGSTOP's, which no handler sees: the
// shell had the terminal meanwhile and put its own modes back.
void on_continue(int) {
    const int saved_errno = errno;
    if (hooks.resume != nullptr) {
        hooks.resume();
    }
    resize_seen = 1; // the screen was the shell's meanwhile: redraw it all
    wake();
    errno = saved_errno;
}

void handle(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

} // namespace

void install(Hooks installed) {
    hooks = installed;
    if (!open_wake_pipe()) {
        wake_pipe = {-1, -1};
    }
    // No SA_RESTART: a signal must wake a blocked read or write.
    handle(SIGINT, on_interrupt, 0);
    handle(SIGTERM, on_termination, 0);
    handle(SIGHUP, on_termination, 0);
    for (const int signal : ending_by_default) {
        handle(signal, on_termination, 0);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        handle(signal, on_termination, 0);
    }
    handle(SIGWINCH, on_resize, SA_RESTART);
    for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        handle(signal, on_stop, SA_RESTART);
    }
    handle(SIGCONT, on_continue, SA_RESTART);
    // SIGPIPE's own handler tells a closed pipe from a sender.
    struct sigaction pipe_action {};
    pipe_action.sa_sigaction = on_pipe;
    sigemptyset(&pipe_action.sa_mask);
    pipe_action.sa_flags = SA_SIGINFO;
    sigaction(SIGPIPE, &pipe_action, nullptr);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP}) {
        handle(signal, on_crash, SA_RESETHAND);
    }
}

int wake_fd() {
    return wake_pipe[0];
}

void drain_wake() {
    std::array<char, 64> bytes{};
    while (read(wake_pipe[0], bytes.data(), bytes.size()) > 0) {
    }
}

bool interrupted() {
    return interrupt_seen != 0;
}

void forget_interrupt() {
    interrupt_seen = 0;
}

int termination() {
    return termination_seen;
}

void hung_up() {
    if (termination_seen == 0) {
        termination_seen = SIGHUP;
    }
}

bool ends_by_default(int signal) {
    return real_time(signal) || std::find(ending_by_default.begin(), ending_by_default.end(),
                                          signal) != ending_by_default.end();
}

void end_by_default(int signal) {
    if (!ends_by_default(signal)) {
        return;
    }
    handle(signal, SIG_DFL, 0);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
}

bool take_resized() {
    const bool seen = resize_seen != 0;
    resize_seen = 0;
    return seen;
}

} // namespace console::platform::signals
