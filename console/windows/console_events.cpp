#include "console_events.hpp"

#include <atomic>

namespace console::platform::console_events {

namespace {

// The system ends the process some seconds after a close event; the program
// ends well within them, else the handler ends it.
constexpr DWORD close_wait_ms = 1000;
constexpr DWORD break_wait_ms = 1000;

std::atomic<bool> break_seen{false};
std::atomic<int> ending{0};
HANDLE main_thread = nullptr;
void (*hand_back_late)() noexcept = nullptr;

// The main thread may be blocked in a read or a write: it is cancelled, and
// looks at the event on its return.
void wake_main_thread() {
    SetEvent(wake_event());
    CancelSynchronousIo(main_thread);
}

BOOL WINAPI on_event(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        break_seen = true;
        wake_main_thread();
        // A program that tests for the break ends meanwhile, with this
        // thread asleep: Wine kills a process whose thread is ending as the
        // process ends.
        Sleep(break_wait_ms);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        ending = hang_up;
        wake_main_thread();
        Sleep(close_wait_ms); // the program ends meanwhile, and this thread with it
        hand_back_late();
        ExitProcess(128 + hang_up);
    default:
        return FALSE;
    }
}

} // namespace

void install(void (*hand_back)() noexcept) {
    hand_back_late = hand_back;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                    THREAD_TERMINATE, FALSE, 0);
    SetConsoleCtrlHandler(on_event, TRUE);
}

bool interrupted() {
    return break_seen;
}

int termination() {
    return ending;
}

HANDLE wake_event() {
    static const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return event;
}

} // namespace console::platform::console_events
