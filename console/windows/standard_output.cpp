/*
 * Writes the buffered bytes to a handle and turns a system error into an errno. flush() repeats
 * WriteFile until the buffer is out, a write fails or is cancelled, or ending_ says to stop, then
 * hands the count taken to written(). flush_within() runs the same flush() with ending_ set aside
 * and a one-shot timer, whose callback cancels the blocked write from another thread.
 */
#include "standard_output.hpp"

#include <cerrno>
#include <utility>

namespace console::platform {

int errno_of(DWORD error) {
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:            // the reader closed the pipe
    case ERROR_PIPE_NOT_CONNECTED: // the same, as Wine tells it
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    default:
        return EIO;
    }
}

namespace {

// Cancels the main thread's blocked write when it fires.
void CALLBACK cancel_write(PVOID thread, BOOLEAN /*fired*/) {
    CancelSynchronousIo(static_cast<HANDLE>(thread));
}

} // namespace

int StandardOutput::flush() {
    std::size_t done = 0;
    int error = 0;
    while (done < size() && !(ending_ && ending_())) {
        DWORD written = 0;
        const BOOL wrote =
            WriteFile(output_, data() + done, static_cast<DWORD>(size() - done), &written, nullptr);
        // Added before the failure is looked at, so that bytes a failed call did report still
        // count as written.
        done += written;
        if (!wrote) {
            const DWORD failure = GetLastError();
            if (failure != ERROR_OPERATION_ABORTED) {
                error = errno_of(failure);
            }
            break;
        }
    }
    written(done);
    return error;
}

int StandardOutput::flush_within(int timeout_ms) {
    HANDLE thread = nullptr;
    HANDLE timer = nullptr;
    // GetCurrentThread() gives a pseudo handle, which in the callback would mean the timer's
    // thread; the duplicate names this one. CancelSynchronousIo needs THREAD_TERMINATE.
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread,
                         THREAD_TERMINATE, FALSE, 0) ||
        !CreateTimerQueueTimer(&timer, nullptr, cancel_write, thread,
                               static_cast<DWORD>(timeout_ms), 0, WT_EXECUTEONLYONCE)) {
        timer = nullptr;
    }
    const auto ending = std::exchange(ending_, nullptr); // the program is ending: no giving way
    const int error = flush();
    ending_ = ending;
    if (timer != nullptr) {
        DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE); // waits for a callback running
    }
    // Closed only after the timer is gone, since its callback uses the handle.
    if (thread != nullptr) {
        CloseHandle(thread);
    }
    return error;
}

} // namespace console::platform
