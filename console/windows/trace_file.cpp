/*
 * Opens the trace file that the environment names and writes trace bytes to it until a write
 * fails. open_from_environment() finds the path, creates the file and turns down a console, with a
 * message through refuse(). write() keeps the first error in failure_, which stops later writes,
 * and has a half-written line cut off. report_failure() turns the kept error into the same kind of
 * message.
 */
#include "trace_file.hpp"

#include <string>
#include <utility>

#include "wide_text.hpp"

#include "core/message_text.hpp"

namespace console::platform {

namespace {

constexpr const wchar_t* variable = L"CONSOLE_TRACE";

std::wstring reason_of(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = size > 0 ? std::wstring(text, size) : L"error " + std::to_wstring(error);
    LocalFree(text);
    // The system's text ends in a full stop and a line end, and refuse() adds its own: "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.')) {
        reason.pop_back();
    }
    return reason;
}

void refuse(std::string_view program, std::wstring_view path, std::wstring_view reason) {
    write_to_standard_error(wide_of(program) + L": no trace: cannot write to " +
                            wide_of(message_text(utf8_of(path))) + L": " + std::wstring(reason) +
                            L"\n");
}

std::wstring path_from_environment() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetEnvironmentVariableW(variable, path.data(), static_cast<DWORD>(path.size()));
        // A value that fits gives its length without the null, one that does not the size it needs
        // with it. With 260 places, a value of 300 characters gives 301; the second round, with
        // 301 places, gives 300 and ends the loop.
        if (size < path.size()) {
            path.resize(size); // 0 when unset
            return path;
        }
        path.resize(size); // with room for the terminating null
    }
}

// Whether path, opened for reading, is a console. A console's modes can be
// read only through a handle with read access, which the trace's own lacks.
bool names_the_console(const std::wstring& path) {
    const HANDLE read = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    std::wstring path = path_from_environment();
    if (path.empty()) {
        return nullptr;
    }
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        refuse(program, path, reason_of(GetLastError()));
        return nullptr;
    }
    // NUL is a character device too, so the type alone does not settle it; a disk file is spared
    // the second opening.
    if (GetFileType(file) == FILE_TYPE_CHAR && names_the_console(path)) {
        CloseHandle(file);
        refuse(program, path, L"it is the console the program uses");
        return nullptr;
    }
    return std::make_unique<TraceFile>(file, program, std::move(path));
}

TraceFile::~TraceFile() {
    CloseHandle(file_);
}

void TraceFile::write(std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size() && failure_ == ERROR_SUCCESS;) {
        DWORD written = 0;
        const bool wrote = WriteFile(file_, bytes.data() + done,
                                     static_cast<DWORD>(bytes.size() - done), &written, nullptr);
        done += written;
        // A write that succeeds but takes nothing counts as a failure, or the loop would never
        // end.
        if (!wrote || written == 0) {
            // Not the program's fault: it runs on untraced.
            failure_ = wrote ? ERROR_WRITE_FAULT : GetLastError();
            // A disk that filled up may have taken part of a line; the
            // lines before came whole.
            const std::size_t line_end = bytes.substr(0, done).rfind('\n');
            // Of "ab\ncdef" with 5 bytes taken, the last line end is at 2, so 5 - 2 - 1 = 2 bytes
            // go and "ab\n" stays. With no line end, all that this call wrote goes.
            cut_back(line_end == std::string_view::npos ? done : done - line_end - 1);
        }
    }
}

// Moves back from the current position and ends the file there, which only a disk file allows; a
// pipe or device keeps what it took.
void TraceFile::cut_back(std::size_t bytes) const {
    LARGE_INTEGER back{};
    back.QuadPart = -static_cast<LONGLONG>(bytes);
    if (bytes > 0 && GetFileType(file_) == FILE_TYPE_DISK &&
        SetFilePointerEx(file_, back, nullptr, FILE_CURRENT)) {
        SetEndOfFile(file_);
    }
}

void TraceFile::report_failure() const {
    if (failure_ != ERROR_SUCCESS) {
        refuse(program_, path_, reason_of(failure_));
    }
}

} // namespace console::platform
