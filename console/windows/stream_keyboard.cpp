#include "stream_keyboard.hpp"

namespace console::platform {

Fill StreamKeyboard::fill(int timeout_ms) {
    if (has_key()) {
        return Fill::arrived;
    }
    if (timeout_ms == 0 && !file_) {
        DWORD waiting = 0;
        if (PeekNamedPipe(input_, nullptr, 0, nullptr, &waiting, nullptr)) {
            if (waiting == 0) {
                return Fill::timed_out;
            }
        } else if (GetLastError() != ERROR_BROKEN_PIPE) {
            return Fill::timed_out; // a read could wait
        }
        // A pipe whose writer is gone has its end of input read below.
    }
    DWORD read = 0;
    const bool done = ReadFile(input_, space(), block, &read, nullptr) != FALSE;
    read_in(read);
    if (read > 0) {
        return Fill::arrived;
    }
    if (!done && GetLastError() == ERROR_OPERATION_ABORTED) {
        return Fill::woken;
    }
    // Nothing read is the end, as the C runtime's read() takes it: of the
    // file, of the pipe's writers, or of a handle that was never open.
    return Fill::ended;
}

bool StreamKeyboard::peeks(HANDLE input) {
    DWORD waiting = 0;
    return PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) != FALSE ||
           GetLastError() == ERROR_BROKEN_PIPE;
}

void StreamKeyboard::return_unread() const {
    if (unread() > 0 && file_) {
        LARGE_INTEGER back{};
        back.QuadPart = -static_cast<LONGLONG>(unread());
        SetFilePointerEx(input_, back, nullptr, FILE_CURRENT);
    }
}

} // namespace console::platform
