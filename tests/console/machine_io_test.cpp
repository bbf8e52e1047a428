// The policy asks of a machine's I/O what the roles state and nothing more:
// an I/O with the roles' members alone, the parts it lacks ready-made,
// instantiates every member of the policy. A call the policy makes that no
// role states fails to build here, where every machine would still build.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/absent_parts.hpp"
#include "core/machine_policy.hpp"
#include "still_machine.hpp"

namespace console::platform {

namespace {

struct RolesAlone : StillMachine, NoByteOutput {
    [[noreturn]] static void exit(std::uint8_t /*code*/, const std::string& /*message*/) {
        std::abort();
    }
};

} // namespace

template class MachinePolicy<RolesAlone>;

} // namespace console::platform
