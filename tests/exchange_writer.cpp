// The writer: command lines of the entity and polyline commands, the output
// buffer, and the file that SaveTempFile writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"
#include "tests/support/fresh_folder.h"

using varulo::TLineBuffer;

namespace {

namespace fs = std::filesystem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> Lines(const TJGdata& d) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.t_MemN; ++i) lines.push_back(varulo::platform::Utf16ToUtf8(d.t_Mem[i]));
    return lines;
}

struct CommandCase {
    const char* name;
    std::function<void(TJGdata&)> call;
    std::vector<std::string> lines;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, WritesItsLines) {
    TJGdata d;
    d.S_Init();
    GetParam().call(d);
    EXPECT_EQ(Lines(d), GetParam().lines);
    EXPECT_EQ(d.t_MemN, d.t_Mem.Count());
}

// clang-format off
const CommandCase kEntityCases[] = {
    {"LineTooShort", [](TJGdata& d) { d.S_Line(0, 0, 0, 5e-11); }, {}},
    {"LineJustLongEnough", [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); }, {"0 0 1E-10 0"}},
    {"Line", [](TJGdata& d) { d.S_Line(0, 0, 10, 0); }, {"0 0 10 0"}},
    {"LineNumberForms", [](TJGdata& d) { d.S_Line(-0.25, 1e-5, 1e20, 0.0001); },
     {"-0.25 1E-5 1E20 0.0001"}},
    {"NegativeZeroIsZero", [](TJGdata& d) { d.S_Circle(-0.0, -0.0, 1); }, {"ci 0 0 1"}},
    {"FifteenDigits", [](TJGdata& d) { d.S_Circle(1.0 / 3, 2.0 / 3, 123456.7890123456789); },
     {"ci 0.333333333333333 0.666666666666667 123456.789012346"}},
    {"Point", [](TJGdata& d) { d.S_Ten(1.5, -2); }, {"pt 1.5 -2"}},
    {"Mark", [](TJGdata& d) { d.S_Mark(1, 2, 0.5, 45, 11); }, {"pt 1 2 0.5 45 11"}},
    {"MarkSizeZeroIsOne", [](TJGdata& d) { d.S_Mark(1, 2, -1e-10, 45, -7); }, {"pt 1 2 1 45 -7"}},
    {"MarkCodeOutOfRange", [](TJGdata& d) { d.S_Mark(1, 2, 3, 0, 12); }, {"pt 1 2 3 0 -3"}},
    {"MarkCodeBelowRange", [](TJGdata& d) { d.S_Mark(1, 2, 3, 0, -8); }, {"pt 1 2 3 0 -3"}},
    {"Circle", [](TJGdata& d) { d.S_Circle(1, 2, 3); }, {"ci 1 2 3"}},
    {"CircleTooSmall", [](TJGdata& d) { d.S_Circle(1, 2, 1e-10); }, {}},
    {"CircleNegative", [](TJGdata& d) { d.S_Circle(1, 2, -5); }, {}},
    {"Arc", [](TJGdata& d) { d.S_Arc(0, 0, 105, 0, 90, 0.5, 30); }, {"ci 0 0 105 0 90 0.5 30"}},
    {"ArcFlat", [](TJGdata& d) { d.S_Arc(0, 0, 105, 0, 90, -1e-10, 30); }, {}},
    {"ArcTooSmall", [](TJGdata& d) { d.S_Arc(0, 0, 1e-11, 0, 90, 1, 0); }, {}},
    {"TextKeepsBlanks", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" A "); },
     {"ch 0 0 1 0 \" A "}},
    {"TextOfBlanks", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" \u3000\t "); }, {}},
    {"TextWithoutDirection", [](TJGdata& d) { d.S_Text(0, 0, 0, 1e-10, -1e-10, u"A"); }, {}},
    {"TextUpwards", [](TJGdata& d) { d.S_Text(1, 5, 6, 0, 1, u"A"); }, {"cv 5 6 0 1 \"A"}},
    {"TextLastCode", [](TJGdata& d) { d.S_Text(9, 0, 0, 1, 0, u"A"); }, {"c2 0 0 1 0 \"A"}},
    {"TextUnknownCode", [](TJGdata& d) { d.S_Text(12, 0, 0, 1, 0, u"A"); }, {"ch 0 0 1 0 \"A"}},
    {"TextNegativeCode", [](TJGdata& d) { d.S_Text(-1, 0, 0, 1, 0, u"A"); }, {"ch 0 0 1 0 \"A"}},
    {"TextWithQuote", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"say \"hi\""); },
     {"ch 0 0 1 0 \"say \"hi\""}},
    {"TextJapanese", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"円弧"); },
     {"ch 0 0 1 0 \"円弧"}},
    {"DimensionOwnText", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"five"); },
     {"msg", "0 0 3 4", "cs 1 1 1 0 \"five"}},
    {"DimensionLengthAsText", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); },
     {"msg", "0 0 3 4", "cs 1 1 1 0 \"5"}},
    {"DimensionLengthToTenDecimals", [](TJGdata& d) { d.S_Dim(0, 0, 1.0 / 3, 0, 0, 0, 1, 0, u" "); },
     {"msg", "0 0 0.333333333333333 0", "cs 0 0 1 0 \"0.3333333333"}},
    {"DimensionLineTooShort", [](TJGdata& d) { d.S_Dim(0, 0, 5e-11, 0, 0, 0, 1, 0, u"x"); }, {}},
    {"DimensionTextWithoutDirection", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 0, 0, u"x"); }, {}},
    {"Solid2", [](TJGdata& d) { d.S_Solid2(0, 0, 5, 5); }, {"sl 0 0 5 5"}},
    {"Solid2Coinciding", [](TJGdata& d) { d.S_Solid2(0, 0, 5e-11, 0); }, {}},
    {"Solid3", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
    {"Solid3Corners12", [](TJGdata& d) { d.S_Solid3(0, 0, 0, 0, 0, 1); }, {}},
    {"Solid3Corners23", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 1, 0); }, {}},
    {"Solid3Corners31", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 0); }, {}},
    {"Solid4", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, {"sl 0 0 1 0 1 1 0 1"}},
    {"Solid4P2IsP1", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); }, {"sl 0 0 1 1 0 1"}},
    {"Solid4P3IsP1", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
    {"Solid4P4IsP1", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); }, {"sl 0 0 1 0 1 1"}},
    {"Solid4P3IsP2", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
    {"Solid4P4IsP2", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
    {"Solid4P4IsP3", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); }, {"sl 0 0 1 0 1 1"}},
    {"Solid4TriangleStillDegenerate", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, {}},
    {"SolidC", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 5); },
     {"sc 1 2 3 0.5 10 20 30 5"}},
    {"SolidCMinusOne", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 1, 0, 0, 0, -1); }, {"sc 1 2 3 1 0 0 0 -1"}},
    {"SolidCBadCode", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 1, 0, 0, 0, 7); }, {}},
    {"SolidCFlat", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 1e-10, 0, 0, 0, 0); }, {}},
    {"SolidD", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 1, 0, 0, 0, 100); }, {"se 1 2 3 1 0 0 0 100"}},
    {"SolidDBadCode", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 1, 0, 0, 0, 5); }, {}},
    {"SolidO", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 1, 0, 0, 360, 2); }, {"so 1 2 3 1 0 0 360 2"}},
    {"SolidOInnerIsOuter", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 1, 0, 0, 360, 3); }, {}},
    {"SolidOInnerTooSmall", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 1, 0, 0, 360, 1e-10); }, {}},
    {"SolidG", [](TJGdata& d) { d.S_SolidG(1, 2, 3, 0.5, 0, 0, 360, 1); }, {"sg 1 2 3 0.5 0 0 360 1"}},
    {"SolidGFlat", [](TJGdata& d) { d.S_SolidG(1, 2, 3, 0, 0, 0, 360, 1); }, {}},
    {"Comment", [](TJGdata& d) { d.S_Comment(u" note"); }, {"h# note"}},
    {"Area", [](TJGdata& d) { d.AreaX1 = -1; d.AreaY1 = 2.5; d.AreaX2 = 30; d.AreaY2 = 40; d.S_Area(); },
     {"hn -1 2.5 30 40"}},
};

