// A text file's text in pieces of whole lines: the pieces, one after the
// other, are the text that the whole file decodes to, in every encoding and
// with broken sequences next to the line feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/system.h"
#include "tests/support/fresh_folder.h"

namespace {

using varulo::platform::TextEncoding;

std::string Utf16Bytes(const std::u16string& text, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += big ? high : low;
        out += big ? low : high;
    }
    return out;
}

// A random text of short lines: ASCII, Japanese, a pair and a lone
// surrogate, CR LF, lone CR and LF.
std::u16string RandomText(std::mt19937_64& rng) {
    const std::u16string units = u"ab 0.\t円あｶ\r\n\n";
    std::u16string text;
    for (size_t i = rng() % 200; i > 0; --i) {
        switch (rng() % 20) {
            case 0: text += u"\U0001F600"; break;
            case 1: text += u'\xD800'; break;
            default: text += units[rng() % units.size()];
        }
    }
    return text;
}

// The file's bytes in one encoding, with bytes that no encoding expects
// dropped in now and then (a lead byte before a line feed, a stray byte).
std::string RandomFile(std::mt19937_64& rng, int kind) {
    const std::u16string text = RandomText(rng);
    if (kind == 2 || kind == 3) {
        std::string bytes = Utf16Bytes(text, kind == 3);
        if (rng() % 4 == 0) bytes += '\x41';  // an odd byte at the end
        return bytes;
    }
    std::string bytes = kind == 0 ? "\xEF\xBB\xBF" + varulo::platform::Utf16ToUtf8(text)
                                  : varulo::platform::Utf16ToAnsi(text);
    for (int k = 0; k < 3 && !bytes.empty(); ++k) {
        const char stray[] = {'\xE3', '\x82', '\x81', '\xFF', '\x80'};
        bytes.insert(bytes.begin() + static_cast<long>(rng() % bytes.size()), stray[rng() % 5]);
    }
    return bytes;
}

// A piece's text; in the form AsciiBytes, its bytes widened, each of them
// ASCII.
std::u16string TextOf(const varulo::platform::TextPiece& piece) {
    if (piece.ascii.empty()) return std::u16string(piece.text);
    EXPECT_TRUE(piece.text.empty());
    std::u16string text;
    for (char c : piece.ascii) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        text.push_back(static_cast<char16_t>(c));
    }
    return text;
}

TEST(TextPieces, PiecesMakeTheWholeText) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 4000; ++i) {
        const int kind = i % 4;
        const std::string bytes = RandomFile(rng, kind);
        const varulo::platform::LoadedText whole = varulo::platform::DecodeTextFile(bytes, varulo::platform::AnsiToUtf16);
        const auto form = i % 8 < 4 ? varulo::platform::PieceForm::Text : varulo::platform::PieceForm::AsciiBytes;
        for (size_t size : {1, 2, 3, 7, 64, 1 << 20}) {
            std::vector<std::u16string> pieces;
            double reached = 0;
            const auto encoding = varulo::platform::DecodeTextFileInPieces(
                bytes, varulo::platform::AnsiToUtf16,
                [&](const varulo::platform::TextPiece& piece) {
                    pieces.push_back(TextOf(piece));
                    EXPECT_GE(piece.from, reached);
                    EXPECT_GT(piece.to, piece.from);
                    reached = piece.to;
                    return true;
                },
                size, form);
            EXPECT_EQ(encoding, whole.encoding);
            if (!pieces.empty()) {
                EXPECT_EQ(reached, 1.0);
            }
            std::u16string joined;
            for (size_t k = 0; k < pieces.size(); ++k) {
                joined += pieces[k];
                if (k + 1 < pieces.size()) {
                    ASSERT_FALSE(pieces[k].empty());
                    ASSERT_EQ(pieces[k].back(), u'\n') << "piece " << k << " of file " << i;
                }
            }
            ASSERT_EQ(joined, whole.text) << "file " << i << " (kind " << kind << "), pieces of "
                                          << size;
        }
    }
}

