// File existence, deletion and the executable's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "system_folder.h"

namespace {

using Files = TempFolder;

TEST_F(Files, ExistenceFollowsLinksAndIgnoresFolders) {
    Write("file.txt", "hq");
    Write("\xE9\xAB\x99.txt", "hq");
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_symlink(Path("file.txt"), Path("link.txt"));
    std::filesystem::create_symlink(Path("gone.txt"), Path("dangling.txt"));
    struct {
        std::u16string name;
        bool exists;
    } const cases[] = {
        {u"", false},
        {Name("missing.txt"), false},
        {Name("file.txt"), true},
        {Name("folder"), false},
        {Name("link.txt"), true},
        {Name("dangling.txt"), false},
        {Name("") + u"\u9AD9.txt", true},
        {Name("file.txt") + std::u16string(u"\0x", 2), false},
        {Name("file.txt") + u"\xD800", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FileExists(c.name), c.exists) << platform::Utf16ToUtf8(c.name);
    }
}

TEST_F(Files, RemovesFilesOnly) {
    Write("file.txt", "hq");
    Write("\xE9\xAB\x99.txt", "hq");
    std::filesystem::create_directory(Path("folder"));
    EXPECT_TRUE(platform::RemoveFile(Name("file.txt")));
    EXPECT_TRUE(platform::RemoveFile(Name("") + u"\u9AD9.txt"));
    EXPECT_FALSE(platform::RemoveFile(Name("file.txt")));
    EXPECT_FALSE(platform::RemoveFile(Name("folder")));
    EXPECT_FALSE(platform::RemoveFile(u""));
    EXPECT_EQ(Listing(), "folder");
}

// A NUL would cut the name short for the OS and name another file.
TEST_F(Files, NameWithNulTouchesNothing) {
    Write("file.txt", "hq");
    EXPECT_FALSE(platform::RemoveFile(Name("file.txt") + std::u16string(u"\0.bak", 5)));
    EXPECT_EQ(Listing(), "file.txt");
}

TEST(ExecutablePath, NamesThisTest) {
    const std::u16string path = platform::ExecutablePath();
    EXPECT_TRUE(path.ends_with(u"/test_system_files")) << platform::Utf16ToUtf8(path);
    EXPECT_TRUE(platform::FileExists(path));
}

}  // namespace