// A value that is not a finite number drops the whole command: the host
// must never read "inf" or "nan".
const CommandCase kNonFiniteCases[] = {
    {"Line", [](TJGdata& d) { d.S_Line(0, 0, kNaN, 1); }, {}},
    {"Point", [](TJGdata& d) { d.S_Ten(kInf, 0); }, {}},
    {"MarkAngle", [](TJGdata& d) { d.S_Mark(0, 0, 1, kNaN, 1); }, {}},
    {"Circle", [](TJGdata& d) { d.S_Circle(0, -kInf, 1); }, {}},
    {"CircleRadius", [](TJGdata& d) { d.S_Circle(0, 0, kInf); }, {}},
    {"ArcRadiusNaN", [](TJGdata& d) { d.S_Arc(0, 0, kNaN, 0, 90, 1, 0); }, {}},
    {"ArcTilt", [](TJGdata& d) { d.S_Arc(0, 0, 1, 0, 90, 1, kInf); }, {}},
    {"Text", [](TJGdata& d) { d.S_Text(0, kNaN, 0, 1, 0, u"A"); }, {}},
    {"DimensionText", [](TJGdata& d) { d.S_Dim(0, 0, 1, 0, 0, kNaN, 1, 0, u"A"); }, {}},
    {"DimensionLine", [](TJGdata& d) { d.S_Dim(0, 0, kInf, 0, 0, 0, 1, 0, u"A"); }, {}},
    {"DimensionLengthOverflows", [](TJGdata& d) { d.S_Dim(0, 0, 1e300, 0, 0, 0, 1, 0, u""); }, {}},
    {"Solid4", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, kNaN, 1); }, {}},
    {"SolidC", [](TJGdata& d) { d.S_SolidC(0, 0, 1, 1, 0, kInf, 0, 0); }, {}},
    {"SolidO", [](TJGdata& d) { d.S_SolidO(0, 0, 2, 1, 0, 0, kNaN, 1); }, {}},
    {"Area", [](TJGdata& d) { d.AreaX2 = kNaN; d.S_Area(); }, {}},
    {"PolylineSegment", [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0); d.S_PLineSet(1, 0, kInf, 1); d.S_PLineSet(1, 1, 0, 1); d.S_PLine(); },
     {"pl", "0 0 1 0", "1 1 0 1", "#"}},
};

