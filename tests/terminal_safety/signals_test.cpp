// Every program, waiting for a key or writing, meets a signal or a hung-up
// terminal: it ends with the code the host promises and hands the terminal
// back, and never stays behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "full_pipe.hpp"
#include "process_files.hpp"
#include "programs.hpp"
#include "real_terminals.hpp"
#include "session_waits.hpp"
#include "support/files.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A bound that only a hang exceeds.
constexpr auto end_bound = 3s;

enum class Output { terminal, full_pipe };

struct Phase {
    const char* name;
    const char* path;
    Output output;
    bool (*ready)(const e2e::TerminalSession&); // the first screen is up
    const char* keys;                           // then typed
    // Holds once the keys took effect; on a full pipe the program is
    // instead seen blocked in its write.
    bool (*reached)(const e2e::TerminalSession&);
    // Writes to the terminal without pause: a hang-up fails its writes
    // before any other sign of it.
    bool writing_to_terminal = false;
};

bool marquee_running(const e2e::TerminalSession& session) {
    return !marquee_mark_at_start(session) && !session.row_text(0).empty();
}

const Phase phases[] = {
    {"trail_waiting", trail_path, Output::terminal, trail_obstacles_shown, "",
     trail_obstacles_shown},
    {"marquee_waiting", marquee_path, Output::terminal, marquee_mark_at_start, "",
     marquee_mark_at_start},
    {"average_waiting", average_path, Output::terminal, average_prompt_shown, "",
     average_prompt_shown},
    {"pairsum_waiting", pairsum_path, Output::terminal, pairsum_prompt_shown, "",
     pairsum_prompt_shown},
    {"complement_waiting", complement_path, Output::terminal, complement_prompt_shown, "",
     complement_prompt_shown},
    {"fibonacci_waiting", fibonacci_path, Output::terminal, fibonacci_prompt_shown, "",
     fibonacci_prompt_shown},
    // Writes frames without pause.
    {"marquee_running", marquee_path, Output::terminal, marquee_mark_at_start, "b", marquee_running,
     true},
    // Standard output to a full pipe, the page on the terminal: the report
    // after z, the first prompt, the column digits.
    {"trail_report_to_full_pipe", trail_path, Output::full_pipe, trail_obstacles_shown, "z",
     nullptr},
    {"average_prompt_to_full_pipe", average_path, Output::full_pipe, nothing_to_show, "", nullptr},
    {"marquee_columns_to_full_pipe", marquee_path, Output::full_pipe, marquee_mark_at_start, "b",
     nullptr},
};

struct Fault {
    const char* name;
    int signal;          // 0: the terminal hangs up (its master is closed)
    bool ends_by_signal; // the process ends by the signal itself, else with 128 + it
};

constexpr Fault faults[] = {
    {"SIGINT", SIGINT, false},
    {"SIGTERM", SIGTERM, false},
    {"SIGHUP", SIGHUP, false},
    {"SIGSEGV", SIGSEGV, true},
    {"SIGQUIT", SIGQUIT, true},
    {"hang_up", 0, false},
    // Their default ends the process: it still does, once the terminal is back.
    {"SIGUSR1", SIGUSR1, true},
    {"SIGUSR2", SIGUSR2, true},
    {"SIGALRM", SIGALRM, true},
    {"SIGPROF", SIGPROF, true},
    {"SIGVTALRM", SIGVTALRM, true},
    {"SIGXCPU", SIGXCPU, true},
    {"SIGXFSZ", SIGXFSZ, true},
};

void PrintTo(const Phase& phase, std::ostream* out) {
    *out << phase.name;
}

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

struct Started {
    std::unique_ptr<FullPipe> pipe; // outlives the session, which ends the program
    std::unique_ptr<e2e::TerminalSession> session;
};

Started start(const Phase& phase) {
    Started started;
    e2e::SessionOptions options = terminal_safety::started(phase.path);
    if (phase.output == Output::full_pipe) {
        started.pipe = std::make_unique<FullPipe>();
        options.stdout_path = started.pipe->path();
    }
    started.session = std::make_unique<e2e::TerminalSession>(options);
    return started;
}

class SignalsAndHangUps : public ::testing::TestWithParam<std::tuple<Phase, Fault>> {};

