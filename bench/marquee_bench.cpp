// The floor under marquee's speed: one step of the mark on the page model
// alone, with no machine behind the operations.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/page.hpp"

namespace {

void BM_MarqueeStepOnPage(benchmark::State& state) {
    console::platform::Page page;
    std::uint8_t column = 40;
    for (auto _ : state) {
        page.set_cursor(12, column);
        page.put_cell(' ');
        column = column == 1 ? 79 : column - 1;
        page.set_cursor(12, column);
        page.put_cell('$');
        page.set_cursor(0, 0);
        page.teletype(static_cast<std::uint8_t>('0' + column / 10));
        page.teletype(static_cast<std::uint8_t>('0' + column % 10));
        benchmark::DoNotOptimize(page);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarqueeStepOnPage);

} // namespace
