// Text files loaded whole and replaced whole or not at all.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "system_folder.h"

namespace {

using varulo::platform::TextEncoding;

using LoadTextFile = TempFolder;

TEST_F(LoadTextFile, MissingFileDirectoryOrEmptyNameGivesNothing) {
    std::filesystem::create_directory(Path("folder"));
    EXPECT_FALSE(varulo::platform::LoadTextFile(Name("missing.txt")));
    // POSIX lets a folder be opened for reading, so an open that succeeds does not yet mean there
    // is a file to load.
    EXPECT_FALSE(varulo::platform::LoadTextFile(Name("folder")));
    EXPECT_FALSE(varulo::platform::LoadTextFile(u""));
}

// A pipe would wait for a writer, a device never end: neither is read, and
// both are refused at once, whole or in pieces, also behind a link.
TEST_F(LoadTextFile, OnlyRegularFilesAreRead) {
    // Nobody opens the other end, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    // The link checks that the kind is taken from what the name leads to; reading this device
    // would yield zero bytes without end.
    std::filesystem::create_symlink("/dev/zero", Path("zero"));
    std::filesystem::create_directory(Path("folder"));
    Write("file.txt", "hq\r\n");
    std::filesystem::create_symlink(Path("file.txt"), Path("link.txt"));
    // For the first three the system has no error to report, so the reason is the program's own
    // text. The missing file gives the system's, compared through strerror so that its wording is
    // not fixed here.
    const std::pair<const char*, const char*> cases[] = {
        {"pipe", "通常のファイルではありません"},
        {"zero", "通常のファイルではありません"},
        {"folder", "通常のファイルではありません"},
        {"missing", std::strerror(ENOENT)},
    };
    for (const auto& [name, reason] : cases) {
        // One reason for each way of loading, so that neither call can pass on the strength of
        // what the other left.
        varulo::platform::FileError why, whyInPieces;
        EXPECT_FALSE(varulo::platform::LoadTextFile(Name(name), &why)) << name;
        // The callback always asks for more, so it cannot be what ended the reading.
        const auto pieces = varulo::platform::LoadTextFileInPieces(
            Name(name), [](const varulo::platform::TextPiece&) { return true; }, &whyInPieces);
        EXPECT_FALSE(pieces) << name;
        EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), reason) << name;
        EXPECT_EQ(varulo::platform::Utf16ToUtf8(whyInPieces), reason) << name;
    }
    // Links are not refused as such: this one leads to a regular file and loads like it.
    ASSERT_TRUE(varulo::platform::LoadTextFile(Name("link.txt")));
    EXPECT_EQ(varulo::platform::LoadTextFile(Name("link.txt"))->text, u"hq\r\n");
}

// The bytes put on disk, and the encoding and text that loading must report for them.
struct LoadCase {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
};

// Without a mark a file counts as Ansi, an empty one included. In the UTF-16LE row the mark FF FE
// is followed by 61 00 and D9 9A, low byte first, which gives U+0061 and U+9AD9; the mark itself
// is not part of the text. Rows with a NUL state their length, as the literal would otherwise end
// there, and some literals are split so that a following letter is not taken into the hex escape.
const LoadCase kLoads[] = {
    {"empty file", "", TextEncoding::Ansi, u""},
    {"code page 932", "ch \"\xFB\xFC\r\n", TextEncoding::Ansi, u"ch \"\u9AD9\r\n"},
    {"UTF-8", "\xEF\xBB\xBF" "ch \"\xE9\xAB\x99\r\n", TextEncoding::Utf8, u"ch \"\u9AD9\r\n"},
    {"UTF-16LE", std::string("\xFF\xFE" "a\0\xD9\x9A", 6), TextEncoding::Utf16LE, u"a\u9AD9"},
    {"UTF-16BE", std::string("\xFE\xFF\0a\x9A\xD9", 6), TextEncoding::Utf16BE, u"a\u9AD9"},
    {"NUL kept", std::string("hq\0ci\r\n", 7), TextEncoding::Ansi, std::u16string(u"hq\0ci\r\n", 7)},
};