TEST_P(SignalsAndHangUps, EndWithTheirCodeAndHandTheTerminalBack) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    // Not a structured binding: lambdas below capture them, which older clang refuses.
    const Phase& phase = std::get<0>(GetParam());
    const Fault& fault = std::get<1>(GetParam());
    Started started = start(phase);
    e2e::TerminalSession& session = *started.session;
    ASSERT_TRUE(session.wait_until([&] { return phase.ready(session); }, startup))
        << session.screen_text();
    session.type(phase.keys);
    if (phase.output == Output::full_pipe) {
        ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its output";
    } else {
        ASSERT_TRUE(session.wait_until([&] { return phase.reached(session); }))
            << session.screen_text();
    }

    const pid_t pid = session.pid();
    const auto sent = Clock::now();
    if (fault.signal == 0) {
        session.close_master();
    } else {
        session.send_signal(fault.signal);
    }
    ASSERT_TRUE(session.wait_until([&] { return has_ended(pid); }, end_bound))
        << "still running " << end_bound.count() << " s after " << fault.name << "\n"
        << session.screen_text();
    RecordProperty(
        "ended_after_ms",
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()));
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value());
    RecordProperty("exit_code", status->code);

    if (fault.signal == 0) {
        EXPECT_EQ(status->signal, 0);
        if (phase.writing_to_terminal) {
            // A write that fails since the terminal hung up is the hang-up,
            // however late its SIGHUP comes.
            EXPECT_EQ(status->code, 128 + SIGHUP);
        } else {
            // Input ended or the hang-up signal, whichever the program met first.
            EXPECT_TRUE(status->code == 1 || status->code == 128 + SIGHUP) << status->code;
        }
        return; // a hung-up terminal has no modes left to compare
    }
    if (fault.ends_by_signal) {
        EXPECT_EQ(status->signal, fault.signal);
    } else {
        EXPECT_EQ(status->signal, 0);
        EXPECT_EQ(status->code, 128 + fault.signal);
    }
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
    // The line break after an unfinished line goes out within the bounded
    // last flush, and with a crash's hand-back: the shell's next words
    // start a line of their own.
    EXPECT_EQ(session.cursor().column, 0) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(ProgramsPhasesFaults, SignalsAndHangUps,
                         ::testing::Combine(::testing::ValuesIn(phases),
                                            ::testing::ValuesIn(faults)),
                         [](const ::testing::TestParamInfo<SignalsAndHangUps::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The terminal hangs up while marquee runs, and its SIGHUP goes to the
// shell alone, which ignores it (a shell passes it on late, or not at all):
// the hang-up itself ends marquee with 129, whether it writes to the
// terminal or waits for a full pipe's reader meanwhile.
class HangUpWithoutItsSignal : public ::testing::TestWithParam<Output> {};

TEST_P(HangUpWithoutItsSignal, EndsMarqueeWith129) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    const FullPipe pipe;
    const std::string code_path = test_support::unique_temporary_path("code");
    const std::string output = GetParam() == Output::full_pipe ? " >" + pipe.path() : "";
    e2e::TerminalSession session(
        through_shell("trap '' HUP; \"$0\"" + output + "; echo $? >" + code_path, marquee_path));
    ASSERT_TRUE(session.wait_until([&] { return marquee_mark_at_start(session); }, startup))
        << session.screen_text();
    const std::optional<pid_t> marquee = first_child(session.pid());
    ASSERT_TRUE(marquee.has_value());
    session.type("b");
    if (GetParam() == Output::full_pipe) {
        ASSERT_TRUE(session.wait_until([&] {
            return sleeping_in(*marquee).find("poll") != std::string::npos;
        })) << "not seen waiting for the pipe's reader";
    } else {
        ASSERT_TRUE(session.wait_until([&] { return !marquee_mark_at_start(session); }))
            << session.screen_text();
    }

    session.close_master();
    EXPECT_TRUE(session.wait_until([&] { return has_ended(*marquee); }, end_bound))
        << "still running " << end_bound.count() << " s after the hang-up";
    EXPECT_TRUE(session.wait_until([&] { return test_support::file_text(code_path) == "129\n"; }))
        << "the shell got " << test_support::file_text(code_path);
    if (!has_ended(*marquee)) {
        ::kill(*marquee, SIGKILL);
    }
    ::unlink(code_path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Outputs, HangUpWithoutItsSignal,
                         ::testing::Values(Output::terminal, Output::full_pipe),
                         [](const ::testing::TestParamInfo<Output>& info) {
                             return std::string(info.param == Output::terminal ? "to_the_terminal"
                                                                               : "to_a_full_pipe");
                         });

// A stop from outside, then fg (SIGCONT), the shell having put its own
// modes back meanwhile: the program's modes and its whole page again, and
// keys that work without Enter. A stop the program sees first hands the
// terminal back while the job is stopped; SIGSTOP cannot be seen.
struct Stop {
    const char* name;
    int signal;
    bool handed_back;
};

constexpr Stop stops[] = {
    {"SIGTSTP", SIGTSTP, true},
    {"SIGTTIN", SIGTTIN, true},
    {"SIGTTOU", SIGTTOU, true},
    {"SIGSTOP", SIGSTOP, false},
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

class StopAndContinue : public ::testing::TestWithParam<Stop> {};

void stop_and_continue(e2e::TerminalSession& session, const Stop& stop) {
    session.send_signal(stop.signal);
    ASSERT_TRUE(session.wait_until([&] { return has_stopped(session.pid()); }, end_bound))
        << "not stopped by " << stop.name;
    session.settle();
    if (stop.handed_back) {
        EXPECT_TRUE(session.modes_restored());
        EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
        EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
    }
    session.put_back_modes_as_the_shell();
    session.send_signal(SIGCONT);
}

TEST_P(StopAndContinue, RedrawsTrailsPageInItsModes) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    ASSERT_NO_FATAL_FAILURE(stop_and_continue(session, GetParam()));
    const std::size_t continued_at = session.received().size();
    // The whole page is sent again, its obstacles too.
    EXPECT_TRUE(session.wait_until([&] {
        return session.alternate_screen() && trail_obstacles_shown(session) &&
               session.received().find('*', continued_at) != std::string::npos;
    })) << session.screen_text();
    EXPECT_FALSE(session.echoes_typed_keys());
    session.send_signal(SIGTERM);
    expect_exit_code(session, 128 + SIGTERM, end_bound);
}

TEST_P(StopAndContinue, TakesFibonaccisKeysOneByOneAgain) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    e2e::TerminalSession session(started(fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    ASSERT_NO_FATAL_FAILURE(stop_and_continue(session, GetParam()));
    ASSERT_TRUE(session.wait_until([&] { return !session.echoes_typed_keys(); }))
        << "the shell's modes kept after the continue";
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(1, "R = 21")) << session.screen_text();
    EXPECT_EQ(session.row_text(0), std::string(fibonacci_prompt) + " 8") << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Stops, StopAndContinue, ::testing::ValuesIn(stops),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
