// The trace of the console operations in the file that CONSOLE_TRACE names.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/trace.hpp"

namespace console::platform {

class TraceFile final : public TraceSink {
  public:
    // The file the variable names, or none: when it is unset or empty, and
    // when the file cannot be written, would block the program opening it
    // or is the terminal the program draws on (then with a message on
    // standard error; the program runs untraced).
    static std::unique_ptr<TraceFile> open_from_environment(std::string_view program);

    TraceFile(int fd, std::string_view program, std::string_view path)
        : fd_(fd), program_(program), path_(path) {}
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // A write that fails ends the trace there.
    void write(std::string_view bytes) override;
    // The message a trace whose writes failed gets, once, at the end: on
    // standard error before then, it would be drawn over the page.
    void report_failure() const;

  private:
    int fd_;
    int failure_ = 0; // the errno of the write that failed
    std::string program_;
    std::string path_;
};

} // namespace console::platform
