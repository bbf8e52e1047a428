#include "console/host.hpp"
#include "marquee.hpp"

int main() {
    console::run_on_host("marquee", marquee::run);
}
