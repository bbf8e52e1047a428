#include "console/host.hpp"
#include "pairsum.hpp"

int main() {
    console::run_on_host("pairsum", pairsum::run);
}
