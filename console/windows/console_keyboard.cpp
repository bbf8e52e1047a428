#include "console_keyboard.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "pc_keys.hpp"

namespace console::platform {

namespace {
constexpr DWORD records_at_once = 64;
} // namespace

Fill ConsoleKeyboard::fill(int timeout_ms) {
    if (has_key()) {
        return Fill::bytes;
    }
    if (ended_) {
        return Fill::ended;
    }
    const std::array<HANDLE, 2> handles{input_, wake_};
    const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    switch (WaitForMultipleObjects(handles.size(), handles.data(), FALSE, wait)) {
    case WAIT_OBJECT_0:
        return read_events(1) ? Fill::bytes : Fill::ended;
    case WAIT_OBJECT_0 + 1:
        return Fill::woken;
    case WAIT_TIMEOUT:
        return Fill::timed_out;
    default:
        ended_ = true;
        return Fill::ended;
    }
}

void ConsoleKeyboard::poll_terminal() {
    while (!ended_ && !ctrl_c_waiting()) {
        const std::optional<DWORD> read = read_events(records_at_once);
        if (!read || *read == 0) {
            return;
        }
    }
}

std::optional<DWORD> ConsoleKeyboard::read_events(DWORD most) {
    std::array<INPUT_RECORD, records_at_once> records{};
    DWORD waiting = 0;
    DWORD read = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting) ||
        (waiting > 0 &&
         !ReadConsoleInputW(input_, records.data(), std::min(most, waiting), &read))) {
        ended_ = true; // the console is gone
        return std::nullopt;
    }
    for (DWORD i = 0; i < read; ++i) {
        if (records[i].EventType == KEY_EVENT) {
            arrive(records[i].Event.KeyEvent);
        }
    }
    return read;
}

void ConsoleKeyboard::arrive(const KEY_EVENT_RECORD& event) {
    const PcKey key = pc_key({.key_down = event.bKeyDown != FALSE,
                              .virtual_key = event.wVirtualKeyCode,
                              .scan_code = event.wVirtualScanCode,
                              .character = static_cast<char16_t>(event.uChar.UnicodeChar),
                              .control_state = event.dwControlKeyState});
    // A key held down repeats.
    for (WORD n = 0; n < event.wRepeatCount; ++n) {
        keys_.arrive(key);
    }
}

} // namespace console::platform
