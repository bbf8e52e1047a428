/*
 * Starts a process with chosen streams, terminal and environment, then collects how it ended. The
 * constructor looks up the path, opens streams and builds argument lists in a Preparation, then
 * forks; the copy enters become_child and never returns, while the test keeps the pid and its own
 * pipe ends. Waiting, killing and destruction all end in reap, which records the status once. That
 * record also guards signalling: after reaping, the system may give the pid to another process.
 * Failures up to the fork throw, while a failed exec shows as exit code 127.
 */
#include "child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Reads errno, so call it before anything else can overwrite the failed call's value.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), "test_support: " + what);
}

struct PipeEnds {
    Descriptor read;
    Descriptor write;
};

PipeEnds new_pipe() {
    std::array<int, 2> ends{};
    // The tests start children from one thread: no fork can fall between
    // the two calls (and pipe2 is not everywhere).
    if (::pipe(ends.data()) != 0) {
        fail("cannot make a pipe");
    }
    // Close-on-exec leaves an executable only the copies dup2 makes on 0, 1 and 2, which do not
    // carry the flag. A function child never execs and relies on Preparation::to_close instead.
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// What becomes of each standard stream in the child, made before the fork.
struct ChildStreams {
    std::array<int, 3> sources{-1, -1, -1}; // duplicated onto 0, 1 and 2
    // Matters only where sources holds -1; with neither set, the stream is inherited.
    std::array<bool, 3> closed{};
    std::vector<Descriptor> opened; // for the child alone: the test closes them once it started
};

// Opens what the options name; the test's ends of pipes go to tests_ends.
ChildStreams open_streams(const ChildOptions& options, std::array<Descriptor, 3>& tests_ends) {
    ChildStreams streams;
    const std::array<const Stream*, 3> chosen{&options.input, &options.output, &options.error};
    for (int target = 0; target < 3; ++target) {
        const Stream& stream = *chosen[target];
        const bool reads = target == STDIN_FILENO;
        switch (stream.kind) {
        case Stream::Kind::inherited:
            break;
        case Stream::Kind::closed:
            streams.closed[target] = true;
            break;
        case Stream::Kind::terminal:
            if (options.terminal == nullptr) {
                throw std::invalid_argument("test_support: a terminal stream needs a terminal");
            }
            // The slave stays the terminal's property, so it is not added to opened.
            streams.sources[target] = options.terminal->slave();
            break;
        case Stream::Kind::pipe:
        case Stream::Kind::broken_pipe: {
            PipeEnds pipe = new_pipe();
            // For target 0 the child reads and the test writes; for 1 and 2 it is the other way
            // round.
            Descriptor& childs_end = reads ? pipe.read : pipe.write;
            Descriptor& tests_end = reads ? pipe.write : pipe.read;
            streams.sources[target] = childs_end.get();
            streams.opened.push_back(std::move(childs_end));
            // A broken pipe's test end stays in the local pair and closes when this block ends,
            // before the fork, so neither process holds it. O_NONBLOCK affects the test's end
            // alone; the child still reads and writes with blocking.
            if (stream.kind == Stream::Kind::pipe) {
                ::fcntl(tests_end.get(), F_SETFL, ::fcntl(tests_end.get(), F_GETFL) | O_NONBLOCK);
                tests_ends[target] = std::move(tests_end);
            }
            break;
        }
        case Stream::Kind::file: {
            // Each stream opens its file separately: output and error naming one path would have
            // separate offsets and overwrite each other.
            const int flags = reads ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
            Descriptor file(::open(stream.path.c_str(), flags | O_CLOEXEC, 0644));
            if (file.get() < 0) {
                fail("cannot open " + stream.path);
            }
            streams.sources[target] = file.get();
            streams.opened.push_back(std::move(file));
            break;
        }
        }
    }
    return streams;
}

// argv[0] found as execvp finds it, but before the fork, where it may allocate.
std::string executable_path(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = directories.find(':');
        const std::string_view directory = directories.substr(0, colon);
        // An empty entry means the current directory: PATH ":/bin" tries "./cat", then "/bin/cat".
        const std::string candidate =
            (directory.empty() ? std::string(".") : std::string(directory)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return name; // not found: execve fails, and the child says so
        }
        directories.remove_prefix(colon + 1);
    }
}

// The result points into the given strings, which must outlive it unchanged. The closing null is
// what execve stops at; an empty vector yields that null alone.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

ExitStatus status_of(int status, const rusage& usage) {
    ExitStatus exit;
    if (WIFEXITED(status)) {
        exit.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exit.signal = WTERMSIG(status);
    }
#ifdef __APPLE__
    exit.peak_resident_kib = usage.ru_maxrss / 1024; // bytes there, KiB elsewhere
#else
    exit.peak_resident_kib = usage.ru_maxrss;
#endif
    return exit;
}

