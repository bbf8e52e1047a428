// What a host last showed of the page, and what a new page changes of it:
// for each row, the stretch from its first to its last changed cell, and
// whether the cursor moved or changed shape.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "page.hpp"

namespace console::platform {

// Cells first to first + length - 1 of a row.
struct ChangedRun {
    std::uint8_t row;
    std::uint8_t first;
    std::uint8_t length;
    friend bool operator==(const ChangedRun&, const ChangedRun&) = default;
};

struct FrameChanges {
    std::array<ChangedRun, page_rows> runs{}; // at most one a row, top to bottom
    std::uint8_t count = 0;
    bool cursor_changed = false; // its place or its shape

    [[nodiscard]] std::span<const ChangedRun> changed_runs() const& { return {runs.data(), count}; }
    // A temporary's runs would be gone before a loop over them began.
    void changed_runs() const&& = delete;
    [[nodiscard]] bool none() const { return count == 0 && !cursor_changed; }
};

class FrameDiff {
  public:
    // shown: what the host shows before its first frame.
    explicit FrameDiff(const Page& shown = Page{}) : front_(shown) {}

    [[nodiscard]] const Page& front() const { return front_; }

    // What page changes of the front copy, which then becomes page.
    FrameChanges next(const Page& page);

  private:
    Page front_;
};

} // namespace console::platform
