// The list builders: the setters of the working attributes, the adders with
// their drop rules, and the overloads that take an attribute record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"

// Found by argument-dependent lookup: the records live in the global namespace.
static bool operator==(const TJwwEntAttr& a, const TJwwEntAttr& b) {
    // All seven values that kAt and kWorking list are compared, so a value stored in the wrong
    // field or left out makes whole-record checks fail. A field missing here would go unchecked in
    // the tests that compare records.
    return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
           a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
}

// Lets googletest print both records when they differ, in the field order of the initialisers of
// kAt and kWorking; otherwise it would show bytes.
static std::ostream& operator<<(std::ostream& os, const TJwwEntAttr& a) {
    return os << "{" << a.IPNo << "," << a.LGrp << "," << a.Lay << "," << a.Col << "," << a.Ltp
              << "," << a.Wid << "," << a.Attr << "}";
}

namespace {

// The count of the list of a kind, and the attributes of its last record.
int32_t Count(const TJGdata& d, int kind) {
    // The index is the kind number that EntNo keeps in yn, from 1 to 15; slot 0 only fills the
    // place before the first kind. The index is not checked, so callers must stay within that
    // range.
    const int32_t counts[] = {0,          d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN,
                              d.EntPntN,  d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N,
                              d.EntSld3N, d.EntSld4N, d.EntSldCN, d.EntSldEN, d.EntSldON,
                              d.EntSldGN};
    return counts[kind];
}

// The vectors grow by a thousand records at a time, so back() would give an unused one; the record
// before count is the last in use. With a count of 0 the index wraps to a huge number and at()
// throws instead of reading outside the list. The reference holds until the list grows.
template <class T>
const TJwwEntAttr& LastOf(const std::vector<T>& list, int32_t count) {
    return list.at(static_cast<size_t>(count) - 1).att;
}

// Takes the same kind numbers as Count; the default branch serves kind 15.
const TJwwEntAttr& LastAttr(const TJGdata& d, int kind) {
    switch (kind) {
    case 1: return LastOf(d.EntLine, d.EntLineN);
    case 2: return LastOf(d.EntCirc, d.EntCircN);
    case 3: return LastOf(d.EntArc, d.EntArcN);
    case 4: return LastOf(d.EntText, d.EntTextN);
    case 5: return LastOf(d.EntPnt, d.EntPntN);
    case 6: return LastOf(d.EntMark, d.EntMarkN);
    case 7: return LastOf(d.EntDim, d.EntDimN);
    case 9: return LastOf(d.EntSld2, d.EntSld2N);
    case 10: return LastOf(d.EntSld3, d.EntSld3N);
    case 11: return LastOf(d.EntSld4, d.EntSld4N);
    case 12: return LastOf(d.EntSldC, d.EntSldCN);
    case 13: return LastOf(d.EntSldE, d.EntSldEN);
    case 14: return LastOf(d.EntSldO, d.EntSldON);
    default: return LastOf(d.EntSldG, d.EntSldGN);
    }
}

// A TJGdata with working attributes that differ from every value of kAt.
void SetWorking(TJGdata& d) {
    // The seven record values have to match kWorking: 9, 1, 2, 3, 4, 5, 1 in its field order.
    // Change one and the other must follow.
    d.w_IPNo = 9;
    d.A_LGrp(1);
    d.A_Lay(2);
    d.A_Col(3, 0);
    d.A_Ltp(4, 0);
    d.w_Wid = 5;
    d.A_Attr(1);
    // The point and fill colours are kept outside the attribute record. Point colour 6 differs
    // from the line colour 3, which lets a test tell which of the two an adder used.
    d.A_PCol(6, 0);
    d.A_SCol(777);
    // A standard kind, so the colour of a text comes from Mojisyu[3] and not from the zero passed
    // here.
    d.A_Mjs(3, 0, 0, 0, 0, 0);
}

// In the order IPNo, LGrp, Lay, Col, Ltp, Wid, Attr. Colour 14 also differs from the point colour
// 6, so an adder that mixes the record with working values is noticed.
const TJwwEntAttr kAt{11, 12, 13, 14, 15, 16, 4};
const TJwwEntAttr kWorking{9, 1, 2, 3, 4, 5, 1};

// A row holds the same adder in both forms, without and with an attribute record. The rejected
// rows often use the second form to try another value against the same rule, such as a distance of
// 5e-11 after one of exactly 0.
struct AdderCase {
    const char* name;
    int kind;  // the list that a good call appends to
    std::function<void(TJGdata&)> plain;
    std::function<void(TJGdata&, const TJwwEntAttr&)> withAttr;
};

void PrintTo(const AdderCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const AdderCase kGood[] = {
    {"Line", 1, [](TJGdata& d) { d.A_Line(0, 0, 1, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Line(a, 0, 0, 1, 1); }},
    {"Circle", 2, [](TJGdata& d) { d.A_Circle(0, 0, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Circle(a, 0, 0, 1); }},
    {"Arc", 3, [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 0.5, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Arc(a, 0, 0, 1, 0, 90, 0.5, 0); }},
    {"Text", 4, [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"A"); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Text(a, 0, 0, 0, 1, 0, u"A"); }},
    {"Point", 5, [](TJGdata& d) { d.A_Ten(1, 2); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Ten(a, 1, 2); }},
    {"Mark", 6, [](TJGdata& d) { d.A_Mark(1, 2, 1, 0, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Mark(a, 1, 2, 1, 0, 1); }},
    {"Solid2", 9, [](TJGdata& d) { d.A_Solid2(0, 0, 1, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid2(a, 0, 0, 1, 1); }},
    {"Solid3", 10, [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 0, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid3(a, 0, 0, 1, 0, 0, 1); }},
    {"Solid4", 11, [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 1, 1, 0, 1); }},
    {"Solid4ReducedToTriangle", 10, [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 1, 1, 0, 0); }},
    {"SolidC", 12, [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 5); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidC(a, 0, 0, 1, 1, 0, 0, 90, 5); }},
    {"SolidD", 13, [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 90, 100); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidD(a, 0, 0, 1, 1, 0, 0, 90, 100); }},
    {"SolidO", 14, [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidO(a, 0, 0, 2, 1, 0, 0, 90, 1); }},
    {"SolidG", 15, [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 90, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidG(a, 0, 0, 2, 1, 0, 0, 90, 1); }},
};

const AdderCase kRejected[] = {
    {"LineCoinciding", 1, [](TJGdata& d) { d.A_Line(1, 1, 1, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Line(a, 1, 1, 1 + 5e-11, 1); }},
    {"CircleTooSmall", 2, [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Circle(a, 0, 0, -5); }},
    {"CircleZero", 2, [](TJGdata& d) { d.A_Circle(0, 0, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Circle(a, 0, 0, 0); }},
    {"ArcTooSmall", 3, [](TJGdata& d) { d.A_Arc(0, 0, 0, 0, 90, 1, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Arc(a, 0, 0, 1e-11, 0, 90, 1, 0); }},
    {"TextOfBlanks", 4, [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"   "); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Text(a, 0, 0, 0, 1, 0, u"\u3000\t"); }},
    {"TextWithoutDirection", 4, [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 0, u"A"); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Text(a, 0, 0, 0, 1e-10, 0, u"A"); }},
    {"DimensionLineCoinciding", 7, [](TJGdata& d) { d.A_Dim(0, 0, 0, 0, 0, 0, 1, 0, u"A"); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Dim(a, 0, 0, 0, 0, 0, 0, 1, 0, u"A"); }},
    {"DimensionTextWithoutDirection", 7, [](TJGdata& d) { d.A_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"A"); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Dim(a, 0, 0, 1, 0, 0, 0, 0, 0, u"A"); }},
    {"DimensionLengthNotANumber", 7, [](TJGdata& d) { d.A_Dim(0, 0, 1e300, 0, 0, 0, 1, 0, u""); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Dim(a, -1e300, 0, 1e300, 0, 0, 0, 1, 0, u" "); }},
    {"Solid2Coinciding", 9, [](TJGdata& d) { d.A_Solid2(0, 0, 0, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid2(a, 0, 0, 0, 0); }},
    {"Solid3Coinciding", 10, [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 0, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid3(a, 0, 0, 1, 0, 1, 0); }},
    {"Solid4P1IsP3", 11, [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 0, 0, 0, 1); }},
    {"Solid4P4IsP2", 11, [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_Solid4(a, 0, 0, 1, 0, 1, 1, 1, 0); }},
    {"SolidCBadCode", 12, [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 90, 7); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidC(a, 0, 0, 1, 1, 0, 0, 90, 1); }},
    {"SolidCFlat", 12, [](TJGdata& d) { d.A_SolidC(0, 0, 1, 0, 0, 0, 90, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidC(a, 0, 0, 1, 1e-10, 0, 0, 90, 0); }},
    {"SolidDBadCode", 13, [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 90, 5); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidD(a, 0, 0, 1, 1, 0, 0, 90, -1); }},
    {"SolidOInnerIsOuter", 14, [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 2); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidO(a, 0, 0, 2, 1, 0, 0, 90, 2 - 1e-10); }},
    {"SolidOInnerTooSmall", 14, [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 90, 0); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidO(a, 0, 0, 2, 1, 0, 0, 90, 1e-10); }},
    {"SolidGFlat", 15, [](TJGdata& d) { d.A_SolidG(0, 0, 2, 0, 0, 0, 90, 1); }, [](TJGdata& d, const TJwwEntAttr& a) { d.A_SolidG(a, 0, 0, 2, 0, 0, 0, 90, 1); }},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<AdderCase>& info) { return info.param.name; }

