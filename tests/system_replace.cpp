// Replacing a file whole or not at all, on every OS: whatever SaveTextFile
// meets (no file yet, a read-only file, which Windows refuses to replace and
// POSIX replaces, a new file left by a killed run), the target afterwards
// holds all of the old bytes or all of the new, the result says which, and
// no new file is left beside it. Names outside ASCII reach the same file
// through every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/support/fresh_folder.h"

namespace {

namespace fs = std::filesystem;
using varulo::platform::TextEncoding;

class Replace : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test_support::MakeFreshFolder("varulo-replace");
    }
    void TearDown() override { test_support::RemoveFolder(folder_); }

    fs::path Path(const std::u16string& name) const { return folder_ / fs::path(name); }
    std::u16string Name(const std::u16string& name) const { return Path(name).u16string(); }

    void Write(const std::u16string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::optional<std::string> Read(const std::u16string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void MakeReadOnly(const std::u16string& name) const {
        fs::permissions(Path(name), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    std::vector<std::u16string> Listing() const {
        std::vector<std::u16string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().u16string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

const std::vector<std::u16string> kLines = {u"ci 0 0 10", u"ch 0 0 1 0 \"\u5186"};
const std::string kUtf8 = "\xEF\xBB\xBF" "ci 0 0 10\r\nch 0 0 1 0 \"\xE5\x86\x86\r\n";
const std::string kCp932 = "ci 0 0 10\r\nch 0 0 1 0 \"\x89\x7E\r\n";

TEST_F(Replace, WritesEachEncodingWhole) {
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name(u"JWC_TEMP.TXT"), kLines, TextEncoding::Utf8));
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), kUtf8);
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name(u"JWC_TEMP.TXT"), kLines, TextEncoding::Ansi));
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), kCp932);
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"JWC_TEMP.TXT"});
}

struct Situation {
    const char* what;
    std::optional<std::string> target;  // nothing: no file yet
    bool targetReadOnly;
    std::optional<std::string> stale;   // the new file a killed run left
    bool staleReadOnly;
};

const Situation kSituations[] = {
    {"no file yet", std::nullopt, false, std::nullopt, false},
    {"a file to replace", "hq\r\n", false, std::nullopt, false},
    {"a read-only file", "hq\r\n", true, std::nullopt, false},
    {"a new file left by a killed run", "hq\r\n", false, "ci 1 2", false},
    {"a read-only new file left behind", std::nullopt, false, "ci 1 2", true},
};

TEST_F(Replace, OldOrNewWholeAndNothingBeside) {
    for (const Situation& s : kSituations) {
        std::string number = std::to_string(&s - kSituations);
        const std::u16string target = varulo::platform::Utf8ToUtf16(number.append(".txt"));
        const std::u16string stale = target + u".new";
        if (s.target) Write(target, *s.target);
        if (s.targetReadOnly) MakeReadOnly(target);
        if (s.stale) Write(stale, *s.stale);
        if (s.staleReadOnly) MakeReadOnly(stale);

        const bool replaced = varulo::platform::SaveTextFile(Name(target), kLines, TextEncoding::Utf8);

        EXPECT_EQ(Read(target), replaced ? std::optional<std::string>(kUtf8) : s.target) << s.what;
        EXPECT_FALSE(fs::exists(Path(stale))) << s.what;
        if (!s.targetReadOnly) {
            EXPECT_TRUE(replaced) << s.what;
        }
    }
}

TEST_F(Replace, RefusedWhereNoFileCanBe) {
    fs::create_directory(Path(u"folder"));
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name(u"folder"), kLines, TextEncoding::Utf8));
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name(u"missing/JWC_TEMP.TXT"), kLines, TextEncoding::Utf8));
    EXPECT_FALSE(varulo::platform::SaveTextFile(u"", kLines, TextEncoding::Utf8));
    EXPECT_TRUE(fs::is_empty(Path(u"folder")));
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"folder"});
}

// A file written as its bytes come: beside the target until Finish, which
// puts it in place whole; the target as it was meanwhile.
TEST_F(Replace, ANewFileIsWrittenBesideUntilFinished) {
    Write(u"JWC_TEMP.TXT", "hq\r\n");
    varulo::platform::NewFile file(Name(u"JWC_TEMP.TXT"));
    file.Write("ci 0 0 10\r\n");
    file.Write("");
    file.Write("ci 0 0 20\r\n");
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), "hq\r\n");
    EXPECT_EQ(Listing(), (std::vector<std::u16string>{u"JWC_TEMP.TXT", u"JWC_TEMP.TXT.new"}));
    varulo::platform::FileError why;
    EXPECT_TRUE(file.Finish(&why));
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), "ci 0 0 10\r\nci 0 0 20\r\n");
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"JWC_TEMP.TXT"});
    // Once only.
    EXPECT_FALSE(file.Finish());
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), "ci 0 0 10\r\nci 0 0 20\r\n");
}