// Every command is one line: a break inside a text must not start a second
// command in the host's file.
const CommandCase kLineBreakCases[] = {
    {"TextWithBreaks", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"a\r\nci 0 0 5\nb\rc"); },
     {"ch 0 0 1 0 \"a  ci 0 0 5 b c"}},
    {"TextWithNul", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, std::u16string(u"a\0b", 3)); },
     {"ch 0 0 1 0 \"a b"}},
    {"DimensionText", [](TJGdata& d) { d.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"1\n#"); },
     {"msg", "0 0 1 0", "cs 0 0 1 0 \"1 #"}},
    {"Comment", [](TJGdata& d) { d.S_Comment(u"x\r\nhq"); }, {"h#x  hq"}},
    {"Font", [](TJGdata& d) { d.S_Font(u"A\nlc5"); }, {"cn\"$A lc5"}},
    {"SendMem", [](TJGdata& d) { d.SendMem(u"\n\n"); }, {"  "}},
};

const CommandCase kPolylineCases[] = {
    {"NoSegment", [](TJGdata& d) { d.S_PLine(); }, {}},
    {"OneSegmentIsALine", [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLine(); }, {"0 0 1 0"}},
    {"ThreeSegments", [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0); d.S_PLineSet(1, 0, 1, 1); d.S_PLineSet(1, 1, 0, 1); d.S_PLine(); },
     {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#"}},
    {"DegenerateSegmentDropped", [](TJGdata& d) {
         d.S_PLineSet(0, 0, 1, 0); d.S_PLineSet(1, 0, 1, 0); d.S_PLine(); },
     {"pl", "0 0 1 0", "#"}},
    {"SentTwice", [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLine(); d.S_PLine(); },
     {"0 0 1 0", "0 0 1 0"}},
    {"AfterReset", [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLineReset(); d.S_PLine(); }, {}},
    {"StartAndEnd", [](TJGdata& d) { d.S_PLineStart(); d.S_PLineEnd(); }, {"pl", "#"}},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Entity, Command, ::testing::ValuesIn(kEntityCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NonFinite, Command, ::testing::ValuesIn(kNonFiniteCases), CaseName);
INSTANTIATE_TEST_SUITE_P(LineBreak, Command, ::testing::ValuesIn(kLineBreakCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Polyline, Command, ::testing::ValuesIn(kPolylineCases), CaseName);

// ---- buffer -----------------------------------------------------------------------

TEST(Buffer, GrowsInStepsOfAThousand) {
    TJGdata d;
    const struct {
        int lines, length;
    } steps[] = {{1, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
    int sent = 0;
    for (const auto& s : steps) {
        for (; sent < s.lines; ++sent) d.SendMem(u"z1");
        EXPECT_EQ(d.t_MemN, s.lines);
        EXPECT_EQ(d.t_Mem.Length(), s.length) << "after " << s.lines << " lines";
    }
}

TEST(Buffer, StopEmptiesAndStartsAgain) {
    TJGdata d;
    d.S_Circle(0, 0, 1);
    d.S_Circle(0, 0, 2);
    d.StopJwwGaibu();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_EQ(d.t_Mem.Length(), 0);
    d.S_Circle(0, 0, 3);
    EXPECT_EQ(Lines(d), std::vector<std::string>{"ci 0 0 3"});
}

TEST(Buffer, InitResetsTheMemoryOnly) {
    TJGdata d;
    d.w_FlgCol = d.w_FlgSCol = d.w_FlgFont = false;
    d.w_Col = 7;
    d.w_Font.assign(3, u'x');
    d.w_SlCol = 99;
    d.w_MjsW = 9;
    d.w_IPNo = 4;
    d.w_Attr = 3;
    d.w_CrvNo = 2;
    d.w_CrvFl = d.w_DimFl = true;
    d.SendMem(u"kept");
    d.S_Init();
    EXPECT_TRUE(d.w_FlgCol && d.w_FlgSCol && d.w_FlgFont);
    EXPECT_EQ(d.w_Col, 1);
    EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
    EXPECT_EQ(d.w_SlCol, 0);
    EXPECT_EQ(d.w_MjsW, 2.0);
    EXPECT_EQ(d.w_IPNo, 4);
    EXPECT_EQ(d.w_Attr, 3);
    EXPECT_EQ(d.w_CrvNo, 2);
    EXPECT_TRUE(d.w_CrvFl && d.w_DimFl);
    EXPECT_EQ(Lines(d), std::vector<std::string>{"kept"});
}

TEST(Buffer, CopyEntAttrCopiesAllSeven) {
    TJGdata d;
    TJwwEntAttr a;
    d.CopyEntAttr(a, TJwwEntAttr{1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(a.IPNo, 1);
    EXPECT_EQ(a.LGrp, 2);
    EXPECT_EQ(a.Lay, 3);
    EXPECT_EQ(a.Col, 4);
    EXPECT_EQ(a.Ltp, 5);
    EXPECT_EQ(a.Wid, 6);
    EXPECT_EQ(a.Attr, 7);
}

TEST(Buffer, PolylineBufferGrowsByOne) {
    TJGdata d;
    for (int i = 1; i <= 3; ++i) {
        d.S_PLineSet(0, 0, i, 0);
        EXPECT_EQ(d.t_PLineN, i);
        EXPECT_EQ(d.t_PLine.size(), static_cast<size_t>(i));
    }
    d.S_PLine();
    EXPECT_EQ(d.t_PLineN, 3);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_TRUE(d.t_PLine.empty());
}

// ---- the file ---------------------------------------------------------------------

class TempFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::MakeFreshFolder("varulo-exchange-writer");
        target = dir / "JWC_TEMP.TXT";
    }
    void TearDown() override { test_support::RemoveFolder(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
    fs::path dir, target;
};

TEST_F(TempFile, EmptyBufferWritesHq) {
    TJGdata d;
    EXPECT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), "hq\r\n");
    d.S_Circle(0, 0, 1);
    d.StopJwwGaibu();
    EXPECT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), "hq\r\n");
}

TEST_F(TempFile, AnsiCodePageWithoutMark) {
    TJGdata d;
    d.S_Circle(1, 2, 3);
    d.S_Text(0, 0, 0, 1, 0, u"円é");
    Write(target, std::string(5000, 'x'));
    EXPECT_TRUE(d.SaveTempFile(target.u16string()));
    // 円 is 89 7E in code page 932; é has no code there.
    EXPECT_EQ(Read(target), "ci 1 2 3\r\nch 0 0 1 0 \"\x89\x7E?\r\n");
}

TEST_F(TempFile, Utf8WithMarkWhenReadAsUtf8) {
    TJGdata d;
    d.MojiCode = true;
    d.S_Text(0, 0, 0, 1, 0, u"円é😀");
    EXPECT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), "\xEF\xBB\xBF" "ch 0 0 1 0 \"円é😀\r\n");
}

TEST_F(TempFile, BufferKeptAndWrittenAgain) {
    TJGdata d;
    d.S_Circle(1, 2, 3);
    ASSERT_TRUE(d.SaveTempFile(target.u16string()));
    const std::string first = Read(target);
    EXPECT_EQ(d.t_MemN, 1);
    ASSERT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), first);
}