class GoodAdder : public ::testing::TestWithParam<AdderCase> {};

// Every row must add one entry to the order list and one record to its own list. The expected
// record starts as kWorking and differs from it in the colour alone, for points, marks and texts.
TEST_P(GoodAdder, TakesTheWorkingAttributes) {
    TJGdata d;
    SetWorking(d);
    GetParam().plain(d);
    const int kind = GetParam().kind;
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, kind);
    EXPECT_EQ(d.EntNo[0].no, 0);
    ASSERT_EQ(Count(d, kind), 1);
    TJwwEntAttr expected = kWorking;
    // Points and marks are drawn in the point colour, texts in their kind's.
    if (kind == 5 || kind == 6) expected.Col = 6;
    // Read from the object, so the test does not depend on the colour that the table of kinds
    // starts with.
    if (kind == 4) expected.Col = d.Mojisyu[3].mc;
    EXPECT_EQ(LastAttr(d, kind), expected);
}

// The plain call goes first, so the second record must get index 1 in its list. Points, marks and
// texts must now take colour 14 from the record too, in place of the point colour or the kind's.
// The working values have to survive the call, or the next plain adder would use those of kAt.
TEST_P(GoodAdder, WithAttributesTakesThemAndKeepsTheWorkingOnes) {
    TJGdata d;
    SetWorking(d);
    GetParam().plain(d);
    GetParam().withAttr(d, kAt);
    const int kind = GetParam().kind;
    ASSERT_EQ(d.EntN, 2);
    EXPECT_EQ(d.EntNo[1].yn, kind);
    EXPECT_EQ(d.EntNo[1].no, 1);
    ASSERT_EQ(Count(d, kind), 2);
    EXPECT_EQ(LastAttr(d, kind), kAt);
    TJwwEntAttr working;
    // GetWorkAttr fills only the record; the point and fill colours are not in it and are checked
    // separately below.
    d.GetWorkAttr(working);
    EXPECT_EQ(working, kWorking);
    EXPECT_EQ(d.w_PtCol, 6);
    EXPECT_EQ(d.w_SlCol, 777);
}

