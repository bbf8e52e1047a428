// A run that rings the bell once and ends: the figures start it a hundred
// times in one page and then measure what the page still spends.
#include "console/console.hpp"
#include "console/host.hpp"

namespace {

constexpr std::uint8_t bell = 7;

void ring_once() {
    console::write_char(bell);
}

} // namespace

int main() {
    console::run_on_host("bell", ring_once);
}
