// The reader takes the exchange file in pieces of about a megabyte: a file
// of several pieces loses no record at their borders, and a NUL still ends
// the text, whatever follows in later pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/JwwGaibu.h"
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

}  // namespace
