// A trace of the console operations as a program makes them: one line each,
// with its arguments, its result, the cursor after it, the break test, and
// the DOS or BIOS request that serves it on the PC, with its registers. The
// routines built on the operations (guarded entry, the number writers, the
// line breaks) head the operations they make, indented beneath them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call.hpp"
#include "console/console.hpp"
#include "page.hpp"

namespace console::platform {

// Where the trace's lines go.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// What each traced operation passes before it begins, its routine's head
// line included: where a host holds the program, to run it a step at a time.
class OperationGate {
  public:
    virtual ~OperationGate() = default;
    virtual void before(const Call& call) = 0;
};

class Trace {
  public:
    // clock_ms: milliseconds on any steady clock; the trace counts from the
    // first reading. With a gate, each operation passes it first.
    Trace(std::string_view program, TraceSink& sink, std::function<std::int64_t()> clock_ms,
          OperationGate* gate = nullptr);
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    void begin(const Call& call);
    void break_tested(bool taken);
    // The operation that began last is done, with its result if it has one.
    void end(const Page& page, std::optional<std::uint8_t> result = std::nullopt);
    // The program ends with code: what is open is written as it stands.
    void ending(std::uint8_t code, const Page& page);
    // The same for a process that a signal ends.
    void ending_by_signal(int signal, const Page& page);
    // A signal ends the process now, from its handler: the last line alone,
    // with no allocation; lines not yet written are lost.
    void ended_by_signal(int signal) noexcept;
    // The lines held so far go to the sink.
    void flush();

  private:
    struct Open {
        Call call;
        bool tested = false;
        bool taken = false;
    };

    void close_open(const Page& page);
    void write_line(const Open& open, const Page& page, std::optional<std::uint8_t> result);
    void write_result_line(const Open& routine, std::uint8_t result);
    [[nodiscard]] std::string stamp() const;

    TraceSink& sink_;
    std::function<std::int64_t()> clock_ms_;
    OperationGate* gate_;
    std::int64_t start_ms_;
    std::vector<Open> open_;
    std::string buffer_;
    bool ended_ = false;
};

} // namespace console::platform