// Given up before Finish (a run that ends another way): the new file goes,
// the target stays.
TEST_F(Replace, ANewFileNotFinishedLeavesNothing) {
    Write(u"JWC_TEMP.TXT", "hq\r\n");
    {
        varulo::platform::NewFile file(Name(u"JWC_TEMP.TXT"));
        file.Write(std::string(3 << 20, 'x'));
    }
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), "hq\r\n");
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"JWC_TEMP.TXT"});
}

// A new file that cannot be made drops what it is given and says why at
// the end, having made nothing.
TEST_F(Replace, ANewFileThatCannotBeMadeSaysWhyAtTheEnd) {
    fs::create_directory(Path(u"folder"));
    const std::u16string names[] = {u"missing/JWC_TEMP.TXT", u"folder"};
    for (const std::u16string& name : names) {
        varulo::platform::NewFile file(Name(name));
        file.Write("ci 0 0 10\r\n");
        varulo::platform::FileError why;
        EXPECT_FALSE(file.Finish(&why)) << varulo::platform::Utf16ToUtf8(name);
        EXPECT_FALSE(why.empty()) << varulo::platform::Utf16ToUtf8(name);
    }
    EXPECT_TRUE(fs::is_empty(Path(u"folder")));
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"folder"});
}

TEST_F(Replace, NamesBeyondAsciiReachTheSameFile) {
    const std::u16string names[] = {u"\u56F3\u9762 \u30C7\u30FC\u30BF.txt", u"\u9AD9\uFF5E.dat",
                                    u"caf\u00E9 \U0001F600.txt"};
    for (const std::u16string& name : names) {
        ASSERT_TRUE(varulo::platform::SaveTextFile(Name(name), kLines, TextEncoding::Utf8)) << varulo::platform::Utf16ToUtf8(name);
        EXPECT_TRUE(varulo::platform::FileExists(Name(name)));
        EXPECT_EQ(Read(name), kUtf8);
        const auto loaded = varulo::platform::LoadTextFile(Name(name));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->text, u"ci 0 0 10\r\nch 0 0 1 0 \"\u5186\r\n");
        EXPECT_EQ(Listing(), std::vector<std::u16string>{name});
        EXPECT_TRUE(varulo::platform::RemoveFile(Name(name)));
        EXPECT_FALSE(varulo::platform::FileExists(Name(name)));
    }
}

}  // namespace

namespace {

using Probe = Replace;

// The same on every system: a read-only file is the user's choice and is
// reported as not writable, whoever runs the program.
TEST_F(Probe, ReadOnlyIsNotWritableAndAFolderIsNoFile) {
    Write(u"file.txt", "hq");
    Write(u"pinned.txt", "hq");
    MakeReadOnly(u"pinned.txt");
    fs::create_directory(Path(u"folder"));
    using varulo::platform::FileKind;
    EXPECT_EQ(varulo::platform::ProbeFile(Name(u"missing.txt")).kind, FileKind::Missing);
    EXPECT_FALSE(varulo::platform::ProbeFile(Name(u"missing.txt")).why.empty());
    const varulo::platform::FileProbe file = varulo::platform::ProbeFile(Name(u"file.txt"));
    EXPECT_EQ(file.kind, FileKind::Regular);
    EXPECT_TRUE(file.writable);
    const varulo::platform::FileProbe pinned = varulo::platform::ProbeFile(Name(u"pinned.txt"));
    EXPECT_EQ(pinned.kind, FileKind::Regular);
    EXPECT_FALSE(pinned.writable);
    EXPECT_EQ(varulo::platform::ProbeFile(Name(u"folder")).kind, FileKind::Other);
    EXPECT_EQ(varulo::platform::Utf16ToUtf8(varulo::platform::ProbeFile(Name(u"folder")).why), "通常のファイルではありません");
}

TEST_F(Probe, EmptyingKeepsTheFile) {
    Write(u"JWC_TEMP.TXT", "ci 0 0 1\r\n");
    EXPECT_TRUE(varulo::platform::EmptyFile(Name(u"JWC_TEMP.TXT")));
    EXPECT_EQ(Read(u"JWC_TEMP.TXT"), "");
    EXPECT_FALSE(varulo::platform::EmptyFile(Name(u"missing.txt")));
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"JWC_TEMP.TXT"});
}

// One holder at a time, also within one process (a second run is found
// the same way), and free again once the holder is gone; nothing is left
// in the folder.
TEST_F(Probe, AFolderLockHasOneHolder) {
    using State = varulo::platform::FolderLock::State;
    const std::u16string folder = folder_.u16string();
    {
        varulo::platform::FolderLock first(folder);
        EXPECT_EQ(first.state(), State::Locked);
        varulo::platform::FolderLock second(folder + u"/");
        EXPECT_EQ(second.state(), State::Held);
        fs::create_directory(Path(u"other"));
        EXPECT_EQ(varulo::platform::FolderLock(Name(u"other")).state(), State::Locked);
    }
    EXPECT_EQ(varulo::platform::FolderLock(folder).state(), State::Locked);
    EXPECT_EQ(varulo::platform::FolderLock(Name(u"missing")).state(), State::Unlocked);
    EXPECT_EQ(Listing(), std::vector<std::u16string>{u"other"});
}

}  // namespace