TEST_F(LoadTextFile, DecodesByTheMark) {
    for (const LoadCase& c : kLoads) {
        Write("in.txt", c.bytes);
        const auto loaded = varulo::platform::LoadTextFile(Name("in.txt"));
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->encoding, c.encoding) << c.what;
        EXPECT_EQ(loaded->text, c.text) << c.what;
    }
}

TEST_F(LoadTextFile, ReadsPastTheFirstBuffer) {
    std::string bytes;
    // The counter makes each line different, so a block that is lost, doubled or out of place
    // shows up in the comparison.
    for (int i = 0; bytes.size() < 300000; ++i) bytes += "ci 0 0 " + std::to_string(i) + "\r\n";
    Write("big.txt", bytes);
    const auto loaded = varulo::platform::LoadTextFile(Name("big.txt"));
    ASSERT_TRUE(loaded);
    // The text is ASCII only, which the code page turns back into the same bytes, so comparing
    // bytes here is as strict as comparing text.
    EXPECT_EQ(varulo::platform::Utf16ToAnsi(loaded->text), bytes);
}

using SaveTextFile = TempFolder;

// Here encoding is what the caller asks for and bytes is the whole file expected on disk, mark and
// line ends included.
struct SaveCase {
    const char* what;
    std::vector<std::u16string> lines;
    TextEncoding encoding;
    std::string bytes;
};

// Every line gets CR LF, the last one too, so two empty lines make four bytes and no lines make
// none, or just the mark for UTF-8. In the code page row U+9AD9 becomes FB FC, U+00A5 becomes the
// single byte 5C, and U+00E9, which has no counterpart, becomes a question mark without failing
// the save.
const SaveCase kSaves[] = {
    {"UTF-8 with mark", {u"hq", u"ch \"\u9AD9\u00E9"}, TextEncoding::Utf8,
     "\xEF\xBB\xBFhq\r\nch \"\xE9\xAB\x99\xC3\xA9\r\n"},
    {"code page 932", {u"ch \"\u9AD9\u00A5\u00E9", u"hq"}, TextEncoding::Ansi,
     "ch \"\xFB\xFC\x5C?\r\nhq\r\n"},
    {"UTF-16 is written in the code page", {u"hq"}, TextEncoding::Utf16LE, "hq\r\n"},
    {"no lines, UTF-8", {}, TextEncoding::Utf8, "\xEF\xBB\xBF"},
    {"no lines, code page", {}, TextEncoding::Ansi, ""},
    {"empty lines", {u"", u""}, TextEncoding::Ansi, "\r\n\r\n"},
};

TEST_F(SaveTextFile, WritesGoldenBytesAndNoTemporary) {
    for (const SaveCase& c : kSaves) {
        // Longer than any of the new contents, so a file overwritten in place without being cut
        // would show its old tail.
        Write("JWC_TEMP.TXT", "a longer old content that must not survive\r\n");
        EXPECT_TRUE(varulo::platform::SaveTextFile(Name("JWC_TEMP.TXT"), c.lines, c.encoding)) << c.what;
        EXPECT_EQ(Read("JWC_TEMP.TXT"), c.bytes) << c.what;
        // The listing covers the whole folder, so a temporary left behind under whatever name
        // would appear in it.
        EXPECT_EQ(Listing(), "JWC_TEMP.TXT") << c.what;
    }
}

TEST_F(SaveTextFile, CreatesAMissingFile) {
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name("new.txt"), {u"hq"}, TextEncoding::Ansi));
    EXPECT_EQ(Read("new.txt"), "hq\r\n");
}

// Other tests here plant files, links and folders under the target's name plus .new; they only
// test something while this naming holds.
TEST(TemporaryNameFor, IsTheTargetWithNew) {
    EXPECT_EQ(varulo::platform::TemporaryNameFor(u"/a/JWC_TEMP.TXT"), u"/a/JWC_TEMP.TXT.new");
}