INSTANTIATE_TEST_SUITE_P(Builders, GoodAdder, ::testing::ValuesIn(kGood), CaseName);

class RejectedAdder : public ::testing::TestWithParam<AdderCase> {};

TEST_P(RejectedAdder, AddsNothingAnywhere) {
    TJGdata d;
    // One circle beforehand shows that a rejected call also leaves existing entries alone. Kind 2
    // is therefore left out of the loop and checked by its count of 1.
    d.A_Circle(0, 0, 1);
    GetParam().plain(d);
    GetParam().withAttr(d, kAt);
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntCircN, 1);
    // All the lists are looked at, not just the row's own, because A_Solid4 can also add to the
    // list of triangles.
    for (int kind = 1; kind <= 15; ++kind)
        if (kind != 2) {
            EXPECT_EQ(Count(d, kind), 0) << "kind " << kind;
        }
}

INSTANTIATE_TEST_SUITE_P(Builders, RejectedAdder, ::testing::ValuesIn(kRejected), CaseName);

// ---- setters ----------------------------------------------------------------------

TEST(Setters, RangesAndStandIns) {
    TJGdata d;
    d.CurWid = 7;
    d.CurFont = u"ＭＳ 明朝";
    // -1 stands for CurWid, and anything else outside 0 to 30000 becomes 0. Unlike S_Wid, this
    // setter works without WidF.
    d.A_Wid(-1);
    EXPECT_EQ(d.w_Wid, 7);
    d.A_Wid(30001);
    EXPECT_EQ(d.w_Wid, 0);
    d.A_Wid(30000);
    EXPECT_EQ(d.w_Wid, 30000);
    d.A_Wid(-2);
    EXPECT_EQ(d.w_Wid, 0);
    d.A_Mbs(9);
    EXPECT_EQ(d.w_Mbs, 0);
    d.A_Mbs(8);
    EXPECT_EQ(d.w_Mbs, 8);
    // Both "<>" and an empty name stand for CurFont. A different font is set between the two
    // checks so that the second cannot pass on what the first left behind.
    d.A_Font(u"<>");
    EXPECT_EQ(d.w_Font, u"ＭＳ 明朝");
    d.A_Font(u"X Y");
    EXPECT_EQ(d.w_Font, u"X Y");
    d.A_Font(u"");
    EXPECT_EQ(d.w_Font, u"ＭＳ 明朝");
    // The group and the layer are stored as given, without the limits that the width and the base
    // point have.
    d.A_LGrp(99);
    d.A_Lay(-4);
    EXPECT_EQ(d.w_LGrp, 99);
    EXPECT_EQ(d.w_Lay, -4);
}

