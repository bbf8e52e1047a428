#include "console_keyboard.hpp"

#include <array>

#include "pc_keys.hpp"

namespace console::platform {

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
        return read_events() ? Fill::bytes : Fill::ended;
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
    if (!ended_) {
        read_events();
    }
}

bool ConsoleKeyboard::read_events() {
    std::array<INPUT_RECORD, 64> records{};
    for (;;) {
        DWORD waiting = 0;
        DWORD read = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting) ||
            (waiting > 0 && !ReadConsoleInputW(input_, records.data(), records.size(), &read))) {
            ended_ = true; // the console is gone
            return false;
        }
        if (waiting == 0) {
            return true;
        }
        for (DWORD i = 0; i < read; ++i) {
            if (records[i].EventType == KEY_EVENT) {
                push(records[i].Event.KeyEvent);
            }
        }
    }
}

void ConsoleKeyboard::push(const KEY_EVENT_RECORD& event) {
    const PcKey key = pc_key({.key_down = event.bKeyDown != FALSE,
                              .virtual_key = event.wVirtualKeyCode,
                              .scan_code = event.wVirtualScanCode,
                              .character = static_cast<char16_t>(event.uChar.UnicodeChar),
                              .control_state = event.dwControlKeyState});
    // A key held down repeats; a key whose codes do not fit is dropped whole.
    for (WORD n = 0; n < event.wRepeatCount && key.count <= queue_.room(); ++n) {
        for (std::uint8_t c = 0; c < key.count; ++c) {
            queue_.push(key.codes[c], key.ctrl_c);
        }
    }
}

} // namespace console::platform
