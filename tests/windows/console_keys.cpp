// Runs a program on this console with keys typed ahead, for the tests on
// Wine's console:
//   console_keys FILE PROGRAM
// puts a key-down event for each byte of FILE (03h as Ctrl-C held on C)
// into the console's input buffer, runs PROGRAM on the same console, then
// writes the characters of the key events it left there on a line of its
// own, as the next program would read them (a Ctrl-C as ^C, as cmd echoes
// it), and ends with its return code.
#include <cstdio>
#include <vector>

#include "windows/win32.hpp"

namespace {

constexpr char ctrl_c = 3;

INPUT_RECORD key_down(char c) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.uChar.UnicodeChar = static_cast<unsigned char>(c);
    if (c == ctrl_c) {
        key.wVirtualKeyCode = 'C';
        key.dwControlKeyState = LEFT_CTRL_PRESSED;
    } else {
        key.wVirtualKeyCode = static_cast<WORD>(VkKeyScanA(c) & 0xFF);
    }
    key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyA(key.wVirtualKeyCode, 0));
    return record;
}

bool type(HANDLE input, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    std::vector<INPUT_RECORD> records;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        records.push_back(key_down(static_cast<char>(c)));
    }
    std::fclose(file);
    for (std::size_t done = 0; done < records.size();) {
        DWORD written = 0;
        if (!WriteConsoleInputW(input, records.data() + done,
                                static_cast<DWORD>(records.size() - done), &written) ||
            written == 0) {
            std::fprintf(stderr, "console_keys: cannot write to the console's input\n");
            return false;
        }
        done += written;
    }
    return true;
}

// The program's return code, or -1 when it could not run.
long run(char* command_line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "console_keys: cannot run %s\n", command_line);
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

void write_keys_left(HANDLE input) {
    std::printf("  keys left:");
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) {
            break;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (record.EventType != KEY_EVENT || !key.bKeyDown) {
            continue;
        }
        if (key.uChar.UnicodeChar == ctrl_c) {
            std::printf("^C");
        } else if (key.uChar.UnicodeChar >= ' ' && key.uChar.UnicodeChar < 0x7F) {
            std::putchar(static_cast<char>(key.uChar.UnicodeChar));
        }
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console_keys FILE PROGRAM\n");
        return 2;
    }
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A Ctrl-C among the keys is a key here, not this program's end.
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode & ~ENABLE_PROCESSED_INPUT);
    if (!type(input, argv[1])) {
        return 2;
    }
    const long code = run(argv[2]);
    if (code < 0) {
        return 2;
    }
    write_keys_left(input);
    return static_cast<int>(code);
}