TEST(Setters, AttributeBits) {
    // Bit 16 displaces bit 8, and bits above 16 are dropped: 24 becomes 16, 31 becomes 23 and 32
    // becomes 0. Without bit 16, bit 8 stays, as 8 and 9 show.
    const struct {
        int32_t in, out;
    } cases[] = {{24, 16}, {9, 9}, {32, 0}, {7, 7}, {31, 23}, {-1, 23}, {8, 8}};
    for (const auto& c : cases) {
        TJGdata d;
        d.A_Attr(c.in);
        EXPECT_EQ(d.w_Attr, c.out) << c.in;
    }
}

TEST(Setters, ColoursAndTheirRGB) {
    TJGdata d;
    d.CurCol = 4;
    d.A_Col(5, 0);
    EXPECT_EQ(d.w_Col, 5);
    // aCol receives the RGB value of the colour just set: colour 5 is red 192 and blue 192. Mode 1
    // maps the number first, so 11 becomes 102, whose value is pure red, 255.
    EXPECT_EQ(d.aCol, 192 + 192 * 65536);
    d.A_Col(11, 1);
    EXPECT_EQ(d.w_Col, 102);
    EXPECT_EQ(d.aCol, 255);
    d.A_Col(0, 1);
    EXPECT_EQ(d.w_Col, 4);
    // Point colours go to w_PtCol but report through the same aCol, overwriting the value of the
    // last A_Col. Here 12 becomes 103, pure green, 255 * 256.
    d.A_PCol(12, 1);
    EXPECT_EQ(d.w_PtCol, 103);
    EXPECT_EQ(d.aCol, 255 * 256);
    d.A_Ltp(19, 1);
    EXPECT_EQ(d.w_Ltp, 31);
    d.A_Ltp(19, 0);
    EXPECT_EQ(d.w_Ltp, 19);
    // A component outside 0 to 255 counts as 0, so the sum is 255 + 128 * 256 = 33023.
    d.A_SColRGB(255, 128, 300);
    EXPECT_EQ(d.w_SlCol, 33023);
    EXPECT_EQ(d.aSCol, 33023);
    d.A_SCol(-1);
    EXPECT_EQ(d.w_SlCol, 0);
    // The fill colour is an RGB value already: that is what the caller reads.
    d.A_SCol(0x123456);
    EXPECT_EQ(d.w_SlCol, 0x123456);
    EXPECT_EQ(d.aSCol, 0x123456);
}