// The ASCII lines come as they are, and a line with any other byte decoded
// whole; UTF-16 is always decoded.
TEST(TextPieces, AsciiLinesComeAsBytes) {
    struct Piece {
        std::string ascii;
        std::u16string text;
        bool operator==(const Piece&) const = default;
    };
    const auto pieces = [](const std::string& bytes) {
        std::vector<Piece> got;
        varulo::platform::DecodeTextFileInPieces(
            bytes, varulo::platform::AnsiToUtf16,
            [&](const varulo::platform::TextPiece& p) {
                got.push_back({std::string(p.ascii), std::u16string(p.text)});
                return true;
            },
            varulo::platform::kPieceSize, varulo::platform::PieceForm::AsciiBytes);
        return got;
    };
    const std::vector<Piece> utf8 = {{"ci 0 0 1\r\nlc2\n", u""},
                                     {"", u"ch 0 0 1 0 \"円\r\n"},
                                     {"ci 0 0 2", u""}};
    EXPECT_EQ(pieces("\xEF\xBB\xBF" "ci 0 0 1\r\nlc2\nch 0 0 1 0 \"\xE5\x86\x86\r\nci 0 0 2"),
              utf8);
    const std::vector<Piece> lead = {{"", u"\xFFFD\n"}, {"a\n", u""}};
    EXPECT_EQ(pieces("\x81\na\n"), lead);  // a broken lead byte before the line feed
    const std::vector<Piece> wide = {{"", u"ci\n"}};
    EXPECT_EQ(pieces(std::string("\xFF\xFE" "c\0i\0\n\0", 8)), wide);
}

TEST(TextPieces, FalseStopsTheReading) {
    int taken = 0;
    varulo::platform::DecodeTextFileInPieces("a\nb\nc\n", varulo::platform::AnsiToUtf16,
                                     [&](const varulo::platform::TextPiece&) { return ++taken < 2; }, 1);
    EXPECT_EQ(taken, 2);
}

// A read that fails after some blocks: the pieces before it, then nothing.
TEST(TextPieces, AFailedReadEndsWithNothing) {
    std::string_view file = "ci 0 0 1\nci 0 0 2\nci 0 0 3\nci 0 0 4\n";
    const varulo::platform::ReadFn read = [&](char* into, std::size_t size) -> std::ptrdiff_t {
        if (file.size() < 20) return -1;  // the disk fails in the third record
        const std::size_t n = std::min(size, file.size());
        file.copy(into, n);
        file.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
    std::u16string joined;
    const auto encoding = varulo::platform::DecodeFileInPieces(
        read, 0, varulo::platform::AnsiToUtf16,
        [&](const varulo::platform::TextPiece& piece) {
            joined += piece.text;
            EXPECT_EQ(piece.to, 0.0);  // no size known, no shares
            return true;
        },
        4);
    EXPECT_FALSE(encoding);
    EXPECT_EQ(joined, u"ci 0 0 1\nci 0 0 2\n");
}

// A file that has grown since its size was taken is read to its end.
TEST(TextPieces, AFileLongerThanItsSizeIsReadWhole) {
    std::string_view file = "ci 0 0 1\nci 0 0 2\nci 0 0 3\nci 0 0 4";
    const varulo::platform::ReadFn read = [&](char* into, std::size_t size) -> std::ptrdiff_t {
        const std::size_t n = std::min(size, file.size());
        file.copy(into, n);
        file.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    };
    std::u16string joined;
    int pieces = 0;
    const auto encoding = varulo::platform::DecodeFileInPieces(
        read, 5, varulo::platform::AnsiToUtf16,
        [&](const varulo::platform::TextPiece& piece) {
            joined += piece.text;
            ++pieces;
            return true;
        });
    EXPECT_EQ(encoding, varulo::platform::TextEncoding::Ansi);
    EXPECT_EQ(joined, u"ci 0 0 1\nci 0 0 2\nci 0 0 3\nci 0 0 4");
    EXPECT_GT(pieces, 1);
}

TEST(TextPieces, FromAFile) {
    const test_support::FreshFolder folder("varulo-textpieces");
    const auto path = folder / "pieces.txt";
    {
        std::ofstream f(path, std::ios::binary);
        f << "\xEF\xBB\xBF" << "ci 0 0 10\r\n円\r\n";
    }
    std::u16string joined;
    const auto encoding =
        varulo::platform::LoadTextFileInPieces(path.u16string(), [&](const varulo::platform::TextPiece& p) {
            joined += p.text;
            return true;
        });
    EXPECT_EQ(encoding, TextEncoding::Utf8);
    EXPECT_EQ(joined, varulo::platform::LoadTextFile(path.u16string())->text);
    std::filesystem::remove(path);
    bool called = false;
    EXPECT_FALSE(varulo::platform::LoadTextFileInPieces(path.u16string(), [&](const varulo::platform::TextPiece&) {
        return called = true;
    }));
    EXPECT_FALSE(called);
}

}  // namespace
