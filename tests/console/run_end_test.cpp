/*
 * Runs small program bodies through testing::run and checks how each run ends: by exit_program, by
 * input that has run out, by a set number of written characters, by an exception that leaves the
 * body, or by misuse that aborts. Several table cases plant code that would write more if control
 * came back to it, such as a destructor, a catch-all or a line after the call, so an exact match
 * of the output shows that none of it ran. The other tests follow the error text, the exception's
 * way out and the next run's fresh start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/console.hpp"
#include "console/host.hpp"
#include "console/testing.hpp"

namespace console {
namespace {

// Writes when it is destroyed, as a guard of the program's own would.
struct Guard {
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // If the end unwound the stack, this text would follow "working" in the output and the exact
    // comparison would fail.
    ~Guard() { write_text(" (guard)$"); }
};

// An exception that left read_key here would meet noexcept and call std::terminate, so the case
// passes only if the end does not travel as one.
void read_without_throwing() noexcept {
    read_key();
}

// A body whose end the host gives by ending the process: nothing the body
// holds runs after it, so the output and the code are the host's.
struct EndCase {
    // Serves as the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    std::string name;
    std::function<void()> body;
    // Counts characters, not calls: 4 lets "work" out of "working$". Without a value the run is
    // not cut short.
    std::optional<std::size_t> stop_after_writes;
    // 5 is the argument of exit_program, 1 stands for input that ended, and -1 for a run stopped
    // by its write count.
    int code;
    std::string output;
};

// googletest finds this by the parameter's type and prints the name when a case fails, in place of
// the raw bytes.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class RunEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnd, IsTheProcessEndTheHostGives) {
    const EndCase& c = GetParam();
    // The script holds no keys, so the first read_key of a body finds the input ended.
    const testing::Run run =
        testing::run(c.body, {.output_redirected = true, .stop_after_writes = c.stop_after_writes});
    EXPECT_EQ(run.return_code, c.code);
    EXPECT_EQ(run.output, c.output);
    // The thread handles no exception of the body's, caught or unwinding.
    EXPECT_EQ(std::current_exception(), nullptr);
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, RunEnd,
                         ::testing::Values(EndCase{"exit_in_try_catch_all",
                                                   [] {
                                                       try {
                                                           write_text("working$");
                                                           exit_program(5);
                                                       } catch (...) {
                                                           write_text(" (caught)$");
                                                       }
                                                       write_text(" after$");
                                                   },
                                                   std::nullopt, 5, "working"},
                                           EndCase{"exit_under_a_guard",
                                                   [] {
                                                       const Guard guard;
                                                       write_text("working$");
                                                       exit_program(5);
                                                   },
                                                   std::nullopt, 5, "working"},
                                           EndCase{"input_ended_in_noexcept",
                                                   [] {
                                                       write_text("working$");
                                                       read_without_throwing();
                                                       write_text(" after$");
                                                   },
                                                   std::nullopt, 1, "working"},
                                           EndCase{"input_ended_in_a_handler",
                                                   [] {
                                                       try {
                                                           throw std::runtime_error(
                                                               "the program's own");
                                                       } catch (const std::exception&) {
                                                           write_text("handling$");
                                                           // The end comes while the body's runtime_error is
                                                           // still being handled, the one case where a current
                                                           // exception could stay behind on the thread.
                                                           read_key();
                                                       }
                                                   },
                                                   std::nullopt, 1, "handling"},
                                           EndCase{"stopped_in_try_catch_all",
                                                   [] {
                                                       try {
                                                           // The stop falls inside this single call, after the
                                                           // k, so neither the rest of the word nor the
                                                           // handler's text nor the line below comes out.
                                                           write_text("working$");
                                                       } catch (...) {
                                                           write_text(" (caught)$");
                                                       }
                                                       write_text(" after$");
                                                   },
                                                   4, -1, "work"}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return info.param.name;
                         });

TEST(RunEnd, SaysInputEndedAsTheHostDoes) {
    const testing::Run run = testing::run([] { read_without_throwing(); }, {});
    EXPECT_EQ(run.error, "program: input ended\n");
}

// On the host an exception that leaves the program ends the process; the
// run hands it to the test as it left, and the next run goes on.
TEST(RunEnd, GivesAnExceptionThatLeavesTheProgramToTheTest) {
    EXPECT_THROW(testing::run([] { throw std::runtime_error("left"); }, {}), std::runtime_error);
    const testing::Run next =
        testing::run([] { write_text("next$"); }, {.output_redirected = true});
    EXPECT_EQ(next.output, "next");
    // A body that returns without calling exit_program ends with code 0.
    EXPECT_EQ(next.return_code, 0);
}

// A run inside a run, and an operation from a thread the run does not
// run on, are the program's mistakes: each says which, and aborts.
TEST(RunMisuseDeathTest, IsSaidAndAborts) {
    // EXPECT_DEATH runs its statement in a child process and matches the message on stderr, so
    // each abort leaves this test running.
    const testing::Script script{.output_redirected = true};
    EXPECT_DEATH(testing::run([&] { testing::run([] {}, script); }, script),
                 "console: testing::run inside a run");
    EXPECT_DEATH(testing::run([] { run_on_host("inner", [] {}); }, script),
                 "console: run_on_host inside a run");
    // The join keeps the run going while the other thread writes; a std::thread destroyed unjoined
    // would call std::terminate on its own account.
    EXPECT_DEATH(testing::run([] { std::thread([] { write_char('x'); }).join(); }, script),
                 "console: a console operation from a thread other than the program's");
    EXPECT_DEATH(write_char('x'), "console: no machine installed");
}

} // namespace
} // namespace console
