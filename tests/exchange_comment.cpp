// S_Comment: a comment never reads back as a record, whatever its text.
#include <gtest/gtest.h>

#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"
#include "tests/support/exchange_file.h"

namespace {

struct CommentCase {
    const char* name;
    std::u16string text;
    std::string line;  // as written, UTF-8
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }

std::string Written(const std::u16string& text) {
    TJGdata d;
    d.S_Init();
    d.S_Comment(text);
    EXPECT_EQ(d.t_MemN, 1);
    return varulo::platform::Utf16ToUtf8(d.t_Mem[0]);
}

class Comment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(Comment, IsWrittenSo) { EXPECT_EQ(Written(GetParam().text), GetParam().line); }

// Read back, the comment leaves the object as a fresh one: no entity, no
// drawing name, no setting.
TEST_P(Comment, ReadsBackAsNothing) {
    const std::string line = Written(GetParam().text);
    const auto d = exchange_file::Read(line + "\n");
    const TJGdata fresh;
    EXPECT_EQ(d->EntN, 0);
    EXPECT_EQ(d->EntLineN, 0);
    EXPECT_EQ(d->ZumenFile, fresh.ZumenFile);
    EXPECT_EQ(d->CurLGrp, fresh.CurLGrp);
    EXPECT_EQ(d->w_Attr, 0);
}

// clang-format off
const CommentCase kCases[] = {
    // Texts that read back as nothing as they stand are written so.
    {"Empty", u"", "h#"},
    {"OneWord", u" note", "h# note"},
    {"ThreeFields", u"a b c", "h#a b c"},
    {"FiveFields", u" made by my command", "h# made by my command"},
    {"EqualsSignEndsTheFields", u"a = b c d", "h#a = b c d"},
    {"FileLaterOn", u" see file=x.txt", "h# see file=x.txt"},
    // Four fields would be a line from (0, 0) to (0, 0), or further.
    {"FourWords", u" made by me", "h# \" made by me"},
    {"FourNumbers", u" 1 2 3", "h# \" 1 2 3"},
    {"BlankAtTheEndOpensAField", u"a b c ", "h# \"a b c "},
    {"Tabs", u"\tx\ty\tz", "h# \"\tx\ty\tz"},
    {"LineBreaksBecomeBlanks", u"x\ny\r\nz\rw", "h# \"x y  z w"},
    // "file=" in the first field would set the drawing's name.
    {"FileInTheFirstField", u"file=x.txt", "h# \"file=x.txt"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, Comment, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