TEST_F(SaveTextFile, ReplacesAStaleTemporary) {
    // Longer than the new content, so reusing the file without cutting it, or appending to it,
    // would show in the result.
    Write("out.txt.new", "left by a killed run, and longer than the new content");
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name("out.txt"), {u"hq"}, TextEncoding::Ansi));
    EXPECT_EQ(Read("out.txt"), "hq\r\n");
    EXPECT_EQ(Listing(), "out.txt");
}

// A link left under the temporary's name is replaced, not written through.
TEST_F(SaveTextFile, NeverWritesThroughALinkedTemporary) {
    Write("victim.txt", "keep me");
    // Two ways to the same victim: out.txt.new is a symbolic link to it, and other.txt.new is a
    // second hard link to the very same file. Opening either for writing would cut victim.txt, so
    // the old name has to go before a new file is made.
    std::filesystem::create_symlink(Path("victim.txt"), Path("out.txt.new"));
    std::filesystem::create_hard_link(Path("victim.txt"), Path("hard.txt"));
    std::filesystem::rename(Path("hard.txt"), Path("other.txt.new"));
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name("out.txt"), {u"hq"}, TextEncoding::Ansi));
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name("other.txt"), {u"hq"}, TextEncoding::Ansi));
    EXPECT_EQ(Read("victim.txt"), "keep me");
    EXPECT_EQ(Read("out.txt"), "hq\r\n");
    EXPECT_EQ(Read("other.txt"), "hq\r\n");
    // Renaming the planted link into place would have made out.txt a link to the victim; it must
    // be a file of its own.
    EXPECT_FALSE(std::filesystem::is_symlink(Path("out.txt")));
}

TEST_F(SaveTextFile, MissingFolderFailsAndCreatesNothing) {
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name("missing/out.txt"), {u"hq"}, TextEncoding::Utf8));
    // Neither the missing folder nor a temporary has been made on the way to the failure.
    EXPECT_EQ(Listing(), "");
}

TEST_F(SaveTextFile, TargetThatIsAFolderFailsAndLeavesNoTemporary) {
    // The folder is empty, yet a file cannot be renamed over it on POSIX. The save fails at its
    // last step at the latest, and the temporary must be cleared away then as well.
    std::filesystem::create_directory(Path("out.txt"));
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name("out.txt"), {u"hq"}, TextEncoding::Utf8));
    EXPECT_TRUE(std::filesystem::is_directory(Path("out.txt")));
    EXPECT_EQ(Listing(), "out.txt");
}

TEST_F(SaveTextFile, FailureLeavesTheTargetAsItWas) {
    Write("out.txt", "old");
    std::filesystem::create_directory(Path("out.txt.new"));
    // The content matters: an empty folder could simply be removed to free the temporary's name,
    // but one with a file in it stays in the way.
    Write("out.txt.new/inside", "x");
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name("out.txt"), {u"hq"}, TextEncoding::Utf8));
    EXPECT_EQ(Read("out.txt"), "old");
}

TEST_F(SaveTextFile, UnnameableTargetFails) {
    EXPECT_FALSE(varulo::platform::SaveTextFile(u"", {u"hq"}, TextEncoding::Utf8));
    // The length 2 keeps the NUL in the name. Handed on as a C string the name would end after
    // "a", and the bytes would land in a file of that name; the empty listing below shows that
    // they did not.
    EXPECT_FALSE(varulo::platform::SaveBytesFile(Name("a") + std::u16string(u"\0b", 2), "hq\r\n"));
    EXPECT_EQ(Listing(), "");
}