TEST(Setters, LeaveTheWritersFlagsAlone) {
    TJGdata d;
    d.S_Init();
    // The setters store into the fields that the writer uses as its memory. The flags must stay
    // up, since the writer would otherwise find its value already there and leave out a record
    // that was never written.
    d.A_Col(3, 0);
    d.A_SCol(255);
    d.A_Font(u"F");
    EXPECT_TRUE(d.w_FlgCol && d.w_FlgSCol && d.w_FlgFont);
    // Without the flag the writer takes colour 3 as already written.
    d.w_FlgCol = false;
    d.S_Col(3, 0);
    EXPECT_EQ(d.t_MemN, 0);
}

TEST(Setters, TextKind) {
    TJGdata d;
    d.A_Mjs(0, 4, 5, 0.5, 7, 0);
    EXPECT_EQ(d.w_Mjs, 0);
    EXPECT_EQ(d.w_MjsW, 4);
    EXPECT_EQ(d.w_MjsH, 5);
    EXPECT_EQ(d.w_MjsD, 0.5);
    EXPECT_EQ(d.w_MjsC, 7);
    // The setter also reports the colour of the text kind: 7 has green and blue at 128.
    EXPECT_EQ(d.aCol, 0 + 128 * 256 + 128 * 65536);
    d.CurMjs = 0;
    d.CurMjsW = 1;
    d.CurMjsH = 2;
    d.CurMjsD = 3;
    d.CurMjsC = 9;
    // Kind 11 is out of range, so CurMjs takes over. As it is 0, the free kind, the size and
    // colour come from the Cur fields and the eights are ignored.
    d.A_Mjs(11, 8, 8, 8, 8, 0);
    EXPECT_EQ(d.w_Mjs, 0);
    EXPECT_EQ(d.w_MjsW, 1);
    EXPECT_EQ(d.w_MjsH, 2);
    EXPECT_EQ(d.w_MjsD, 3);
    EXPECT_EQ(d.w_MjsC, 9);
    d.CurMjs = 6;
    // -1 gives way to CurMjs again, but 6 is a standard kind, so the values passed are stored: 8
    // as the width, and colour 10 mapped by mode 1 to 101. S_Mjs, by contrast, leaves the
    // remembered size alone for a standard kind.
    d.A_Mjs(-1, 8, 8, 8, 10, 1);
    EXPECT_EQ(d.w_Mjs, 6);
    EXPECT_EQ(d.w_MjsW, 8);
    EXPECT_EQ(d.w_MjsC, 101);
}

// ---- what the adders store --------------------------------------------------------

