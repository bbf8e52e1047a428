/*
 * Checks the file helpers against the real file system: names that differ for equal arguments, a
 * folder that goes with its object, and bytes read back unchanged.
 */
#include "files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace test_support {
namespace {

TEST(UniqueTemporaryPath, EachCallGivesAnotherPathInTheTemporaryFolder) {
    const std::string first = unique_temporary_path("same");
    const std::string second = unique_temporary_path("same");
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::temp_directory_path());
    EXPECT_TRUE(first.ends_with("same")) << first;
}

TEST(TemporaryFolder, IsRemovedWithWhatItHolds) {
    // Declared outside the block, so that the path can still be tested once the folder object has
    // ended.
    std::filesystem::path kept;
    {
        const TemporaryFolder folder;
        kept = folder.path();
        ASSERT_TRUE(std::filesystem::is_directory(kept));
        EXPECT_TRUE(std::filesystem::is_empty(kept));
        std::filesystem::create_directory(kept / "inner");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the folder goes.
        std::ofstream(kept / "inner" / "file") << "text";
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(FileText, IsEveryByteAndNothingForAMissingFile) {
    const TemporaryFolder folder;
    // The length is given because the text holds a zero byte, at which a plain literal would stop:
    // a, \0, b, \r, \n and \xff make 6.
    const std::string bytes("a\0b\r\n\xff", 6);
    std::ofstream(folder.path() / "file", std::ios::binary) << bytes;
    EXPECT_EQ(file_text(folder.path() / "file"), bytes);
    EXPECT_EQ(file_text(folder.path() / "missing"), "");
}

} // namespace
} // namespace test_support