// Everything the child does before exec, made before the fork.
struct Preparation {
    const PseudoTerminal* terminal = nullptr;
    ChildStreams streams;
    std::vector<int> to_close; // the test's descriptors, which a function child must not hold
    void (*body)() = nullptr;
    std::string path;
    std::vector<std::string> argv;
    // Points into argv above; changing argv after this is filled would leave it dangling.
    std::vector<char*> argv_pointers;
    std::optional<std::vector<std::string>> environment;
    std::vector<char*> environment_pointers;
    std::string cannot_run;
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_child(Preparation& child) {
    ::setsid();
    // Only a session leader can take a controlling terminal, hence after setsid.
    if (child.terminal != nullptr) {
        ::ioctl(child.terminal->slave(), TIOCSCTTY, 0);
    }
    for (int target = 0; target < 3; ++target) {
        if (child.streams.sources[target] >= 0) {
            ::dup2(child.streams.sources[target], target);
        } else if (child.streams.closed[target]) {
            ::close(target);
        }
    }
    // Must follow the dup2 loop, since the list includes its sources. The bound spares the new
    // standard streams and skips the -1 of streams without a test pipe.
    for (const int fd : child.to_close) {
        if (fd > STDERR_FILENO) {
            ::close(fd);
        }
    }
    // Ignored signals stay ignored across exec; handled ones would run the test's handlers.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    // SIGKILL and SIGSTOP cannot be changed; those calls fail and the result is ignored.
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &default_action, nullptr);
    }
    // A blocked mask survives both fork and exec, so without this the child could leave signals
    // pending that should end it.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);

    char** const environment = child.environment ? child.environment_pointers.data() : environ;
    // Setting environ makes getenv in the function see the chosen environment. _exit skips exit
    // handlers and does not flush stdio buffers copied from the test, which would otherwise be
    // written twice.
    if (child.body != nullptr) {
        environ = environment;
        child.body();
        ::_exit(0);
    }
    ::execve(child.path.c_str(), child.argv_pointers.data(), environment);
    // Reached only when execve failed; errno is read before the writes can change it.
    const char* reason = std::strerror(errno);
    [[maybe_unused]] ssize_t ignored =
        ::write(STDERR_FILENO, child.cannot_run.data(), child.cannot_run.size());
    ignored = ::write(STDERR_FILENO, reason, std::strlen(reason));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    ::_exit(127);
}

} // namespace

Child::Child(const ChildOptions& options) {
    Preparation child;
    child.terminal = options.terminal;
    if (const auto* argv = std::get_if<std::vector<std::string>>(&options.program)) {
        if (argv->empty()) {
            throw std::invalid_argument("test_support: no executable to run");
        }
        child.argv = *argv;
        child.path = executable_path(argv->front());
        child.cannot_run = "cannot run " + argv->front() + ": ";
    } else {
        child.body = std::get<void (*)()>(options.program);
    }
    child.argv_pointers = pointers_to(child.argv);
    child.environment = options.environment;
    if (child.environment) {
        child.environment_pointers = pointers_to(*child.environment);
    }

    // If this or a later step throws, ~Child does not run, but the pipes_ member is still
    // destroyed.
    child.streams = open_streams(options, pipes_);
    for (const Descriptor& fd : child.streams.opened) {
        child.to_close.push_back(fd.get());
    }
    for (const Descriptor& fd : pipes_) {
        child.to_close.push_back(fd.get());
    }
    if (options.terminal != nullptr) {
        child.to_close.push_back(options.terminal->master());
        child.to_close.push_back(options.terminal->slave());
    }
    // This lasts for the whole test process and is not undone by the destructor.
    if (input() >= 0) {
        ::signal(SIGPIPE, SIG_IGN);
    }

    pid_ = ::fork();
    if (pid_ < 0) {
        fail("cannot fork");
    }
    // Only the test gets past here. Leaving the constructor then destroys the Preparation and the
    // child's pipe ends in it, so output pipes can reach their end once the writers are gone.
    if (pid_ == 0) {
        become_child(child);
    }
}

Child::~Child() {
    if (!status_) {
        kill_group();
        reap(0);
    }
}

void Child::kill_group() const {
    // The group takes along whatever the child started; the child itself is
    // named too, in case it has not made its group yet.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
}

// With flags 0 this blocks; with WNOHANG, wait4 returns 0 for a running child and nothing is
// recorded. An empty result therefore means either still running or a failed wait.
std::optional<ExitStatus> Child::reap(int flags) {
    if (status_) {
        return status_;
    }
    int status = 0;
    rusage usage{};
    pid_t reaped = -1;
    do {
        reaped = ::wait4(pid_, &status, flags, &usage);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == pid_) {
        status_ = status_of(status, usage);
    }
    return status_;
}

std::optional<ExitStatus> Child::poll_exit() {
    return reap(WNOHANG);
}

std::optional<ExitStatus> Child::wait_exit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Polls before looking at the clock, so a limit of zero still notices a child that has already
    // ended.
    for (;;) {
        if (const auto status = poll_exit()) {
            return status;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(1ms);
    }
}

ExitStatus Child::wait_exit() {
    const auto status = reap(0);
    if (!status) {
        fail("cannot wait for the child");
    }
    return *status;
}

// A child that ended by itself keeps its own status, reaped or not, so the result need not show
// SIGKILL.
ExitStatus Child::kill() {
    if (!status_) {
        kill_group();
    }
    return wait_exit();
}

} // namespace test_support