TEST(Adders, OrderListAcrossKinds) {
    TJGdata d;
    d.A_Circle(0, 0, 1);
    d.A_Line(0, 0, 1, 0);
    d.A_Circle(0, 0, 2);
    // EntNo keeps the order across kinds: yn is the kind and no the index within that kind's own
    // list. The second circle is third in order but has index 1 among the circles.
    ASSERT_EQ(d.EntN, 3);
    EXPECT_EQ(d.EntNo[0].yn, 2);
    EXPECT_EQ(d.EntNo[0].no, 0);
    EXPECT_EQ(d.EntNo[1].yn, 1);
    EXPECT_EQ(d.EntNo[1].no, 0);
    EXPECT_EQ(d.EntNo[2].yn, 2);
    EXPECT_EQ(d.EntNo[2].no, 1);
    EXPECT_EQ(d.EntCircN, 2);
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntCirc[1].cr, 2);
}

TEST(Adders, ListsGrowInThousands) {
    TJGdata d;
    // The radius starts at 1 because a circle of radius 0 would be dropped and upset the count.
    // The 1001st circle is the first that needs a second block of a thousand.
    for (int i = 1; i <= 1001; ++i) {
        d.A_Circle(0, 0, i);
        if (i == 1 || i == 1000) {
            EXPECT_EQ(d.EntCirc.size(), 1000u) << i;
            EXPECT_EQ(d.EntNo.size(), 1000u) << i;
        }
    }
    EXPECT_EQ(d.EntCirc.size(), 2000u);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntCircN, 1001);
}

TEST(Adders, FieldsOfEachKind) {
    TJGdata d;
    // Just above the limit of 1e-10, so this line is kept.
    d.A_Line(0, 0, 2e-10, 0);
    // A he of 0 is stored as 1.0, while a negative one stays as it is.
    d.A_Arc(1, 2, 3, 10, 20, 0, 30);
    d.A_Arc(1, 2, 3, 10, 20, -0.5, 30);
    // A bai of 0 is stored as 1.0, and code 12 comes out as -3, whereas -7 is kept.
    d.A_Mark(1, 2, 0, 45, 12);
    d.A_Mark(1, 2, 2, 45, -7);
    // Solids take their fill colour from this setter, so it has to come before the adder.
    d.A_SCol(255);
    d.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1);
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(d.EntLine[0].x2, 2e-10);
    ASSERT_EQ(d.EntArcN, 2);
    EXPECT_EQ(d.EntArc[0].he, 1.0);
    EXPECT_EQ(d.EntArc[1].he, -0.5);
    EXPECT_EQ(d.EntArc[0].ka, 30);
    ASSERT_EQ(d.EntMarkN, 2);
    EXPECT_EQ(d.EntMark[0].bai, 1.0);
    EXPECT_EQ(d.EntMark[0].cod, -3);
    EXPECT_EQ(d.EntMark[1].cod, -7);
    ASSERT_EQ(d.EntSldON, 1);
    // The arguments 1, 2, 3, 0.5, 10, 20, 30, 1 land in cx, cy, cr, he, ka, sa, da and ri in that
    // order; the distinct values before the last show an exchange of neighbours.
    const TJwwEntSldD& o = d.EntSldO[0];
    EXPECT_EQ(o.Color, 255);
    EXPECT_EQ(o.cx, 1);
    EXPECT_EQ(o.cy, 2);
    EXPECT_EQ(o.cr, 3);
    EXPECT_EQ(o.he, 0.5);
    EXPECT_EQ(o.ka, 10);
    EXPECT_EQ(o.sa, 20);
    EXPECT_EQ(o.da, 30);
    EXPECT_EQ(o.ri, 1);
}

TEST(Adders, AttributeBitsStayForLaterEntities) {
    TJGdata d;
    d.A_Attr(2);
    d.A_Circle(0, 0, 1);
    d.A_Circle(0, 0, 2);
    EXPECT_EQ(d.EntCirc[1].att.Attr, 2);
    // A setter affects what is added after it. The first circle already holds its own copy of the
    // attributes and keeps colour 1.
    d.A_Col(5, 0);
    d.A_Line(0, 0, 1, 0);
    EXPECT_EQ(d.EntLine[0].att.Col, 5);
    EXPECT_EQ(d.EntCirc[0].att.Col, 1);
}

