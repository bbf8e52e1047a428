#include "average.hpp"
#include "console/host.hpp"

int main() {
    console::run_on_host("average", average::run);
}