// Chunked encoding must not lose or split anything, in either encoding.
TEST_F(TempFile, LongBufferIsEveryLineInOrder) {
    for (bool utf8 : {false, true}) {
        TJGdata d;
        d.MojiCode = utf8;
        std::string expected = utf8 ? "\xEF\xBB\xBF" : "";
        for (int i = 0; i < 20000; ++i) {
            d.S_Text(0, i, 0, 1, 0, u"文字");
            expected += "ch " + std::to_string(i) + " 0 1 0 \"" +
                        (utf8 ? std::string("文字") : std::string("\x95\xB6\x8E\x9A")) + "\r\n";
        }
        EXPECT_EQ(d.TempFileBytes(), expected) << (utf8 ? "UTF-8" : "ANSI");
        ASSERT_TRUE(d.SaveTempFile(target.u16string()));
        EXPECT_EQ(Read(target), expected);
    }
}

TEST_F(TempFile, FailureLeavesNoFile) {
    // The new file cannot be created where a folder of its name stands; the
    // host's own input must not stay behind to be read back as commands.
    Write(target, "ci 0 0 1\r\n");
    const fs::path blocker = fs::path(varulo::platform::TemporaryNameFor(target.u16string()));
    fs::create_directories(blocker / "inside");
    TJGdata d;
    d.S_Circle(1, 2, 3);
    EXPECT_FALSE(d.SaveTempFile(target.u16string()));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(blocker / "inside"));
}

