#include <cstdio>
#include <cstdlib>

#include "console/host.hpp"

namespace console {

void run_on_host(std::string_view program_name, void (*program)()) {
    (void)program;
    std::fprintf(stderr, "%.*s: host not built yet\n", static_cast<int>(program_name.size()),
                 program_name.data());
    std::exit(1);
}

} // namespace console
