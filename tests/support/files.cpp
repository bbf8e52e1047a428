/*
 * Builds names from the process id, a running count and the caller's text, makes folders from such
 * names, and reads files whole.
 */
#include "files.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace test_support {

std::string unique_temporary_path(std::string_view name) {
    static std::atomic<int> count{0};
    // The caller's text stays last because mkdtemp needs its six X's at the end of the template.
    const std::string unique =
        std::to_string(::getpid()) + "_" + std::to_string(count++) + "_" + std::string(name);
    return (std::filesystem::temp_directory_path() / unique).string();
}

TemporaryFolder::TemporaryFolder() {
    std::string name = unique_temporary_path("XXXXXX");
    // mkdtemp writes the chosen name over the X's in this buffer, so path_ is taken from it
    // afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("test_support: cannot make a temporary folder");
    }
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace test_support