TEST_F(TempFile, MissingFolderWritesNothing) {
    TJGdata d;
    EXPECT_FALSE(d.SaveTempFile((dir / "missing" / "JWC_TEMP.TXT").u16string()));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(TempFile, SuccessLeavesOnlyTheTarget) {
    TJGdata d;
    d.S_Circle(1, 2, 3);
    EXPECT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// ---- writing as the output grows -----------------------------------------------------

// Commands of every sort, about 3.5 MB of them: chains of lines, circles,
// texts with Japanese, a character beyond the BMP (a surrogate pair) and a
// lone surrogate, which every encoding writes as one replacement.
void Commands(TJGdata& d, int from, int to) {
    for (int i = from; i < to; ++i) {
        d.S_Line(i * 0.25, -i, i * 0.25 + 1, 1e-3 * i);
        if (i % 7 == 0) d.S_Circle(i, i, 2.5);
        if (i % 97 == 0) d.S_Text(0, i, 0, 1, 0, u"円の複線");
        if (i % 389 == 0) d.S_Text(0, i, 0, 1, 0, u"𠮷野家😀");
        if (i % 1201 == 0) d.S_Text(0, i, 0, 1, 0, u"lone \xD800 surrogate");
    }
}
constexpr int kCommands = 100000;

// The same bytes as the buffered file in both encodings, whatever falls at
// the edge of a block written out; the buffer holds a bounded part of it
// all along while t_MemN counts every line; the host's file stays as it was
// until the save, and nothing but it is left.
TEST_F(TempFile, StreamedFileIsTheBufferedOne) {
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        TJGdata buffered, streamed;
        buffered.MojiCode = streamed.MojiCode = utf8;
        Commands(buffered, 0, kCommands);
        Write(target, "ci 0 0 1\r\n");
        streamed.StreamTempFile(target.u16string());
        size_t largest = 0;
        for (int i = 0; i < kCommands; i += 1000) {
            Commands(streamed, i, i + 1000);
            largest = std::max(largest, streamed.t_Mem.Size());
        }
        EXPECT_LT(largest, size_t(2) << 20);
        EXPECT_GT(streamed.t_Mem.First(), 0);
        EXPECT_EQ(streamed.t_MemN, buffered.t_MemN);
        EXPECT_EQ(Read(target), "ci 0 0 1\r\n");
        EXPECT_TRUE(fs::exists(fs::path(varulo::platform::TemporaryNameFor(target.u16string()))));
        // The lines held are the file's last, without a mark of their own.
        const std::string held = streamed.TempFileBytes();
        const std::string bytes = buffered.TempFileBytes();
        ASSERT_GT(bytes.size(), size_t(3) << 20);
        EXPECT_FALSE(held.empty());
        EXPECT_TRUE(bytes.ends_with(held));
        ASSERT_TRUE(streamed.SaveTempFile(target.u16string()));
        EXPECT_TRUE(Read(target) == bytes);
        EXPECT_EQ(Leftovers(), std::vector<std::string>{"JWC_TEMP.TXT"});
        // The lines are in the file: the buffer starts again.
        EXPECT_EQ(streamed.t_MemN, 0);
    }
}

// An output that never fills a block is written at the end, as without
// streaming: no new file meanwhile.
TEST_F(TempFile, ShortStreamedOutputIsWrittenAtTheEnd) {
    TJGdata d;
    d.StreamTempFile(target.u16string());
    d.S_Circle(1, 2, 3);
    d.S_Text(0, 0, 0, 1, 0, u"円");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    ASSERT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), "ci 1 2 3\r\nch 0 0 1 0 \"\x89\x7E\r\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A new file that cannot be made where a folder of its name stands: the
// output is still dropped as it grows, the failure shows at the save, and
// the host's own input is removed, as without streaming, which the save
// says as a value.
TEST_F(TempFile, StreamedFailureShowsAtTheSave) {
    Write(target, "ci 0 0 1\r\n");
    const fs::path blocker = fs::path(varulo::platform::TemporaryNameFor(target.u16string()));
    fs::create_directories(blocker / "inside");
    TJGdata d;
    d.StreamTempFile(target.u16string());
    size_t largest = 0;
    for (int i = 0; i < kCommands; i += 1000) {
        Commands(d, i, i + 1000);
        largest = std::max(largest, d.t_Mem.Size());
    }
    EXPECT_LT(largest, size_t(2) << 20);
    varulo::TSaveFailure failure;
    EXPECT_FALSE(d.SaveTempFile(target.u16string(), failure));
    EXPECT_FALSE(failure.why.empty());
    EXPECT_EQ(failure.old, varulo::TOldFile::Removed);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(blocker / "inside"));
}

