#include "console/host.hpp"
#include "trail.hpp"

int main() {
    console::run_on_host("trail", trail::run);
}
