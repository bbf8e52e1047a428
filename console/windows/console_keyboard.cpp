/*
 * Turns console input records into codes on the key path. A call of fill() consumes at most one
 * record, while look_at_source() only peeks, and both reset ctrl_c_in_console_, so the later of
 * them decides what the class reports beside its queued keys. Once a wait or a read fails, ended_
 * stays set.
 */
#include "console_keyboard.hpp"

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
    if (has_key()) {
        return Fill::arrived;
    }
    if (ended_) {
        return Fill::ended;
    }
    // The order matters: with both handles signalled the lowest index is reported, so a waiting
    // record is read before a wake is told.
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
    ctrl_c_in_console_ = false; // it may have been this one; the next look tells
    if (read == 1 && record.EventType == KEY_EVENT) {
        const PcKey key = pc_key_of(record.Event.KeyEvent);
        // A key held down repeats.
        for (WORD n = 0; n < record.Event.KeyEvent.wRepeatCount; ++n) {
            keys_.arrive(key);
        }
    }
    // A record that is no key event also counts as arrived though it queues nothing, so has_key()
    // has to be tested again.
    return Fill::arrived;
}

void ConsoleKeyboard::look_at_source() {
    DWORD waiting = 0;
    if (ended_ || !GetNumberOfConsoleInputEvents(input_, &waiting)) {
        return;
    }
    ctrl_c_in_console_ = false;
    // Records that come in after the count are left to the next look; the loop goes by peeked, not
    // by the size asked for.
    peeked_.resize(waiting);
    DWORD peeked = 0;
    if (waiting == 0 || !PeekConsoleInputW(input_, peeked_.data(), waiting, &peeked)) {
        return;
    }
    for (DWORD i = 0; i < peeked && !ctrl_c_in_console_; ++i) {
        ctrl_c_in_console_ =
            peeked_[i].EventType == KEY_EVENT && pc_key_of(peeked_[i].Event.KeyEvent).ctrl_c;
    }
}

void ConsoleKeyboard::discard() {
    FlushConsoleInputBuffer(input_);
    keys_.discard();
    ctrl_c_in_console_ = false;
}

} // namespace console::platform