// Shared settings: the link stays and its target gets the new content,
// through links of links, relative ones, and one whose target is not there
// yet. A loop of links is refused with the system's reason.
TEST_F(SaveTextFile, ThroughALinkTheTargetIsReplacedAndTheLinkStays) {
    std::filesystem::create_directory(Path("shared"));
    Write("shared/settings.dat", "old");
    std::filesystem::create_symlink(Path("shared/settings.dat"), Path("one.dat"));
    // A relative target counts from the folder that holds the link, not from the working directory
    // of the process.
    std::filesystem::create_symlink("one.dat", Path("two.dat"));  // relative
    // The folder shared exists but later.dat does not, so the save has to create the file at the
    // far end of the link.
    std::filesystem::create_symlink("shared/later.dat", Path("dangling.dat"));
    std::filesystem::create_symlink("loop.dat", Path("loop.dat"));
    // The second name takes two steps, two.dat to one.dat to shared/settings.dat. The content
    // names the link used, "via one.dat" and then "via two.dat", so the second round cannot pass
    // on what the first one wrote.
    for (const char* link : {"one.dat", "two.dat"}) {
        EXPECT_TRUE(varulo::platform::SaveTextFile(Name(link), {std::u16string(u"via ") +
                                                        varulo::platform::Utf8ToUtf16(link)},
                                           TextEncoding::Ansi))
            << link;
        EXPECT_TRUE(std::filesystem::is_symlink(Path(link))) << link;
        EXPECT_EQ(Read("shared/settings.dat"), std::string("via ") + link + "\r\n");
    }
    EXPECT_TRUE(varulo::platform::SaveTextFile(Name("dangling.dat"), {u"hq"}, TextEncoding::Ansi));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.dat")));
    EXPECT_EQ(Read("shared/later.dat"), "hq\r\n");
    varulo::platform::FileError why;
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name("loop.dat"), {u"hq"}, TextEncoding::Ansi,
                                        varulo::platform::SaveMode::WholeOnly, &why));
    EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), std::strerror(ELOOP));
    // Each link is still there, the loop too, and no temporary lies beside them.
    EXPECT_EQ(Listing(), "dangling.dat loop.dat one.dat shared two.dat");
}

// Only a plain file, or a free name, is replaced: a pipe or a device (here
// behind a link, as a hostile folder might hold) is left as it is.
TEST_F(SaveTextFile, NothingButARegularFileIsReplaced) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    // Writing to this device succeeds and discards the bytes, so without the check the save would
    // report success with nothing kept.
    std::filesystem::create_symlink("/dev/null", Path("null"));
    for (const char* name : {"pipe", "null"}) {
        varulo::platform::FileError why;
        // The mode that allows writing in place is chosen on purpose: even then the kind of the
        // target decides first.
        EXPECT_FALSE(varulo::platform::SaveBytesFile(Name(name), "hq\r\n",
                                             varulo::platform::SaveMode::InPlaceWhenRefused, &why))
            << name;
        EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), "通常のファイルではありません") << name;
    }
    // The refusal must also leave both entries what they were, with no regular file renamed over
    // them.
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("null")));
    EXPECT_EQ(Listing(), "null pipe");
}

TEST_F(SaveTextFile, FailuresSayWhy) {
    varulo::platform::FileError why;
    EXPECT_FALSE(varulo::platform::SaveTextFile(Name("missing/out.txt"), {u"hq"}, TextEncoding::Utf8,
                                        varulo::platform::SaveMode::WholeOnly, &why));
    EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), std::strerror(ENOENT));
}

TEST_F(SaveTextFile, EmptyFileCutsARegularFileOnly) {
    Write("out.txt", "some commands\r\n");
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    EXPECT_TRUE(varulo::platform::EmptyFile(Name("out.txt")));
    EXPECT_EQ(Read("out.txt"), "");
    // Opening a pipe for writing waits for a reader, and there is none here, so this has to be
    // refused without such a wait.
    EXPECT_FALSE(varulo::platform::EmptyFile(Name("pipe")));
    // Emptying does not create: the listing below holds no missing.txt.
    EXPECT_FALSE(varulo::platform::EmptyFile(Name("missing.txt")));
    EXPECT_EQ(Listing(), "out.txt pipe");
}

TEST_F(SaveTextFile, BytesAreWrittenAsGiven) {
    // FF FE looks like a UTF-16 mark and is followed by a NUL and a line end; the bytes must come
    // out unchanged, with nothing decoded, added or cut at the NUL.
    const std::string bytes("\xFF\xFE\0\r\n", 5);
    EXPECT_TRUE(varulo::platform::SaveBytesFile(Name("out.bin"), bytes));
    EXPECT_EQ(Read("out.bin"), bytes);
}

}  // namespace