// A folder where the host's file should be: refused before anything is
// written, and left as it was.
TEST_F(TempFile, StreamingIntoAFolderSaysWhy) {
    fs::create_directories(target / "inside");
    TJGdata d;
    d.StreamTempFile(target.u16string());
    Commands(d, 0, kCommands);
    std::u16string failure;
    EXPECT_FALSE(d.SaveTempFile(target.u16string(), failure));
    EXPECT_EQ(failure, varulo::platform::kNotARegularFile);
    EXPECT_TRUE(fs::exists(target / "inside"));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// The lines written out belong to the name streamed to: another name is
// refused, and the new file goes.
TEST_F(TempFile, StreamedOutputIsSavedUnderItsOwnNameOnly) {
    TJGdata d;
    d.StreamTempFile(target.u16string());
    Commands(d, 0, kCommands);
    std::u16string failure;
    EXPECT_FALSE(d.SaveTempFile((dir / "OTHER.TXT").u16string(), failure));
    EXPECT_EQ(failure, TJGdata::kStreamedElsewhere);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// StopJwwGaibu drops what was written out too; what follows is the file.
TEST_F(TempFile, StopDropsTheLinesWrittenOut) {
    TJGdata d;
    d.StreamTempFile(target.u16string());
    Commands(d, 0, kCommands);
    d.StopJwwGaibu();
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    d.S_Circle(1, 2, 3);
    ASSERT_TRUE(d.SaveTempFile(target.u16string()));
    EXPECT_EQ(Read(target), "ci 1 2 3\r\n");
}

// While the buffer is held (a mark may be rewound to), nothing is written
// out; the first line after the hold is.
TEST_F(TempFile, NothingIsWrittenOutWhileHeld) {
    TJGdata d;
    d.StreamTempFile(target.u16string());
    {
        const TLineBuffer::THold hold(d.t_Mem);
        Commands(d, 0, kCommands);
        EXPECT_EQ(d.t_Mem.First(), 0);
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
    d.S_Circle(1, 2, 3);
    EXPECT_EQ(d.t_Mem.First(), d.t_MemN);
}

// The replay takes back the attribute bits of an entity that writes
// nothing; streamed, it writes what it writes buffered. A kept line (11
// bytes, no bits) and a dropped one with four lines of bits (16 bytes) in
// turn: the bits of a dropped line reach every size before the next kept
// line does, so every block is filled while bits are pending.
TEST_F(TempFile, StreamedReplayIsTheBufferedOne) {
    TJGdata buffered, streamed;
    for (TJGdata* d : {&buffered, &streamed}) {
        for (int i = 0; i < 400000; ++i) {
            TJwwEntLine& e = d->AppendEnt(1, d->EntLine, d->EntLineN);
            const bool kept = i % 2 == 0;
            e.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, kept ? 0 : 1 | 2 | 4 | 16};
            e.x2 = kept ? 1.5 : 0.0;
        }
        d->S_Init();
    }
    buffered.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    streamed.StreamTempFile(target.u16string());
    streamed.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_GT(streamed.t_Mem.First(), 0);
    ASSERT_TRUE(streamed.SaveTempFile(target.u16string()));
    EXPECT_TRUE(Read(target) == buffered.TempFileBytes());
}

}  // namespace
