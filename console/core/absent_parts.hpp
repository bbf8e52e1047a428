// The parts of the roles (machine_io.hpp) that a machine may not have, each
// ready-made: an Io or a keyboard derives from the ones it lacks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "line_mode.hpp"
#include "page.hpp"

namespace console::platform {

// Keys that arrive whole, as events or one byte each: no sequence waits
// for its rest.
struct WholeKeys {
    [[nodiscard]] static bool sequence_begun() { return false; }
    [[nodiscard]] static int sequence_timeout_ms() { return 0; }
    static void expire() {}
};

// Nothing waits behind a key read that a look must fetch at once: keys
// typed ahead arrive with the one awaited, or none are typed at all.
struct NothingBehindARead {
    static void look_behind_read() {}
};

// Keys read are gone: the source takes none back at the end.
struct KeysNotReturned {
    static void return_unread() {}
};

// No byte of standard output goes out as a byte: the console is the page
// from the first one, or the bytes are recorded as written.
struct NoByteOutput {
    [[nodiscard]] static std::optional<LineTerminal> line_terminal() { return std::nullopt; }
    [[nodiscard]] static std::uint16_t line_start_column() { return 0; }
    [[nodiscard]] static bool output_full() { return false; }
    [[nodiscard]] static bool output_empty() { return true; }
    static void append_output(std::uint8_t /*c*/) {}
    [[nodiscard]] static int flush_output() { return 0; }
    [[nodiscard]] static int flush_output_within(int /*ms*/) { return 0; }
};

// A frame always reaches the screen it is shown on.
struct DisplayNeverFails {
    [[nodiscard]] static int display_failure() { return 0; }
};

// The end is always the return code: no signal ends the process instead.
struct EndsByItsCode {
    [[nodiscard]] static int ending_signal() { return 0; }
};

// The page is shown on the console's one screen: at the end it is there
// already, no text to leave behind.
struct NoScreenOfItsOwn {
    static void leave_page_text(const Page& /*page*/) {}
};

// Nothing taken at the start, nothing given back at the end: no modes to
// restore, and the last page stays as presented.
struct NothingToHandBack : NoScreenOfItsOwn {
    static void take_console(const std::function<bool()>& /*ending*/) {}
    static void close_display(const Page& /*page*/) {}
    static void hand_back_console() {}
};

} // namespace console::platform
