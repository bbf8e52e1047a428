#include "console/host.hpp"
#include "fibonacci.hpp"

int main() {
    console::run_on_host("fibonacci", fibonacci::run);
}
