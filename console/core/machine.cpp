#include "machine.hpp"

#include <cstdio>
#include <cstdlib>

namespace console::platform::detail {

void no_machine() {
    std::fputs("console: no machine installed\n", stderr);
    std::abort();
}

} // namespace console::platform::detail
