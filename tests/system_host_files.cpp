// The file handling of varulo-host (platform/host_files.h), on real files in
// a folder of its own, on both systems: names are UTF-8, a Japanese folder
// among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host_files.h"
#include "tests/support/fresh_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace varulo::platform;

// The helpers under test take names as UTF-8 bytes in a std::string, whereas a path made from
// plain chars on Windows is read in the ANSI code page. Going through u8string keeps 図面 the same
// name on both systems. The copy is needed because a char8_t string does not convert to
// std::string.
std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The way back, for the test's own calls to std::filesystem and the streams: a char8_t string
// tells fs::path that the bytes are UTF-8.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class HostFiles : public ::testing::Test {
protected:
    // Every name of the test lies in a folder with a Japanese name.
    HostFiles() : dir(Utf8(fresh.path() / u8"図面")) { fs::create_directory(PathOf(dir)); }

    std::string Name(const std::string& leaf) const { return NameInFolder(dir, leaf); }
    void Write(const std::string& leaf, const std::string& bytes) const {
        std::ofstream(PathOf(Name(leaf)), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as "", the same as an empty one, so tests that care
    // whether a file is gone ask NameTaken.
    std::string Read(const std::string& leaf) const {
        std::ifstream in(PathOf(Name(leaf)), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A symbolic link, where the system lets the test make one.
    bool Link(const std::string& target, const std::string& leaf) const {
        // With the error code a refusal comes back as false instead of an exception, and the
        // caller can skip its link checks.
        std::error_code ec;
        fs::create_symlink(PathOf(target), PathOf(Name(leaf)), ec);
        return !ec;
    }

    // Must stay declared before dir: members are initialized in this order, and dir is built from
    // fresh.path().
    test_support::FreshFolder fresh{"varulo-host-files"};
    const std::string dir;
};

TEST_F(HostFiles, NamesJoinAndSplitAtTheFolder) {
    const std::string full = FullName(dir);
    EXPECT_EQ(FolderOfName(NameInFolder(full, "JWC_TEMP.TXT")), full);
    // Only the last part is cut off: from folder/a/b the answer is folder/a.
    EXPECT_EQ(FolderOfName(NameInFolder(NameInFolder(full, "a"), "b")), NameInFolder(full, "a"));
    // An empty folder adds no separator, so a bare name survives the join, and splitting it gives
    // the empty folder back.
    EXPECT_EQ(NameInFolder("", "x.txt"), "x.txt");
    EXPECT_EQ(FolderOfName("x.txt"), "");
    EXPECT_FALSE(HasFolderPart("varulo-batch"));
    EXPECT_TRUE(HasFolderPart("bin/varulo-batch"));
    EXPECT_TRUE(HasFolderPart(full));
    // The root keeps its separator: the folder of a name in it is the root.
    std::string root = full;
    while (FolderOfName(root) != root) root = FolderOfName(root);
    // The loop above ends only because the root is its own folder. On POSIX "/" joined with "x" is
    // "/x", whose folder must be "/" and not "".
    EXPECT_EQ(FolderOfName(NameInFolder(root, "x")), root);
}

TEST_F(HostFiles, AFullNameIsTheSameHoweverWritten) {
    // The folder sub really exists, so sub/.. leads back to dir on the disk as well as in the
    // text.
    fs::create_directory(PathOf(Name("sub")));
    const std::string plain = FullName(Name("x.txt"));
    for (const std::string& other : {dir + "/./x.txt", dir + "/sub/../x.txt", dir + "//x.txt",
                                     NameInFolder(NameInFolder(dir, "sub"), "../x.txt")}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(FullName(other), plain);
    }
    // Taking the full name of a full name changes nothing, so two of them can be compared as
    // strings.
    EXPECT_EQ(FullName(plain), plain);
    EXPECT_TRUE(HasFolderPart(FullName("relative.txt")));
}

TEST_F(HostFiles, ResolvedNamesMeetForTheSamePlace) {
    Write("a.txt", "a");
    // An existing file and a new one, each written two ways.
    for (const std::string leaf : {"a.txt", "new.txt"}) {
        SCOPED_TRACE(leaf);
        EXPECT_EQ(ResolvedName(dir + "/./" + leaf), ResolvedName(Name(leaf)));
        // Guards against an answer that is the same for the whole folder: a different leaf must
        // stay different, for a file that exists and for one that does not.
        EXPECT_NE(ResolvedName(Name(leaf)), ResolvedName(Name("b.txt")));
    }
    // GTEST_SKIP leaves the test here, so the link check comes last, after everything that needs
    // no link has run.
    if (!Link(Name("a.txt"), "link.txt")) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(ResolvedName(Name("link.txt")), ResolvedName(Name("a.txt")));
}

TEST_F(HostFiles, WhatStandsAtAName) {
    Write("f.txt", "f");
    fs::create_directory(PathOf(Name("folder")));
    struct TCase {
        std::string leaf;
        bool taken, regular;
    };
    // The folder is the case that tells the two questions apart: its name is taken, yet it is no
    // regular file.
    const TCase cases[] = {{"f.txt", true, true}, {"folder", true, false}, {"none", false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.leaf);
        EXPECT_EQ(NameTaken(Name(c.leaf)), c.taken);
        EXPECT_EQ(IsRegularFile(Name(c.leaf)), c.regular);
    }
    // Passed bare, since Name would join it to dir and ask about something else.
    EXPECT_FALSE(NameTaken(""));
    if (!Link(Name("gone"), "dangling")) GTEST_SKIP() << "no symbolic links here";
    EXPECT_TRUE(NameTaken(Name("dangling")));  // the folder's, though it leads nowhere
    EXPECT_FALSE(IsRegularFile(Name("dangling")));
}

TEST_F(HostFiles, SameFileHoweverNamed) {
    Write("a.txt", "same bytes");
    // The bytes are equal on purpose: a comparison by content would call the two files the same.
    Write("b.txt", "same bytes");
    EXPECT_TRUE(SameFile(Name("a.txt"), dir + "/./a.txt"));
    EXPECT_FALSE(SameFile(Name("a.txt"), Name("b.txt")));
    EXPECT_FALSE(SameFile(Name("a.txt"), Name("missing.txt")));
    // Even a name compared with itself gives false when nothing stands there.
    EXPECT_FALSE(SameFile(Name("missing.txt"), Name("missing.txt")));
}

TEST_F(HostFiles, RenameReplacesTheTarget) {
    Write("from.txt", "new");
    Write("to.txt", "old");
    std::string why;
    ASSERT_TRUE(RenameFile(Name("from.txt"), Name("to.txt"), why)) << why;
    EXPECT_EQ(Read("to.txt"), "new");
    EXPECT_FALSE(NameTaken(Name("from.txt")));
    // The first rename used up the source, so this one must fail, give a reason and leave the
    // target's content alone.
    EXPECT_FALSE(RenameFile(Name("from.txt"), Name("to.txt"), why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Read("to.txt"), "new");
}

TEST_F(HostFiles, RemoveIsDoneWhenNothingIsLeft) {
    Write("f.txt", "f");
    std::string why;
    EXPECT_TRUE(RemoveName(Name("f.txt"), why)) << why;
    EXPECT_FALSE(NameTaken(Name("f.txt")));
    EXPECT_TRUE(RemoveName(Name("f.txt"), why));  // nothing there
    fs::create_directory(PathOf(Name("full")));
    // The file inside is what makes the removal fail: a folder with content is refused, not
    // emptied first.
    std::ofstream(PathOf(NameInFolder(Name("full"), "kept.txt"))) << "kept";
    EXPECT_FALSE(RemoveName(Name("full"), why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(IsRegularFile(NameInFolder(Name("full"), "kept.txt")));
}

TEST_F(HostFiles, MakeFoldersMakesEveryMissingOne) {
    const std::string deep = NameInFolder(NameInFolder(Name("a"), "b"), "c");
    EXPECT_TRUE(MakeFolders(deep));
    EXPECT_TRUE(fs::is_directory(PathOf(deep)));
    // A folder that is already there counts as success, also when the name ends in a separator.
    EXPECT_TRUE(MakeFolders(deep));
    EXPECT_TRUE(MakeFolders(deep + "/"));
    Write("file", "f");
    // A regular file stands where a folder would have to be, so nothing can be made below it.
    EXPECT_FALSE(MakeFolders(NameInFolder(Name("file"), "sub")));
}

TEST_F(HostFiles, ReadsEveryByteOrSaysWhyNot) {
    // The length is given because the text holds a NUL at index 10, where a plain C string would
    // end. The literal is split before "end" because the e would otherwise be read as part of the
    // hex escape.
    const std::string bytes("ci 0 0 1\r\n\0\xFF\x81\x40" "end", 17);
    Write("f.txt", bytes);
    fs::create_directory(PathOf(Name("folder")));
    // Starts as a reason that neither failure below expects, so Missing and Folder can only come
    // from the calls.
    ReadFailure why = ReadFailure::Unreadable;
    EXPECT_EQ(ReadFileBytes(Name("f.txt"), why), bytes);
    Write("empty.txt", "");
    // An empty file is an empty string, while nullopt is kept for failures.
    EXPECT_EQ(ReadFileBytes(Name("empty.txt"), why), "");
    EXPECT_EQ(ReadFileBytes(Name("missing.txt"), why), std::nullopt);
    EXPECT_EQ(why, ReadFailure::Missing);
    EXPECT_EQ(ReadFileBytes(Name("folder"), why), std::nullopt);
    EXPECT_EQ(why, ReadFailure::Folder);
}

}  // namespace
