// The attribute commands: what each writes, when its memory suppresses it,
// the first-record flags, and the number mappings of mode 1.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"

namespace {

// Only the first t_MemN entries of t_Mem count as written, so the loop goes by that count. The
// text is turned into UTF-8 so that it compares with plain string literals, Japanese font names
// included.
std::vector<std::string> Lines(const TJGdata& d) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.t_MemN; ++i) lines.push_back(varulo::platform::Utf16ToUtf8(d.t_Mem[i]));
    return lines;
}

// One row of the table: the calls run on a fresh object, and lines is the whole of what they may
// write. The comparison takes the complete list, so a surplus line fails as surely as a missing
// one, and an empty list says that nothing may be written.
struct SequenceCase {
    const char* name;
    std::function<void(TJGdata&)> calls;  // after S_Init
    std::vector<std::string> lines;
};

// googletest finds this by argument-dependent lookup. Without it a failure would show the row as
// raw bytes, because a std::function cannot be printed.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

// S_Init comes first because it sets the first-record flags. A row that needs a current value or
// WidF sets it inside its calls, after S_Init.
TEST_P(Sequence, WritesEachChangeOnce) {
    TJGdata d;
    d.S_Init();
    GetParam().calls(d);
    EXPECT_EQ(Lines(d), GetParam().lines);
}

