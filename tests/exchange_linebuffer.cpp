// The output buffer's storage: ASCII lines as the file's bytes, every other
// line kept aside, and each line read back exactly as it was appended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"

using varulo::TLineBuffer;

namespace {

// Lines of every sort, in an order that puts aside lines first, between and
// last.
const std::vector<std::u16string> kLines = {
    u"円",                       // outside ASCII
    u"ci 0 0 10",
    u"",
    u"ch 0 0 1 0 \"\tA B",     // a tab is ASCII like any other
    std::u16string(u"a\0b", 3),  // a NUL that no caller replaced
    u"x\ry",                     // so is a line break
    u"\xD800",                   // a lone surrogate
    u"0 0 10 0",
    u"ｶ",
};

TEST(LineBuffer, ReadsBackEveryLine) {
    TLineBuffer mem;
    for (const auto& line : kLines) mem.Append(line);
    ASSERT_EQ(mem.Count(), static_cast<int>(kLines.size()));
    for (size_t i = 0; i < kLines.size(); ++i)
        EXPECT_EQ(std::u16string(mem[static_cast<int>(i)]), kLines[i]) << "line " << i;
    EXPECT_TRUE(mem[-1].empty());
    EXPECT_TRUE(mem[static_cast<int>(kLines.size())].empty());
}

TEST(LineBuffer, AsciiLinesAreTheFileBytes) {
    TLineBuffer mem;
    for (const auto& line : kLines) mem.Append(line);
    EXPECT_EQ(mem.Bytes(false), "ci 0 0 10\r\n\r\nch 0 0 1 0 \"\tA B\r\n0 0 10 0\r\n");
    EXPECT_EQ(mem.Bytes(true), "\xEF\xBB\xBF" + std::string(mem.Bytes(false)));
    const struct {
        int index;
        size_t offset;
    } aside[] = {{0, 0}, {4, 31}, {5, 31}, {6, 31}, {8, 41}};
    ASSERT_EQ(mem.Aside().size(), std::size(aside));
    for (size_t k = 0; k < std::size(aside); ++k) {
        EXPECT_EQ(mem.Aside()[k].index, aside[k].index);
        EXPECT_EQ(mem.Aside()[k].offset, aside[k].offset) << "line " << aside[k].index;
        EXPECT_EQ(mem.Aside()[k].text, kLines[static_cast<size_t>(aside[k].index)]);
    }
}

TEST(LineBuffer, ClearStartsAgain) {
    TLineBuffer mem;
    mem.Append(u"円");
    mem.Append(u"ci 0 0 1");
    ASSERT_EQ(std::u16string(mem[1]), u"ci 0 0 1");
    mem.Clear();
    EXPECT_EQ(mem.Count(), 0);
    EXPECT_EQ(mem.Length(), 0);
    EXPECT_TRUE(mem.Bytes(true).empty());
    EXPECT_TRUE(mem.Aside().empty());
    mem.Append(u"lc2");
    EXPECT_EQ(std::u16string(mem[0]), u"lc2");
    EXPECT_EQ(mem.Bytes(false), "lc2\r\n");
}

// Reading a line between appends sees the lines appended since.
TEST(LineBuffer, ReadsWhileGrowing) {
    TLineBuffer mem;
    for (int i = 0; i < 3000; ++i) {
        std::u16string line(static_cast<size_t>(1 + i % 5), char16_t(u'a' + i % 26));
        if (i % 7 == 0) line[0] = u'線';
        mem.Append(line);
        ASSERT_EQ(std::u16string(mem[i]), line) << "line " << i;
    }
    EXPECT_EQ(mem.Length(), 3000);
}

// Everything a reader of the buffer sees, line by line.
void ExpectSame(const TLineBuffer& got, const TLineBuffer& want) {
    ASSERT_EQ(got.Count(), want.Count());
    EXPECT_EQ(got.Length(), want.Length());
    EXPECT_EQ(got.Bytes(true), want.Bytes(true));
    EXPECT_EQ(got.Bytes(false), want.Bytes(false));
    ASSERT_EQ(got.Aside().size(), want.Aside().size());
    for (size_t k = 0; k < got.Aside().size(); ++k) {
        EXPECT_EQ(got.Aside()[k].index, want.Aside()[k].index) << "aside " << k;
        EXPECT_EQ(got.Aside()[k].offset, want.Aside()[k].offset) << "aside " << k;
        EXPECT_EQ(got.Aside()[k].text, want.Aside()[k].text) << "aside " << k;
    }
    for (int i = 0; i < want.Count(); ++i)
        EXPECT_EQ(std::u16string(got[i]), std::u16string(want[i])) << "line " << i;
}

// A buffer rewound to a mark and written on is the buffer that never had
// the lines between: from every mark among lines of every sort, whether the
// lines past the mark were read before the rewind or not, with and without
// lines written after it.
TEST(LineBuffer, RewindTakesBackEverythingSinceTheMark) {
    const std::vector<std::u16string> after = {u"lc3", u"円", u"0 0 1 1"};
    for (size_t at = 0; at <= kLines.size(); ++at) {
        for (bool readPast : {false, true}) {
            for (bool writeOn : {false, true}) {
                SCOPED_TRACE(testing::Message() << "mark after " << at << " lines, read past "
                                                << readPast << ", written on " << writeOn);
                TLineBuffer mem, want;
                for (size_t k = 0; k < at; ++k) {
                    mem.Append(kLines[k]);
                    want.Append(kLines[k]);
                }
                const TLineBuffer::TMark mark = mem.Mark();
                for (const auto& line : kLines) mem.Append(line);
                if (readPast)
                    for (int i = 0; i < mem.Count(); ++i) (void)mem[i];
                mem.Rewind(mark);
                if (writeOn) {
                    for (const auto& line : after) {
                        mem.Append(line);
                        want.Append(line);
                    }
                }
                ExpectSame(mem, want);
            }
        }
    }
}

// The length goes back with the count across a step of a thousand.
TEST(LineBuffer, RewindRestoresTheLength) {
    TLineBuffer mem;
    for (int i = 0; i < 999; ++i) mem.Append(u"pt 0 0");
    const TLineBuffer::TMark mark = mem.Mark();
    mem.Append(u"pt 1 1");
    mem.Append(u"pt 2 2");
    ASSERT_EQ(mem.Length(), 2000);
    mem.Rewind(mark);
    EXPECT_EQ(mem.Count(), 999);
    EXPECT_EQ(mem.Length(), 1000);
    mem.Append(u"pt 3 3");
    EXPECT_EQ(mem.Length(), 1000);
    EXPECT_EQ(std::u16string(mem[999]), u"pt 3 3");
}

// The file of lines kept aside and of ASCII lines, as both encodings write
// them, against the encoders on the whole text.
TEST(LineBuffer, FileOfMixedLines) {
    for (bool utf8 : {true, false}) {
        TJGdata d;
        d.MojiCode = utf8;
        std::u16string all;
        for (const char16_t* line : {u"lc2", u"円の複線", u"ci 0 0 12", u"ch 0 0 1 0 \"ｶﾅ", u"#"}) {
            d.SendMem(line);
            all += line;
            all += u"\r\n";
        }
        const std::string expected = utf8 ? "\xEF\xBB\xBF" + varulo::platform::Utf16ToUtf8(all)
                                          : varulo::platform::Utf16ToAnsi(all);
        EXPECT_EQ(d.TempFileBytes(), expected) << (utf8 ? "UTF-8" : "ANSI");
    }
}

// The file's bytes of the first lines, for every count: each line as the
// encoder gives it alone, followed by CR LF, in both encodings.
TEST(LineBuffer, EncodesTheLinesUpToACount) {
    TLineBuffer mem;
    for (const auto& line : kLines) mem.Append(line);
    for (const TLineBuffer::TEncoder encode : {varulo::platform::AppendUtf8, varulo::platform::AppendAnsi}) {
        std::string expected;
        for (int count = 0; count <= mem.Count(); ++count) {
            std::string got;
            mem.Encode(count, encode, got);
            EXPECT_EQ(got, expected) << "count " << count;
            if (count < mem.Count()) {
                encode(kLines[static_cast<size_t>(count)], expected);
                expected += "\r\n";
            }
        }
    }
}

// Lines written out and forgotten leave the count and the length as they
// were; the lines after them are held, read and rewound as in a fresh
// buffer, under their own indices.
TEST(LineBuffer, ForgottenLinesLeaveTheCount) {
    TLineBuffer mem, fresh;
    for (int i = 0; i < 1500; ++i) mem.Append(kLines[static_cast<size_t>(i) % kLines.size()]);
    mem.Forget();
    EXPECT_EQ(mem.Count(), 1500);
    EXPECT_EQ(mem.First(), 1500);
    EXPECT_EQ(mem.Length(), 2000);
    EXPECT_EQ(mem.Size(), 0u);
    EXPECT_TRUE(mem[0].empty());
    EXPECT_TRUE(mem[1499].empty());
    EXPECT_TRUE(mem.Bytes(false).empty());
    EXPECT_TRUE(mem.Aside().empty());
    for (const auto& line : kLines) {
        mem.Append(line);
        fresh.Append(line);
    }
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(std::u16string(mem[1500 + static_cast<int>(k)]), kLines[k]) << "line " << k;
    EXPECT_EQ(mem.Bytes(false), fresh.Bytes(false));
    EXPECT_EQ(mem.Size(), fresh.Size());
    std::string held, whole;
    mem.Encode(mem.Count(), varulo::platform::AppendUtf8, held);
    fresh.Encode(fresh.Count(), varulo::platform::AppendUtf8, whole);
    EXPECT_EQ(held, whole);
    const TLineBuffer::TMark mark = mem.Mark();
    mem.Append(u"円");
    mem.Rewind(mark);
    EXPECT_EQ(mem.Count(), 1500 + static_cast<int>(kLines.size()));
    EXPECT_EQ(mem.Aside().size(), fresh.Aside().size());
}

// What the lines held take: their ASCII bytes with the line breaks, and two
// bytes for each unit of a line kept aside.
TEST(LineBuffer, SizeOfTheLinesHeld) {
    TLineBuffer mem;
    EXPECT_EQ(mem.Size(), 0u);
    mem.Append(u"ci 0 0 10");
    EXPECT_EQ(mem.Size(), 11u);
    mem.Append(u"円の");
    EXPECT_EQ(mem.Size(), 15u);
    const TLineBuffer::TMark mark = mem.Mark();
    mem.Append(u"ｶﾅ");
    mem.Rewind(mark);
    EXPECT_EQ(mem.Size(), 15u);
}

TEST(LineBuffer, HoldsNest) {
    TLineBuffer mem;
    EXPECT_FALSE(mem.Holding());
    {
        const TLineBuffer::THold outer(mem);
        {
            const TLineBuffer::THold inner(mem);
            EXPECT_TRUE(mem.Holding());
        }
        EXPECT_TRUE(mem.Holding());
    }
    EXPECT_FALSE(mem.Holding());
}

// A count below the buffer's writes only the lines up to it.
TEST(LineBuffer, FileUpToTheCount) {
    TJGdata d;
    d.SendMem(u"lc2");
    d.SendMem(u"ci 0 0 12");
    d.SendMem(u"#");
    d.t_MemN = 2;
    EXPECT_EQ(d.TempFileBytes(), "lc2\r\nci 0 0 12\r\n");
}

}  // namespace
