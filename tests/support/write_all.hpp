// Writes to a descriptor that does not block: a pipe to a child, or a
// pseudo-terminal's master.
#pragma once

#include <string_view>

namespace test_support {

// Writes every byte, waiting while the descriptor is full; false, with errno
// set, once a write fails (EPIPE when no one reads any more).
bool write_all(int fd, std::string_view bytes);

} // namespace test_support
