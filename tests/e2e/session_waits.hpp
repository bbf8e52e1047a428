// How session tests wait for their program at its start and at its end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "terminal_session.hpp"

namespace e2e {

// Starting under the sanitizers takes longer than any later step.
inline constexpr auto startup = std::chrono::seconds(5);

// The program ended in time, with its code and by no signal.
inline void expect_exit_code(TerminalSession& session, int code,
                             std::chrono::milliseconds bound = std::chrono::seconds(2)) {
    const auto status = session.wait_exit(bound);
    ASSERT_TRUE(status.has_value()) << "still running\n" << session.screen_text();
    EXPECT_EQ(status->signal, 0) << session.screen_text();
    EXPECT_EQ(status->code, code) << session.screen_text();
}

} // namespace e2e
