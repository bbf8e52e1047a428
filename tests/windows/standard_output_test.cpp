// A failed write's system error as the program's message tells it: a reader
// that closed its pipe is a broken pipe by each code the system gives it.
#include <gtest/gtest.h>

#include <cstring>

#include "windows/standard_output.hpp"

namespace {

TEST(FailedWrite, AClosedPipeIsABrokenPipeByEachOfItsCodes) {
    for (const DWORD error : {ERROR_BROKEN_PIPE, ERROR_NO_DATA, ERROR_PIPE_NOT_CONNECTED}) {
        EXPECT_STREQ(std::strerror(console::platform::errno_of(error)), "Broken pipe")
            << "error " << error;
    }
}

} // namespace
