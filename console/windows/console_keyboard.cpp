/*
 * Turns the console's input records into PC key codes and queues them in keys_, from which the
 * program takes them. Records get there by two ways, both through arrive(): fill() waits and reads
 * a single one, while look_at_source() reads several, and only when a Ctrl-C is among them. Once a
 * wait or read in fill() fails, ended_ stays set and neither touches the console again.
 */
#include "console_keyboard.hpp"

#include <algorithm>
#include <array>

#include "pc_keys.hpp"

namespace console::platform {

namespace {

PcKey pc_key_of(const KEY_EVENT_RECORD& event) {
    return pc_key({.key_down = event.bKeyDown != FALSE,
                   .virtual_key = event.wVirtualKeyCode,
                   .scan_code = event.wVirtualScanCode,
                   .character = static_cast<char16_t>(event.uChar.UnicodeChar),
                   .control_state = event.dwControlKeyState});
}

} // namespace

Fill ConsoleKeyboard::fill(int timeout_ms) {
    // Tested before ended_, so that keys already queued are still handed out after the console is
    // gone.
    if (has_key()) {
        return Fill::arrived;
    }
    if (ended_) {
        return Fill::ended;
    }
    // The input comes first: with both signalled the wait reports the lower index, and the wake
    // event stays set for the next wait.
    const std::array<HANDLE, 2> handles{input_, wake_};
    const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    switch (WaitForMultipleObjects(handles.size(), handles.data(), FALSE, wait)) {
    case WAIT_OBJECT_0:
        break;
    case WAIT_OBJECT_0 + 1:
        return Fill::woken;
    case WAIT_TIMEOUT:
        return Fill::timed_out;
    default:
        ended_ = true;
        return Fill::ended;
    }
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &read)) {
        ended_ = true; // the console is gone
        return Fill::ended;
    }
    if (read == 1) {
        arrive(record);
    }
    // Also the result for a record that is no key event, which queues nothing: has_key() may still
    // be false.
    return Fill::arrived;
}

void ConsoleKeyboard::arrive(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT) {
        return;
    }
    const PcKey key = pc_key_of(record.Event.KeyEvent);
    // A key held down repeats.
    for (WORD n = 0; n < record.Event.KeyEvent.wRepeatCount; ++n) {
        keys_.arrive(key);
    }
}

void ConsoleKeyboard::look_at_source() {
    DWORD waiting = 0;
    if (ended_ || !GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) {
        return;
    }
    peeked_.resize(waiting);
    DWORD peeked = 0;
    if (!PeekConsoleInputW(input_, peeked_.data(), waiting, &peeked)) {
        return;
    }
    // Only the first peeked entries are from this look; a Ctrl-C at index 2 makes the read below
    // take 3 records.
    const auto ctrl_c = std::find_if(peeked_.begin(), peeked_.begin() + peeked, [](const auto& e) {
        return e.EventType == KEY_EVENT && pc_key_of(e.Event.KeyEvent).ctrl_c;
    });
    if (ctrl_c == peeked_.begin() + peeked) {
        return;
    }
    // Read as far as the Ctrl-C and no further: the break it makes takes it
    // out of the console's input, as the keys before it, and cmd's next
    // command is what was typed after it.
    DWORD read = 0;
    if (ReadConsoleInputW(input_, peeked_.data(), static_cast<DWORD>(ctrl_c - peeked_.begin()) + 1,
                          &read)) {
        std::for_each(peeked_.begin(), peeked_.begin() + read,
                      [this](const auto& record) { arrive(record); });
    }
}

// Keys wait in two places, the console's buffer and keys_, and both are emptied.
void ConsoleKeyboard::discard() {
    FlushConsoleInputBuffer(input_);
    keys_.discard();
}

} // namespace console::platform
