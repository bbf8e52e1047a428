// Files a test makes and reads back: a path no other test process takes, a
// folder removed with what it holds, and a file's whole text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// In the temporary folder; tests run side by side, so the process id and a
// count keep names apart.
std::string unique_temporary_path(std::string_view name);

// A fresh folder, removed with what it holds.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Its bytes; "" for a file that cannot be read.
std::string file_text(const std::filesystem::path& path);

} // namespace test_support
