// The trace of a run in the page: its lines go to the page as the program
// makes them, and in step mode the program waits before each operation, the
// operation and the cell it acts on shown, until the page lets it go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/page.hpp"
#include "core/trace.hpp"

namespace console::platform {

// How the program goes on from an operation; the page's numbers for it.
enum class Stepping : std::uint8_t {
    run = 0,          // freely
    step = 1,         // to the next operation
    to_key_reads = 2, // to the next operation that waits for a key
};

class PageTrace final : public TraceSink, public OperationGate {
  public:
    // clock_ms: the trace's clock; show_page: sends the page as it stands to
    // the screen, before a pause; resumed: the program goes on after one.
    PageTrace(std::string_view program, std::function<std::int64_t()> clock_ms, const Page& page,
              std::function<void()> show_page, std::function<void()> resumed, Stepping stepping);
    PageTrace(const PageTrace&) = delete;
    PageTrace& operator=(const PageTrace&) = delete;
    ~PageTrace() override = default;

    [[nodiscard]] Trace& trace() { return trace_; }
    void step_by(Stepping stepping) { stepping_ = stepping; }

    void write(std::string_view bytes) override;
    void before(const Call& call) override;

    // Each request the trace names, once, and what it asks of the PC, a line
    // each: "int 21h 02h<TAB>DOS writes ...".
    static void tell_requests();

  private:
    [[nodiscard]] bool pauses_before(const Call& call) const;

    const Page& page_;
    std::function<void()> show_page_;
    std::function<void()> resumed_;
    Stepping stepping_;
    Trace trace_; // last: made with this, ready, as its sink and gate
};

} // namespace console::platform
