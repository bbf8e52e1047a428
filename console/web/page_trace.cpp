#include "page_trace.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "core/pc_requests.hpp"
#include "core/trace_table.hpp"

// What the page gives the trace (host_library.js); console_web_pause alone
// gives the page back, an import that unwinds of its own.
extern "C" {
// Lines of the trace, whole, in UTF-8.
void console_web_trace_lines(const char* text, int length);
// The program waits before operation until the page lets it go on: the
// result is how it goes on (Stepping). row and column name the cell the
// operation acts on, -1 for none.
int console_web_pause(const char* operation, int row, int column);
// The requests and what each asks, as PageTrace::tell_requests() makes them.
void console_web_requests(const char* text, int length);
}

namespace console::platform {

PageTrace::PageTrace(std::string_view program, std::function<std::int64_t()> clock_ms,
                     const Page& page, std::function<void()> show_page,
                     std::function<void()> resumed, Stepping stepping)
    : page_(page), show_page_(std::move(show_page)), resumed_(std::move(resumed)),
      stepping_(stepping), trace_(program, *this, std::move(clock_ms), this) {}

void PageTrace::write(std::string_view bytes) {
    console_web_trace_lines(bytes.data(), static_cast<int>(bytes.size()));
}

bool PageTrace::pauses_before(const Call& call) const {
    switch (stepping_) {
    case Stepping::run:
        return false;
    case Stepping::to_key_reads:
        return trace_row(call.operation).waits_for_a_key();
    case Stepping::step:
        break;
    }
    return true;
}

void PageTrace::before(const Call& call) {
    if (!pauses_before(call)) {
        return;
    }
    trace_.flush(); // every line before the operation is on the page while it waits
    show_page_();
    const std::optional<CellAt> cell = touched_cell(call, page_);
    const int next =
        console_web_pause(call_text(call).c_str(), cell ? cell->row : -1, cell ? cell->column : -1);
    stepping_ = static_cast<Stepping>(next);
    resumed_();
}

void PageTrace::tell_requests() {
    std::string text;
    std::string named;
    for (std::size_t n = 0; n < static_cast<std::size_t>(Operation::count); ++n) {
        const PcRequest* request = trace_row(static_cast<Operation>(n)).request;
        if (request == nullptr) {
            continue;
        }
        std::string name;
        append_request_name(name, *request);
        if (named.find(name + "\n") != std::string::npos) {
            continue;
        }
        named += name + "\n";
        text += name + "\t" + std::string(request->explanation) + "\n";
    }
    console_web_requests(text.data(), static_cast<int>(text.size()));
}

} // namespace console::platform