// clang-format off
const SequenceCase kCases[] = {
    {"FirstColourAlwaysWritten", [](TJGdata& d) { d.S_Col(1, 0); d.S_Col(1, 0); }, {"lc1"}},
    {"ColourChanges", [](TJGdata& d) { d.S_Col(1, 0); d.S_Col(5, 0); d.S_Col(5, 0); d.S_Col(1, 0); },
     {"lc1", "lc5", "lc1"}},
    {"GroupInHexThenLayerAlways", [](TJGdata& d) { d.w_Lay = 3; d.w_FlgLay = false; d.S_LGrp(10); d.S_Lay(3); },
     {"lgA", "ly3"}},
    {"LayerAfterSameGroupSuppressed", [](TJGdata& d) { d.S_LGrp(1); d.S_Lay(15); d.S_LGrp(1); d.S_Lay(15); },
     {"lg1", "lyF"}},
    {"NewGroupRepeatsLayer", [](TJGdata& d) { d.S_LGrp(1); d.S_Lay(2); d.S_LGrp(2); d.S_Lay(2); },
     {"lg1", "ly2", "lg2", "ly2"}},
    {"NegativeGroupIsTwosComplement", [](TJGdata& d) { d.S_LGrp(-1); d.S_Lay(0); }, {"lgFFFFFFFF", "ly0"}},
    {"ColourMapped", [](TJGdata& d) { d.S_Col(12, 1); }, {"lc103"}},
    {"ColourZeroMappedIsCurrent", [](TJGdata& d) { d.CurCol = 6; d.S_Col(0, 1); }, {"lc6"}},
    {"ColourUnmappedInOtherModes", [](TJGdata& d) { d.S_Col(12, 2); }, {"lc12"}},
    {"LineTypeMapped", [](TJGdata& d) { d.S_Ltp(10, 1); d.S_Ltp(19, 1); d.S_Ltp(9, 1); }, {"lt11", "lt31", "lt9"}},
    {"LineType", [](TJGdata& d) { d.S_Ltp(1, 0); d.S_Ltp(1, 0); d.S_Ltp(2, 0); }, {"lt1", "lt2"}},
    {"WidthWithoutWidthRecord", [](TJGdata& d) { d.S_Wid(5); d.S_Wid(-1); }, {}},
    {"WidthOutOfRange", [](TJGdata& d) { d.WidF = true; d.S_Wid(40000); d.S_Wid(-5); d.S_Wid(30000); },
     {"lw0", "lw30000"}},
    {"WidthMinusOneIsCurrent", [](TJGdata& d) { d.WidF = true; d.CurWid = 7; d.S_Wid(-1); }, {"lw7"}},
    {"FillColour", [](TJGdata& d) { d.S_SCol(255); d.S_SCol(255); d.S_Col(10, 0); d.S_Col(2, 0); d.S_SCol(255); },
     {"lc10 255", "lc2", "lc10 255"}},
    {"FillColourChanges", [](TJGdata& d) { d.S_SCol(255); d.S_SCol(0); }, {"lc10 255", "lc10 0"}},
    {"FillColourAfterColourTen", [](TJGdata& d) { d.S_Col(10, 0); d.S_SCol(0); d.S_SCol(5); },
     {"lc10", "lc10 5"}},
    {"FillColourOutOfRange", [](TJGdata& d) { d.S_SCol(16777216); d.S_SCol(-1); d.S_SCol(16777215); },
     {"lc10 0", "lc10 16777215"}},
    {"FillColourRGB", [](TJGdata& d) { d.S_SColRGB(255, 0, 0); d.S_SCol(255); d.S_SColRGB(1, 2, 3); },
     {"lc10 255", "lc10 197121"}},
    {"FillColourRGBComponentsOutOfRange", [](TJGdata& d) { d.S_SColRGB(300, -1, 256); }, {"lc10 0"}},
    {"FreeTextKind", [](TJGdata& d) { d.S_Mjs(0, 2.5, 2.5, 0, 3, 0); d.S_Mjs(0, 2.5, 2.5, 0, 3, 0); d.S_Mjs(3, 0, 0, 0, 0, 0); },
     {"cn0 2.5 2.5 0 3", "cn3"}},
    {"FreeTextKindEachValueCounts", [](TJGdata& d) {
         // Each call after the first turns one more value into 9 and repeats the others as
         // remembered. A comparison that left one of the four out would lose that call's line.
         d.S_Mjs(0, 1, 2, 3, 4, 0); d.S_Mjs(0, 9, 2, 3, 4, 0); d.S_Mjs(0, 9, 9, 3, 4, 0);
         d.S_Mjs(0, 9, 9, 9, 4, 0); d.S_Mjs(0, 9, 9, 9, 9, 0); },
     {"cn0 1 2 3 4", "cn0 9 2 3 4", "cn0 9 9 3 4", "cn0 9 9 9 4", "cn0 9 9 9 9"}},
    {"StandardKindIgnoresSizes", [](TJGdata& d) { d.S_Mjs(3, 1, 1, 1, 1, 0); d.S_Mjs(3, 5, 5, 5, 5, 0); }, {"cn3"}},
    {"KindOutOfRangeIsCurrent", [](TJGdata& d) { d.CurMjs = 4; d.S_Mjs(11, 1, 1, 1, 1, 0); }, {"cn4"}},
    {"KindOutOfRangeTakesCurrentFreeSize", [](TJGdata& d) {
         // Kind -1 is out of range, so CurMjs decides; as that is 0, the free kind, the size and
         // colour come from the Cur fields as well and the ones passed are dropped.
         d.CurMjs = 0; d.CurMjsW = 4; d.CurMjsH = 5; d.CurMjsD = 0.5; d.CurMjsC = 7;
         d.S_Mjs(-1, 1, 1, 1, 1, 0); },
     {"cn0 4 5 0.5 7"}},
    {"FreeKindColourMapped", [](TJGdata& d) { d.S_Mjs(0, 1, 1, 0, 10, 1); }, {"cn0 1 1 0 101"}},
    {"BasePoint", [](TJGdata& d) { d.S_Mbs(4); d.S_Mbs(4); d.S_Mbs(9); d.S_Mbs(-1); }, {"cc4", "cc0"}},
    {"Font", [](TJGdata& d) { d.S_Font(u"MS Gothic"); d.S_Font(u"MS Gothic"); }, {"cn\"$MS Gothic"}},
    {"FontDefaultsToCurrent", [](TJGdata& d) { d.CurFont = u"ＭＳ 明朝"; d.S_Font(u"<>"); d.S_Font(u""); },
     {"cn\"$ＭＳ 明朝"}},
    {"FirstFontEvenIfRemembered", [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); }, {"cn\"$<ＭＳ ゴシック>"}},
    {"PointColour", [](TJGdata& d) { d.S_PCol(1, 0); d.S_PCol(1, 0); d.S_PCol(11, 1); }, {"pn1", "pn102"}},
    {"AttributeBits24", [](TJGdata& d) { d.S_Attr(24); }, {"z5"}},
    {"AttributeBits9", [](TJGdata& d) { d.S_Attr(9); }, {"z1", "z4"}},
    {"AttributeBitsAll", [](TJGdata& d) { d.S_Attr(31 | 64); }, {"z1", "z2", "z3", "z5"}},
    {"AttributeBitsWithoutMemory", [](TJGdata& d) { d.S_Attr(2); d.S_Attr(2); }, {"z2", "z2"}},
    {"AttributeBooleans", [](TJGdata& d) { d.S_Attr(true, false, true, true, false); }, {"z1", "z3", "z4"}},
    {"AttributeBooleansFourAndFive", [](TJGdata& d) { d.S_Attr(false, false, false, true, true); }, {"z5"}},
    {"AttributeIntegers", [](TJGdata& d) { d.S_Attr(0, -2, 0, 7, 0); }, {"z2", "z4"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Attribute, Sequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Memory, CommandsRememberWhatTheyWrote) {
    TJGdata d;
    // Without this S_Wid would write nothing, and both w_Wid and its flag would stay as S_Init
    // left them.
    d.WidF = true;
    d.S_Init();
    d.S_LGrp(3);
    d.S_Lay(4);
    d.S_Col(5, 0);
    d.S_Ltp(6, 0);
    d.S_Wid(7);
    d.S_Mjs(0, 1.5, 2.5, 0.5, 8, 0);
    d.S_Mbs(2);
    d.S_Font(u"F");
    d.S_PCol(9, 0);
    EXPECT_EQ(d.w_LGrp, 3);
    EXPECT_EQ(d.w_Lay, 4);
    EXPECT_EQ(d.w_Col, 5);
    EXPECT_EQ(d.w_Ltp, 6);
    EXPECT_EQ(d.w_Wid, 7);
    EXPECT_EQ(d.w_Mjs, 0);
    EXPECT_EQ(d.w_MjsW, 1.5);
    EXPECT_EQ(d.w_MjsH, 2.5);
    EXPECT_EQ(d.w_MjsD, 0.5);
    EXPECT_EQ(d.w_MjsC, 8);
    EXPECT_EQ(d.w_Mbs, 2);
    EXPECT_EQ(d.w_Font, u"F");
    EXPECT_EQ(d.w_PtCol, 9);
    // S_Init raises these flags so that the first record goes out even if its value equals the
    // remembered one. Each command lowers its own once it has written; a flag left up would write
    // the same value twice.
    EXPECT_FALSE(d.w_FlgLGrp || d.w_FlgLay || d.w_FlgCol || d.w_FlgLtp || d.w_FlgWid ||
                 d.w_FlgMjs || d.w_FlgMbs || d.w_FlgFont || d.w_FlgPCol);
    // Colour clears the fill colour's flag too.
    EXPECT_FALSE(d.w_FlgSCol);
}

TEST(Memory, StandardKindKeepsTheFreeSize) {
    TJGdata d;
    d.S_Init();
    d.S_Mjs(0, 4, 5, 0.5, 7, 0);
    d.S_Mjs(3, 1, 1, 1, 1, 0);
    // Kind 3 replaces the remembered kind, but the ones passed with it are not stored: the size is
    // still 4 and the colour 7 from the free kind.
    EXPECT_EQ(d.w_Mjs, 3);
    EXPECT_EQ(d.w_MjsW, 4);
    EXPECT_EQ(d.w_MjsC, 7);
    // Back to the same free size: the kind changed, so it is written.
    d.S_Mjs(0, 4, 5, 0.5, 7, 0);
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"cn0 4 5 0.5 7", "cn3", "cn0 4 5 0.5 7"}));
}