TEST(Adders, TextTakesItsKind) {
    TJGdata d;
    // Values unlike those in the calls below, so that the record shows whether they came from the
    // table or from the arguments.
    d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.25, 6};
    d.A_Mbs(7);
    d.A_Font(u"F");
    d.A_Col(2, 0);
    d.A_Mjs(3, 1, 1, 1, 1, 0);
    // With a standard kind the size and colour come from Mojisyu[3], not from the ones given to
    // A_Mjs or from colour 2. The number 12 is stored as 0, while the 9 of the second text is
    // kept. The blanks around the A stay.
    d.A_Text(12, 1, 2, 0, 1, u" A ");
    d.A_Mjs(0, 4, 5, 0.5, 7, 0);
    d.A_Text(9, 1, 2, 1, 0, u"B");
    ASSERT_EQ(d.EntTextN, 2);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.no, 0);
    EXPECT_EQ(t.cc, 7);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(t.mw, 4.5);
    EXPECT_EQ(t.mh, 5.5);
    EXPECT_EQ(t.md, 0.25);
    EXPECT_EQ(t.att.Col, 6);
    // The pair 0, 1 is stored as passed, as a direction and not as an end point added to 1, 2.
    EXPECT_EQ(t.x2, 0);
    EXPECT_EQ(t.y2, 1);
    EXPECT_EQ(t.fo, u"F");
    EXPECT_EQ(t.st, u" A ");
    const TJwwEntText& free = d.EntText[1];
    EXPECT_EQ(free.no, 9);
    EXPECT_EQ(free.cn, 0);
    EXPECT_EQ(free.mw, 4);
    EXPECT_EQ(free.mh, 5);
    EXPECT_EQ(free.md, 0.5);
    EXPECT_EQ(free.att.Col, 7);
}

// Without a record this text would take the colour of Mojisyu[3]; the colour of the record has
// precedence.
TEST(Adders, TextWithAttributesTakesTheirColourEvenForAStandardKind) {
    TJGdata d;
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(kAt, 0, 0, 0, 1, 0, u"A");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].att.Col, kAt.Col);
}

TEST(Adders, DimensionLengthAsText) {
    // An empty or blank text is replaced by the length of the line: 3 and 4 give 5. The number has
    // at most ten decimals in these rows, the last one rounded, so 2/3 ends in 7. Any other text
    // is kept with its blanks.
    const struct {
        double x2, y2;
        const char16_t* m;
        const char16_t* text;
    } cases[] = {{3, 4, u"", u"5"},
                 {3, 4, u" \t", u"5"},
                 {1.0 / 3, 0, u"", u"0.3333333333"},
                 {2.0 / 3, 0, u"", u"0.6666666667"},
                 {3, 4, u" own ", u" own "}};
    for (const auto& c : cases) {
        TJGdata d;
        d.A_Dim(0, 0, c.x2, c.y2, 1, 1, 1, 0, c.m);
        ASSERT_EQ(d.EntDimN, 1);
        EXPECT_EQ(d.EntDim[0].txt.st, c.text);
    }
}

TEST(Adders, DimensionParts) {
    TJGdata d;
    SetWorking(d);
    d.A_Dim(0, 0, 3, 4, 1, 2, 0, 1, u"x");
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& e = d.EntDim[0];
    // The dimension and its line part both carry the working attributes, while the text part takes
    // the colour of kind 3.
    EXPECT_EQ(e.att, kWorking);
    EXPECT_EQ(e.lin.att, kWorking);
    EXPECT_EQ(e.lin.CrvNo, 0);
    EXPECT_EQ(e.lin.x2, 3);
    EXPECT_EQ(e.lin.y2, 4);
    EXPECT_EQ(e.txt.no, 2);
    EXPECT_EQ(e.txt.cn, 3);
    EXPECT_EQ(e.txt.att.Col, d.Mojisyu[3].mc);
    EXPECT_EQ(e.txt.x1, 1);
    EXPECT_EQ(e.txt.y1, 2);
    EXPECT_EQ(e.txt.y2, 1);
    // The line and text are parts inside the dimension record. They must not appear in the lists
    // of their kinds too, or they would count as entities of their own.
    EXPECT_EQ(d.EntTextN, 0);
    EXPECT_EQ(d.EntLineN, 0);
}

