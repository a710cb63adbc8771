// File existence and deletion, and the Escape poll, through the platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/MyFunc.h"
#include "platform/headless/headless.h"
#include "tests/support/fresh_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks FileThere and FileKill against real files in a folder that SetUp makes and TearDown
// removes. Name gives the full UTF-16 path the two functions take, while Touch and fs::exists go
// through the standard library, so results are checked from a second side. The Escape case stands
// outside the fixture; it works on the headless backend's key state and resets it before and
// after.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::MakeFreshFolder("varulo-common-files");
    }
    void TearDown() override { test_support::RemoveFolder(dir); }
    std::u16string Name(const std::string& leaf) const { return (dir / leaf).u16string(); }
    void Touch(const std::string& leaf) const { std::ofstream(dir / leaf) << "x"; }
    fs::path dir;
};

TEST_F(Files, EmptyNameIsNeitherThereNorKilled) {
    Touch("keep");
    EXPECT_FALSE(FileThere(u""));
    EXPECT_FALSE(FileKill(u""));
    EXPECT_TRUE(fs::exists(dir / "keep"));
}

TEST_F(Files, ThereAndKill) {
    Touch("a.txt");
    EXPECT_TRUE(FileThere(Name("a.txt")));
    EXPECT_TRUE(FileKill(Name("a.txt")));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(FileThere(Name("a.txt")));
    EXPECT_FALSE(FileKill(Name("a.txt")));  // missing: refused
}

TEST_F(Files, NonAsciiNames) {
    Touch("\xE5\x86\x86.txt");  // U+5186 in UTF-8
    EXPECT_TRUE(FileThere(Name("\xE5\x86\x86.txt")));
    EXPECT_TRUE(FileKill(Name("\xE5\x86\x86.txt")));
    EXPECT_FALSE(fs::exists(dir / "\xE5\x86\x86.txt"));
}

TEST_F(Files, LinksAreFollowed) {
    std::error_code ec;
    fs::create_symlink(dir / "missing", dir / "dangling", ec);
    // Creating a link can fail for want of support or rights; the error-code form lets the case be
    // skipped instead of throwing.
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    EXPECT_FALSE(FileThere(Name("dangling")));
    Touch("target");
    fs::create_symlink(dir / "target", dir / "link");
    EXPECT_TRUE(FileThere(Name("link")));
}

TEST(EscPressed, FollowsTheBackendsKeyState) {
    varulo::platform::headless::Reset();
    // Each EscPressed below counts as one poll: two answer false, and from the third on the key
    // reads as held.
    varulo::platform::headless::HoldEscapeFromPoll(2);
    EXPECT_FALSE(EscPressed());
    EXPECT_FALSE(EscPressed());
    EXPECT_TRUE(EscPressed());
    EXPECT_TRUE(EscPressed());
    varulo::platform::headless::Reset();
    EXPECT_FALSE(EscPressed());
}

}  // namespace
