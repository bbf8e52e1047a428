// Whether two descriptors are one terminal, opened once or twice.
#pragma once

#include <sys/stat.h>

namespace console::platform {

inline bool same_terminal(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
           first.st_rdev == second.st_rdev;
}

} // namespace console::platform
