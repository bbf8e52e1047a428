// The trace of the console operations in the file that CONSOLE_TRACE names.
#pragma once

#include <memory>
#include <string_view>

#include "core/trace.hpp"
#include "win32.hpp"

namespace console::platform {

class TraceFile final : public TraceSink {
  public:
    // The file the variable names, or none: when it is unset or empty, and
    // when the file cannot be written or is the console the program uses
    // (then with a message on standard error; the program runs untraced).
    static std::unique_ptr<TraceFile> open_from_environment(std::string_view program);

    explicit TraceFile(HANDLE file) : file_(file) {}
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void write(std::string_view bytes) override;

  private:
    HANDLE file_;
};

} // namespace console::platform
