// The reader takes the exchange file in pieces of about a megabyte: a file
// of several pieces loses no record at their borders, and a NUL still ends
// the text, whatever follows in later pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"
#include "tests/support/fresh_folder.h"

namespace {

constexpr int kCircles = 150000;  // about 2 MB

std::filesystem::path WriteFile(const test_support::FreshFolder& folder, const std::string& bytes) {
    const auto path = folder / "JWC_TEMP.TXT";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Circles(const char* lineBreak) {
    std::string text;
    for (int i = 0; i < kCircles; ++i) text += "ci " + std::to_string(i) + " 0 1" + lineBreak;
    return text;
}

TEST(Pieces, EveryRecordAcrossTheBorders) {
    const test_support::FreshFolder folder("varulo-pieces");
    for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
        const auto path = WriteFile(folder, Circles(lineBreak));
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(path.u16string()));
        ASSERT_EQ(d.EntCircN, kCircles);
        for (int i = 0; i < kCircles; ++i) ASSERT_EQ(d.EntCirc[i].cx, i) << "record " << i;
    }
}

TEST(Pieces, NulEndsTheText) {
    std::string text = Circles("\r\n");
    text.insert(text.find("ci 100000 "), 1, '\0');
    const test_support::FreshFolder folder("varulo-pieces");
    const auto path = WriteFile(folder, "\xEF\xBB\xBF" + text);
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(path.u16string()));
    EXPECT_TRUE(d.MojiCode);
    EXPECT_EQ(d.EntCircN, 100000);
}

// Lines of ASCII are read from their bytes, the others from their text: a
// drawing with every kind of record, Japanese names and texts among them,
// read in UTF-8 gives what the same drawing in UTF-16, read as text
// throughout, gives.
TEST(Pieces, AsciiLinesReadAsTheirText) {
    std::ifstream in(VARULO_FIXTURES "/reader/every_kind.txt", std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(utf8.starts_with("\xEF\xBB\xBF"));
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : varulo::platform::Utf8ToUtf16(utf8.substr(3))) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    const test_support::FreshFolder folder("varulo-pieces");
    TJGdata a, b;
    ASSERT_TRUE(a.OpenTempFile(WriteFile(folder, utf8).u16string()));
    ASSERT_TRUE(b.OpenTempFile(WriteFile(folder, utf16).u16string()));
    EXPECT_EQ(a.EntN, b.EntN);
    EXPECT_EQ(a.ZumenFile, b.ZumenFile);
    EXPECT_EQ(a.LGrpName, b.LGrpName);
    EXPECT_EQ(a.LayName, b.LayName);
    EXPECT_EQ(a.CurFont, b.CurFont);
    for (TJGdata* d : {&a, &b}) {
        d->MojiCode = true;
        d->S_Init();
        d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    EXPECT_GT(a.t_MemN, 20);
    EXPECT_EQ(a.TempFileBytes(), b.TempFileBytes());
}

}  // namespace