TEST(Adders, DimensionWithAttributesKeepsTheStandardKindsColour) {
    TJGdata d;
    // Set to 8 so that it cannot be mistaken for colour 14 of kAt.
    d.Mojisyu[3].mc = 8;
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Dim(kAt, 0, 0, 3, 4, 1, 1, 1, 0, u"");
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& e = d.EntDim[0];
    EXPECT_EQ(e.att, kAt);
    EXPECT_EQ(e.lin.att, kAt);
    // The text part follows kAt in everything but the colour, which stays that of the standard
    // kind. This differs from A_Text, where the colour of the record wins even then.
    TJwwEntAttr text = kAt;
    text.Col = 8;
    EXPECT_EQ(e.txt.att, text);
    // In the free size the text takes the colour of at.
    d.A_Mjs(0, 1, 1, 0, 5, 0);
    d.A_Dim(kAt, 0, 0, 3, 4, 1, 1, 1, 0, u"");
    EXPECT_EQ(d.EntDim[1].txt.att, kAt);
}

TEST(Adders, Solid4Reductions) {
    const struct {
        const char* name;
        // Four corners as x, y pairs, P1 to P4.
        double c[8];
        int kind;  // 0: nothing
        // The third corner expected of the triangle, compared only for kind 10. With P1=P2 or
        // P3=P2 it is P4, here 0, 1; with P4=P1 or P4=P3 it is P3, here 1, 1.
        double third[2];
    } cases[] = {
        {"distinct", {0, 0, 1, 0, 1, 1, 0, 1}, 11, {1, 1}},
        {"P1=P2", {0, 0, 0, 0, 1, 1, 0, 1}, 10, {0, 1}},
        {"P1=P3", {0, 0, 1, 0, 0, 0, 0, 1}, 0, {}},
        {"P4=P1", {0, 0, 1, 0, 1, 1, 0, 0}, 10, {1, 1}},
        {"P3=P2", {0, 0, 1, 0, 1, 0, 0, 1}, 10, {0, 1}},
        {"P4=P2", {0, 0, 1, 0, 1, 1, 1, 0}, 0, {}},
        {"P4=P3", {0, 0, 1, 0, 1, 1, 1, 1}, 10, {1, 1}},
        {"triangle still degenerate", {0, 0, 0, 0, 1, 1, 1, 1}, 0, {}},
    };
    // Two neighbouring corners that coincide leave a triangle, but opposite ones, P1=P3 or P4=P2,
    // leave nothing. The last row merges two pairs of neighbours, so the triangle it is reduced to
    // still has two equal corners and is dropped by the rule for triangles.
    for (const auto& c : cases) {
        TJGdata d;
        d.A_Solid4(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7]);
        EXPECT_EQ(d.EntN, c.kind ? 1 : 0) << c.name;
        // Both lists are counted, so a reduced solid that was stored as a quadrilateral as well
        // would fail.
        EXPECT_EQ(d.EntSld3N, c.kind == 10 ? 1 : 0) << c.name;
        EXPECT_EQ(d.EntSld4N, c.kind == 11 ? 1 : 0) << c.name;
        if (c.kind) {
            EXPECT_EQ(d.EntNo[0].yn, c.kind) << c.name;
        }
        if (c.kind == 10) {
            EXPECT_EQ(d.EntSld3[0].x3, c.third[0]) << c.name;
            EXPECT_EQ(d.EntSld3[0].y3, c.third[1]) << c.name;
        }
    }
}

}  // namespace
