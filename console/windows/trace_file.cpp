#include "trace_file.hpp"

#include <cstdlib>
#include <string>

#include "core/message_text.hpp"

namespace console::platform {

namespace {

constexpr const char* variable = "CONSOLE_TRACE";

std::string reason_of(DWORD error) {
    char* text = nullptr;
    const DWORD size = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = size > 0 ? std::string(text, size) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

void refuse(std::string_view program, const char* path, const std::string& reason) {
    const std::string message = std::string(program) + ": no trace: cannot write to " +
                                message_text(path) + ": " + reason + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()),
              &written, nullptr);
}

// Whether path, opened for reading, is a console. A console's modes can be
// read only through a handle with read access, which the trace's own lacks.
bool names_the_console(const char* path) {
    const HANDLE read = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (read == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    const bool console = GetConsoleMode(read, &mode) != 0;
    CloseHandle(read);
    return console;
}

} // namespace

std::unique_ptr<TraceFile> TraceFile::open_from_environment(std::string_view program) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        refuse(program, path, reason_of(GetLastError()));
        return nullptr;
    }
    if (GetFileType(file) == FILE_TYPE_CHAR && names_the_console(path)) {
        CloseHandle(file);
        refuse(program, path, "it is the console the program uses");
        return nullptr;
    }
    return std::make_unique<TraceFile>(file);
}

TraceFile::~TraceFile() {
    CloseHandle(file_);
}

void TraceFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ==
                FALSE ||
            written == 0) {
            return; // a trace that cannot be written is not the program's fault
        }
        bytes.remove_prefix(written);
    }
}

} // namespace console::platform