// The single line "lc10 255" selects colour 10 and sets the fill colour, so both values are
// remembered and both flags go down. A following S_Col(10, 0) therefore has nothing to write.
TEST(Memory, FillColourSelectsColourTen) {
    TJGdata d;
    d.S_Init();
    d.S_SCol(255);
    EXPECT_EQ(d.w_Col, 10);
    EXPECT_EQ(d.w_SlCol, 255);
    EXPECT_FALSE(d.w_FlgCol);
    EXPECT_FALSE(d.w_FlgSCol);
}

TEST(Memory, WidthWithoutRecordChangesNothing) {
    TJGdata d;
    d.S_Init();
    // WidF is not set here, so the call ends before it touches the memory. The flag has to stay
    // up, or the first width after WidF is set could be taken as already written.
    d.S_Wid(5);
    EXPECT_EQ(d.w_Wid, 0);
    EXPECT_TRUE(d.w_FlgWid);
}

// A free size that is not a finite number writes nothing and leaves the
// memory as it was, so that the next good value is still written.
TEST(Memory, NonFiniteFreeSizeWritesAndRemembersNothing) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        // One of the three sizes is bad at a time, the others staying at 2, 2 and 0, so a check
        // missing for a single field shows up.
        for (int field = 0; field < 3; ++field) {
            TJGdata d;
            d.S_Init();
            double size[3] = {2, 2, 0};
            size[field] = v;
            d.S_Mjs(0, size[0], size[1], size[2], 1, 0);
            EXPECT_EQ(d.t_MemN, 0) << "value " << v << " in field " << field;
            // These are the values S_Init left: flag up, kind 1 and the size 2, 2, 0.
            EXPECT_TRUE(d.w_FlgMjs);
            EXPECT_EQ(d.w_Mjs, 1);
            EXPECT_EQ(d.w_MjsW, 2.0);
            EXPECT_EQ(d.w_MjsH, 2.0);
            EXPECT_EQ(d.w_MjsD, 0.0);
            // The size equals the remembered one, so the line depends on the flag and the kind
            // having been left alone by the rejected call.
            d.S_Mjs(0, 2, 2, 0, 1, 0);
            EXPECT_EQ(Lines(d), std::vector<std::string>{"cn0 2 2 0 1"});
        }
    }
}