namespace {

// While it lives, a write past `bytes` stops short with EFBIG, as a full
// disk would stop it; the limit and SIGXFSZ are as before afterwards.
class FileSizeLimit {
public:
    // Both settings belong to the whole process, not to one file, so an object of this class
    // should live only as long as the write it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes) {
        known_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        // By default SIGXFSZ ends the process; with the signal ignored, the write fails with EFBIG
        // instead.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved pair so that only the soft limit changes. The hard limit stays,
        // and a process without privileges may raise its soft limit back up to it.
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        set_ = known_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // A copy would restore the limit and the handler a second time, perhaps while the original is
    // still meant to be in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // The limit is lifted before the handler returns, so at no moment is the small limit in force
    // with the default action of the signal.
    ~FileSizeLimit() {
        // If the old limit could not be read, saved_ is still zero, and setting it would forbid
        // the process to write to files at all.
        if (known_) setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    // Tests assert this first: without the limit the save would succeed and the test would fail
    // for the wrong reason.
    bool Set() const { return set_; }

private:
    struct rlimit saved_ {};
    void (*handler_)(int) = SIG_DFL;
    bool known_ = false;
    bool set_ = false;
};

// A write that stops short (here the file-size limit, as a full disk would)
// fails the save: the target keeps its content and no temporary is left.
TEST_F(SaveTextFile, ShortWriteFailsAndKeepsTheTarget) {
    // Written before the limit is in force, so that it cannot interfere with the setup.
    Write("out.txt", "old");
    varulo::platform::FileError why;
    // Starts as the answer the test rejects, so only the call itself can make it pass.
    bool saved_ok = true;
    {
        // The save needs 102 bytes, 100 letters and CR LF, so it stops after 10. The checks wait
        // until the block has ended, because the limit would also hit the test's own output if
        // that goes to a file.
        const FileSizeLimit limit(10);
        ASSERT_TRUE(limit.Set());
        saved_ok = varulo::platform::SaveTextFile(Name("out.txt"), {std::u16string(100, u'x')},
                                                  TextEncoding::Ansi,
                                                  varulo::platform::SaveMode::WholeOnly, &why);
    }
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), std::strerror(EFBIG));
    EXPECT_EQ(Read("out.txt"), "old");
    EXPECT_EQ(Listing(), "out.txt");
}

// The same in the middle of a file written as its bytes come: the new file
// goes at once, the rest is dropped, and Finish tells why.
TEST_F(SaveTextFile, ShortWriteOnTheWayFailsTheNewFile) {
    Write("out.txt", "old");
    std::string listing;
    varulo::platform::FileError why;
    bool finished = true;
    {
        // The limit is 1048576 bytes. One block of 700000 fits, two make 1400000 and pass it, so
        // the failure falls within the three writes of the loop.
        const FileSizeLimit limit(1 << 20);
        ASSERT_TRUE(limit.Set());
        // Declared after the limit and so destroyed before it: whatever its destructor does still
        // happens under the limit.
        varulo::platform::NewFile file(Name("out.txt"));
        for (int i = 0; i < 3; ++i) file.Write(std::string(700000, 'x'));
        // Taken before Finish, to show that the new file is gone as soon as a write has failed and
        // not only at the end. It is compared after the block, when the limit is lifted.
        listing = Listing();
        // One more block after the failure: it must not bring the new file back or hide the first
        // error, which Finish still has to report.
        file.Write(std::string(700000, 'x'));
        finished = file.Finish(&why);
    }
    EXPECT_EQ(listing, "out.txt");
    EXPECT_FALSE(finished);
    EXPECT_EQ(varulo::platform::Utf16ToUtf8(why), std::strerror(EFBIG));
    EXPECT_EQ(Read("out.txt"), "old");
    EXPECT_EQ(Listing(), "out.txt");
}

}  // namespace
