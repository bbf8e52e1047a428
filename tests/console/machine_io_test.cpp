// The policy asks of a machine's I/O what the roles state and nothing more:
// an I/O with the roles' members alone, the parts it lacks ready-made,
// instantiates every member of the policy. A call the policy makes that no
// role states fails to build here, where every machine would still build.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/machine_io.hpp"
#include "core/machine_policy.hpp"
#include "core/page.hpp"

namespace console::platform {

namespace {

struct RolesAlone : WholeKeys,
                    NothingBehindARead,
                    KeysNotReturned,
                    NoByteOutput,
                    NothingToHandBack,
                    DisplayNeverFails,
                    EndsByItsCode {
    static bool has_key() { return false; }
    static std::uint8_t take() { return 0; }
    static Fill fill(int /*timeout_ms*/) { return Fill::ended; }
    static void look_at_source() {}
    static bool ctrl_c_waiting() { return false; }
    static void discard() {}

    static bool page_from_start() { return false; }
    static Shown open_display() { return Shown::nowhere; }
    static void present(const Page& /*page*/) {}
    static void ring_bell() {}

    static bool interrupted() { return false; }
    static int termination() { return 0; }
    static std::int64_t now_ms() { return 0; }

    [[noreturn]] static void exit(std::uint8_t /*code*/, const std::string& /*message*/) {
        std::abort();
    }
};

} // namespace

template class MachinePolicy<RolesAlone>;

} // namespace console::platform