// ---- mappings ---------------------------------------------------------------------

TEST(Mapping, Colour) {
    TJGdata d;
    d.CurCol = 6;
    // Zero and below give CurCol, 1 to 9 stay, and from 10 on 91 is added: 10 becomes 101 and 25
    // becomes 116. The last row expects the sum to wrap: the largest int32_t plus 91 is the
    // smallest plus 90. Signed overflow is undefined in C++, so the addition must be one that
    // wraps.
    const struct {
        int32_t in, out;
    } cases[] = {{-5, 6}, {0, 6}, {1, 1}, {9, 9}, {10, 101}, {11, 102}, {25, 116},
                 {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() + 90}};
    for (const auto& c : cases) EXPECT_EQ(d.MapCol(c.in), c.out) << c.in;
}

TEST(Mapping, LineType) {
    TJGdata d;
    d.CurLtp = 3;
    // Zero and below give CurLtp and 1 to 9 stay. From 10 to 18 one is added, and from 19 on
    // twelve, so the results jump from 19 to 31.
    const struct {
        int32_t in, out;
    } cases[] = {{-1, 3}, {0, 3}, {1, 1}, {9, 9}, {10, 11}, {18, 19}, {19, 31}, {20, 32}};
    for (const auto& c : cases) EXPECT_EQ(d.MapLtp(c.in), c.out) << c.in;
}

// The table stands in exchange/mappings.cpp; checked here against values
// that other parts of the system show, and for its extent.
TEST(Mapping, ColourToRGB) {
    TJGdata d;
    // Values have red in the lowest byte, the reverse of the #rrggbb notation in the remarks:
    // 0xC0C000 is blue C0, green C0, red 00, which is #00c0c0.
    const struct {
        int32_t col, rgb;
        const char* where;
    } known[] = {
        {1, 0xC0C000, "points in the host's pictures, #00c0c0"},
        {5, 0xC000C0, "the demo selection in the host's pictures, #c000c0"},
        {9, 0xFF80FF, "the auxiliary colour of the offsets in the demo picture"},
        {2, 0, "black"},
        {102, 0x0000FF, "red: red + green * 256 + blue * 65536"},
        {104, 0xFF0000, "blue"},
    };
    for (const auto& k : known) EXPECT_EQ(d.ColToRGB(k.col), k.rgb) << k.col << ", " << k.where;
    // Colours 1..9 and 101..116 have values, black ones among them; no other
    // number has one.
    int blacks = 0;
    // The range takes in both blocks of colours and the numbers on either side of them. Zero means
    // black as well as no colour, so a colour that reads 0 is counted instead of failing at once.
    for (int32_t col = -2; col <= 120; ++col) {
        const bool colour = (col >= 1 && col <= 9) || (col >= 101 && col <= 116);
        const int32_t rgb = d.ColToRGB(col);
        if (!colour) {
            EXPECT_EQ(rgb, 0) << col;
        }
        if (colour && rgb == 0) ++blacks;
        EXPECT_GE(rgb, 0) << col;
        EXPECT_LE(rgb, 0xFFFFFF) << col;
    }
    // A colour lost from the table would read as 0 and raise this count to 4.
    EXPECT_EQ(blacks, 3);  // 2, 101 and 108
    // Numbers far from both blocks, where a table index without a range check would read outside
    // the table.
    for (int32_t other : {1000, -1000, std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(d.ColToRGB(other), 0) << other;
}

}  // namespace
