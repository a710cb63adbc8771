// File existence, deletion, what stands at a name, names that are not
// UTF-8, and the executable's path (POSIX).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/posix/system_name.h"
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
        EXPECT_EQ(varulo::platform::FileExists(c.name), c.exists) << varulo::platform::Utf16ToUtf8(c.name);
    }
}

TEST_F(Files, RemovesFilesOnly) {
    Write("file.txt", "hq");
    Write("\xE9\xAB\x99.txt", "hq");
    std::filesystem::create_directory(Path("folder"));
    EXPECT_TRUE(varulo::platform::RemoveFile(Name("file.txt")));
    EXPECT_TRUE(varulo::platform::RemoveFile(Name("") + u"\u9AD9.txt"));
    EXPECT_FALSE(varulo::platform::RemoveFile(Name("file.txt")));
    EXPECT_FALSE(varulo::platform::RemoveFile(Name("folder")));
    EXPECT_FALSE(varulo::platform::RemoveFile(u""));
    EXPECT_EQ(Listing(), "folder");
}

// A NUL would cut the name short for the OS and name another file.
TEST_F(Files, NameWithNulTouchesNothing) {
    Write("file.txt", "hq");
    EXPECT_FALSE(varulo::platform::RemoveFile(Name("file.txt") + std::u16string(u"\0.bak", 5)));
    EXPECT_EQ(Listing(), "file.txt");
}

TEST_F(Files, ProbeTellsWhatStandsAtAName) {
    Write("file.txt", "hq");
    Write("pinned.txt", "hq");
    chmod(Path("pinned.txt").c_str(), 0444);  // read-only to its user, root included
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(Path("file.txt"), Path("link.txt"));
    std::filesystem::create_symlink(Path("link-loop"), Path("link-loop"));
    using varulo::platform::FileKind;
    struct {
        const char* name;
        FileKind kind;
        bool writable;
        const char* why;
    } const cases[] = {
        {"missing.txt", FileKind::Missing, false, std::strerror(ENOENT)},
        {"file.txt", FileKind::Regular, true, ""},
        {"pinned.txt", FileKind::Regular, false, ""},
        {"link.txt", FileKind::Regular, true, ""},
        {"folder", FileKind::Other, false, "通常のファイルではありません"},
        {"pipe", FileKind::Other, false, "通常のファイルではありません"},
        {"link-loop", FileKind::Unknown, false, std::strerror(ELOOP)},
    };
    for (const auto& c : cases) {
        const varulo::platform::FileProbe probe = varulo::platform::ProbeFile(Name(c.name));
        EXPECT_EQ(probe.kind, c.kind) << c.name;
        EXPECT_EQ(probe.writable, c.writable) << c.name;
        EXPECT_EQ(varulo::platform::Utf16ToUtf8(probe.why), c.why) << c.name;
    }
    EXPECT_EQ(varulo::platform::ProbeFile(u"").kind, FileKind::Unknown);
}

// A folder named in another encoding than UTF-8: every byte of a name the
// system gives comes back as the same byte, so the program reaches the
// same file again through the text it holds.
TEST_F(Files, NamesThatAreNotUtf8ReachTheirFiles) {
    const std::string names[] = {"caf\xE9.txt", "\xFF\xFE.dat", "\x82\xA0\x82\xA2.txt",
                                 "half \xE2\x82.txt", "\xEF\xBF\xBD.txt", "\xED\xA0\x80.txt"};
    for (const std::string& name : names) {
        Write(name, "hq");
        const std::u16string text = varulo::platform::posix::FromOsName(Path(name).string());
        EXPECT_EQ(varulo::platform::posix::OsName(text), Path(name).string());
        EXPECT_TRUE(varulo::platform::FileExists(text));
        EXPECT_EQ(varulo::platform::ProbeFile(text).kind, varulo::platform::FileKind::Regular);
        EXPECT_TRUE(varulo::platform::RemoveFile(text));
    }
    EXPECT_EQ(Listing(), "");
    // UTF-8 comes through as its characters; only a lone surrogate that
    // stands for no byte names nothing.
    EXPECT_EQ(varulo::platform::posix::FromOsName("\xE9\xAB\x99"), u"\u9AD9");
    EXPECT_FALSE(varulo::platform::posix::OsName(u"a\xDC7F"));
    EXPECT_FALSE(varulo::platform::posix::OsName(u"a\xD800"));
}

TEST(ExecutablePath, NamesThisTest) {
    const std::u16string path = varulo::platform::ExecutablePath();
    EXPECT_TRUE(path.ends_with(u"/test_system_files")) << varulo::platform::Utf16ToUtf8(path);
    EXPECT_TRUE(varulo::platform::FileExists(path));
}

}  // namespace
