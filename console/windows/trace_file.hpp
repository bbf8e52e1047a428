// The trace of the console operations in the file that CONSOLE_TRACE names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/trace.hpp"
#include "win32.hpp"

namespace console::platform {

class TraceFile final : public TraceSink {
  public:
    // The file the variable names, in wide characters, or none: when it is
    // unset or empty, and when the file cannot be written or is the console
    // the program uses (then with a message on standard error; the program
    // runs untraced).
    static std::unique_ptr<TraceFile> open_from_environment(std::string_view program);

    TraceFile(HANDLE file, std::string_view program, std::wstring path)
        : file_(file), program_(program), path_(std::move(path)) {}
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // A write that fails ends the trace there, at the end of the last whole
    // line the file took.
    void write(std::string_view bytes) override;
    // The message a trace whose writes failed gets, once, at the end: on
    // standard error before then, it would be drawn over the page.
    void report_failure() const;

  private:
    void cut_back(std::size_t bytes) const;

    HANDLE file_;
    DWORD failure_ = ERROR_SUCCESS; // of the write that failed
    std::string program_;
    std::wstring path_;
};

} // namespace console::platform
