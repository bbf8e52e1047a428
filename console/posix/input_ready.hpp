// The wait both keyboards share: standard input or a signal, whichever
// comes first.
#pragma once

#include <sys/types.h>

#include "core/input_wait.hpp"

namespace console::platform {

// Waits up to timeout_ms (0: not at all, -1: without limit) for fd to be
// readable; Fill::arrived means it is, and the caller reads.
Fill wait_for_input(int fd, int timeout_ms);

// What a read that returned n means.
Fill after_read(ssize_t n);

// Whether fd's terminal hung up: its reads and writes fail from then on,
// and its SIGHUP may come late, or, ignored, not at all.
[[nodiscard]] bool hung_up(int fd);

} // namespace console::platform
