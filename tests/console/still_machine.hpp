// The parts of a machine's I/O for tests that need none of them: no key is
// ever typed, no page is shown, no signal comes and time stands still.
#pragma once

#include <cstdint>

#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/machine_io.hpp"
#include "core/page.hpp"

namespace console::platform {

struct StillMachine : WholeKeys,
                      NothingBehindARead,
                      KeysNotReturned,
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
};

} // namespace console::platform
