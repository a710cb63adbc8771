// The entity records of the exchange file: which entity each becomes, with
// which values and attributes, and where it enters the order list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/support/exchange_file.h"

namespace {

using exchange_file::Read;
using Order = std::vector<std::pair<int, int>>;

// Stops at EntN, not at EntNo.size(), because the list is padded with spares to a multiple of
// 1000. Each pair is a kind and an index in that kind's list.
Order OrderOf(const TJGdata& d) {
    Order order;
    for (int k = 0; k < d.EntN; ++k) order.emplace_back(d.EntNo[k].yn, d.EntNo[k].no);
    return order;
}

// The wanted values stand in the order point number, group, layer, colour, line type, width, bits,
// so {0, 2, 3, 4, 5, 6, 0} is group 2, layer 3, colour 4. The inner parentheses keep the commas of
// the braces from splitting the macro's arguments.
void ExpectAttr(const TJwwEntAttr& a, std::vector<int32_t> want) {
    EXPECT_EQ((std::vector<int32_t>{a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr}), want);
}

// The text may hold several records, since settings must come before the entity they act on. The
// check may index the kind lists without testing their length, because it runs only when the order
// list is as expected.
struct EntityCase {
    const char* what;
    const char* text;
    Order order;  // the order list after reading
    std::function<void(const TJGdata&)> check;
};

// For cases settled by the order list alone. An empty std::function in its place would throw when
// called.
void NoCheck(const TJGdata&) {}

// The kind numbers in the order lists are 1 line, 2 circle, 3 arc, 4 text, 5 point, 6 mark, 7
// dimension, 8 block, and 12 to 15 for sc, se, so and sg. An empty order means that the record was
// read without making an entity.
TEST(ReadEntities, Table) {
    const EntityCase cases[] = {
        {"ci with three numbers is a circle", "ci 1 2 3", {{2, 0}},
         [](const TJGdata& d) {
             EXPECT_EQ(d.EntCirc[0].cx, 1.0);
             EXPECT_EQ(d.EntCirc[0].cy, 2.0);
             EXPECT_EQ(d.EntCirc[0].cr, 3.0);
             ExpectAttr(d.EntCirc[0].att, {0, 0, 0, 1, 1, 0, 0});
         }},
        {"a blank after the third number opens a fifth field", "ci 1 2 3 ", {}, NoCheck},
        {"ci with five numbers is nothing", "ci 1 2 3 4 5", {}, NoCheck},
        {"ci with seven numbers is an arc", "ci 1 2 3 4 5 0.5 7", {{3, 0}},
         [](const TJGdata& d) {
             // Angles come before flatness and tilt here; the solids of sc to sg have them the
             // other way round.
             const TJwwEntArc& a = d.EntArc[0];
             const double got[] = {a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka};
             const double want[] = {1, 2, 3, 4, 5, 0.5, 7};
             for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], want[k]) << "value " << k;
         }},
        {"a flatness of 0 is stored as read", "ci 1 2 3 0 360 0 0", {{3, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntArc[0].he, 0.0); }},
        {"ci with eight numbers is still an arc", "ci 1 2 3 4 5 1 7 9", {{3, 0}}, NoCheck},
        {"four numbers are a line", "1 2 3 4", {{1, 0}},
         [](const TJGdata& d) {
             // A line has no keyword: four fields are enough to make one, whatever the first field
             // holds.
             const TJwwEntLine& l = d.EntLine[0];
             EXPECT_EQ(l.x1, 1.0);
             EXPECT_EQ(l.y1, 2.0);
             EXPECT_EQ(l.x2, 3.0);
             EXPECT_EQ(l.y2, 4.0);
             EXPECT_EQ(l.CrvNo, 0);
         }},
        {"circle, line, circle in order", "ci 0 0 1\n1 2 3 4\nci 0 0 2",
         {{2, 0}, {1, 0}, {2, 1}}, NoCheck},
        {"entities carry the working attributes", "lg2\nly3\nlc4\nlt5\nlw6\nci 0 0 1", {{2, 0}},
         [](const TJGdata& d) { ExpectAttr(d.EntCirc[0].att, {0, 2, 3, 4, 5, 6, 0}); }},
        {"bits and point number hold for one entity", "z1\nhhp5\n0 0 1 1\nci 0 0 1",
         {{1, 0}, {2, 0}},
         [](const TJGdata& d) {
             // The line uses up both the bit and the point number, so the circle after it has 0
             // for each. Colour and line type, in contrast, stay in force until they are set
             // again.
             ExpectAttr(d.EntLine[0].att, {5, 0, 0, 1, 1, 0, 1});
             ExpectAttr(d.EntCirc[0].att, {0, 0, 0, 1, 1, 0, 0});
         }},
        {"lines in a polyline group carry its number", "pl\n0 0 1 0\n1 0 1 1\n#\n1 1 0 0",
         {{1, 0}, {1, 1}, {1, 2}},
         [](const TJGdata& d) {
             // The first pl opens group 1, and # ends it; 0 marks a line outside any group.
             EXPECT_EQ(d.EntLine[0].CrvNo, 1);
             EXPECT_EQ(d.EntLine[1].CrvNo, 1);
             EXPECT_EQ(d.EntLine[2].CrvNo, 0);
         }},
        {"an attribute record closes the group, a bit does not",
         "pl\npl\n0 0 1 0\nz1\n1 0 1 1\nlc2\n1 1 0 0", {{1, 0}, {1, 1}, {1, 2}},
         [](const TJGdata& d) {
             // Each pl takes a new number even if the group before it stayed empty, hence 2. The
             // z1 between the lines leaves the group open, and lc2 ends it.
             EXPECT_EQ(d.EntLine[0].CrvNo, 2);
             EXPECT_EQ(d.EntLine[1].CrvNo, 2);
             EXPECT_EQ(d.EntLine[2].CrvNo, 0);
         }},
        {"another entity closes the group", "pl\n0 0 1 0\nci 0 0 1\n1 0 1 1",
         {{1, 0}, {2, 0}, {1, 1}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntLine[1].CrvNo, 0); }},
        {"a quoted text arrives whole", "ch 1 2 3 4 \"Hello  world \"x\"", {{4, 0}},
         [](const TJGdata& d) {
             // The first quote only opens the text and is dropped. All that follows it is kept to
             // the end of the line, with double blanks and further quotes.
             const TJwwEntText& t = d.EntText[0];
             EXPECT_EQ(t.st, u"Hello  world \"x\"");
             EXPECT_EQ(t.no, 0);
             EXPECT_EQ(t.x1, 1.0);
             EXPECT_EQ(t.y2, 4.0);
             EXPECT_EQ(t.fo, u"<ＭＳ ゴシック>");
         }},
        {"without a quote only the first word", "ch 1 2 3 4 Hello world", {{4, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntText[0].st, u"Hello"); }},
        {"ch with four numbers and no text is nothing", "ch 1 2 3 4", {}, NoCheck},
        {"an empty quoted text is a text", "ch 1 2 3 4 \"", {{4, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntText[0].st, u""); }},
        {"cs outside a dimension is a text", "cs 1 2 3 4 \"10", {{4, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntText[0].no, 2); }},
        {"a standard text kind brings its size and colour",
         "hcw 1 2 3.5 4 5 6 7 8 9 10\nhch 1 2 4.5 4 5 6 7 8 9 10\n"
         "hcd 0 0 0.25 0 0 0 0 0 0 0\nhcc 1 2 6 4 5 6 7 8 9 10\n"
         "lc7\ncc5\ncn3\nct 0 0 1 0 \"t",
         {{4, 0}},
         [](const TJGdata& d) {
             // cn3 selects the third value of each table record: width 3.5, height 4.5, spacing
             // 0.25 and colour 6. That colour takes the place of the working colour 7 from lc7.
             // The field no tells the record apart: 0 for ch, 2 for cs, 6 for ct.
             const TJwwEntText& t = d.EntText[0];
             EXPECT_EQ(t.no, 6);
             EXPECT_EQ(t.cn, 3);
             EXPECT_EQ(t.cc, 5);
             EXPECT_EQ(t.mw, 3.5);
             EXPECT_EQ(t.mh, 4.5);
             EXPECT_EQ(t.md, 0.25);
             EXPECT_EQ(t.att.Col, 6);
         }},
        {"text kind 0 takes the free size and its colour", "lc7\ncn0 1.5 2.5 0.5 4\nch 0 0 1 0 t",
         {{4, 0}},
         [](const TJGdata& d) {
             // The four values after cn0 are width, height, spacing and colour, and this colour
             // too goes before lc7.
             const TJwwEntText& t = d.EntText[0];
             EXPECT_EQ(t.cn, 0);
             EXPECT_EQ(t.mw, 1.5);
             EXPECT_EQ(t.mh, 2.5);
             EXPECT_EQ(t.md, 0.5);
             EXPECT_EQ(t.att.Col, 4);
         }},
        {"a text kind past 10 is a free size", "cn11\nch 0 0 1 0 t", {{4, 0}},
         [](const TJGdata& d) {
             // The table ends at 10, so kind 11 falls back to the free size. No cn0 has set it
             // here, which leaves the initial width 2.0 and colour 1.
             EXPECT_EQ(d.EntText[0].cn, 11);
             EXPECT_EQ(d.EntText[0].mw, 2.0);
             EXPECT_EQ(d.EntText[0].att.Col, 1);
         }},
        {"the working font", "cn$Mincho\nch 0 0 1 0 t", {{4, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntText[0].fo, u"Mincho"); }},
        {"msg, a line and cs make one dimension", "msg\nlc4\nz1\n0 0 10 0\nlc6\ncs 1 2 3 4 \"10",
         {{7, 0}},
         [](const TJGdata& d) {
             // The line is held back for the dimension and gets no entry of its own in the order
             // list. It keeps the state at the time it was read, colour 4 and bit 1; the dimension
             // takes the state at cs, colour 6 and no bit, as the line has used it up. Unlike a
             // polyline group, a dimension stays open across lc6.
             const TJwwEntDim& m = d.EntDim[0];
             ExpectAttr(m.att, {0, 0, 0, 6, 1, 0, 0});
             ExpectAttr(m.lin.att, {0, 0, 0, 4, 1, 0, 1});
             EXPECT_EQ(m.lin.x2, 10.0);
             EXPECT_EQ(m.lin.CrvNo, 0);
             EXPECT_EQ(m.txt.no, 2);
             EXPECT_EQ(m.txt.st, u"10");
             EXPECT_EQ(m.txt.x1, 1.0);
             EXPECT_FALSE(d.w_DimFl);
         }},
        {"a dimension without a line takes the initial line", "msg\ncs 1 2 3 4 \"1", {{7, 0}},
         [](const TJGdata& d) {
             // This is the end of EntSunLine as DataInit leaves it, from (0, 0) to (1, 0).
             EXPECT_EQ(d.EntDim[0].lin.x2, 1.0);
             EXPECT_EQ(d.EntDim[0].lin.att.Col, 1);
         }},
        {"a dimension without a line takes the previous line",
         "msg\n0 0 5 0\ncs 0 0 1 0 a\nmsg\ncs 0 0 1 0 b", {{7, 0}, {7, 1}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntDim[1].lin.x2, 5.0); }},
        {"the last line inside a dimension wins", "msg\n0 0 5 0\n0 0 7 0\ncs 0 0 1 0 a",
         {{7, 0}}, [](const TJGdata& d) { EXPECT_EQ(d.EntDim[0].lin.x2, 7.0); }},
        {"a line inside a polyline group inside a dimension", "pl\nmsg\n0 0 5 0\n#\n1 2 3 4",
         {{1, 0}}, [](const TJGdata& d) { EXPECT_EQ(d.EntLine[0].CrvNo, 0); }},
        {"another entity closes the dimension", "msg\nci 0 0 1\n0 0 1 1\ncs 0 0 1 0 a",
         {{2, 0}, {1, 0}, {4, 0}}, NoCheck},
        {"a text other than cs does not complete a dimension", "msg\n0 0 1 1\nch 0 0 1 0 a",
         {{4, 0}}, [](const TJGdata& d) { EXPECT_FALSE(d.w_DimFl); }},
        {"pt with two numbers is a point in the point colour", "lc3\npn5\npt 1 2", {{5, 0}},
         [](const TJGdata& d) {
             // A point takes its colour from pn, so the 3 set by lc3 does not show.
             EXPECT_EQ(d.EntPnt[0].att.Col, 5);
             EXPECT_EQ(d.EntPnt[0].px, 1.0);
             EXPECT_EQ(d.EntPnt[0].py, 2.0);
         }},
        {"pt with five numbers is a mark", "pt 1 2 3 45 7", {{6, 0}},
         [](const TJGdata& d) {
             const TJwwEntMark& m = d.EntMark[0];
             EXPECT_EQ(m.att.Col, 1);
             EXPECT_EQ(m.bai, 3.0);
             EXPECT_EQ(m.ang, 45.0);
             EXPECT_EQ(m.cod, 7);
         }},
        {"pt with three numbers is a line from x 0", "pt 1 2 3", {{1, 0}},
         [](const TJGdata& d) {
             // With four fields the record counts as a line, and "pt" is read as the number 0: (0,
             // 1) to (2, 3). "CI 1 2 3" in the last case becomes a line in the same way.
             EXPECT_EQ(d.EntLine[0].x1, 0.0);
             EXPECT_EQ(d.EntLine[0].y2, 3.0);
         }},
        {"pt with four numbers is nothing", "pt 1 2 3 4", {}, NoCheck},
        {"BL is a block insertion", "BL 1 2 部品 A", {{8, 0}},
         [](const TJGdata& d) {
             EXPECT_EQ(d.EntBlk[0].px, 1.0);
             // The name is a single word, so the "A" after the blank is not part of it.
             EXPECT_EQ(d.EntBlk[0].nam, u"部品");
         }},
        {"sc, se, so and sg", "lc10 255\nsc 1 2 3 4 5 6 7 1\nse 1 2 3 4 5 6 7 2\n"
                              "so 1 2 3 4 5 6 7 1.5\nsg 1 2 3 4 5 6 7 2.5",
         {{12, 0}, {13, 0}, {14, 0}, {15, 0}},
         [](const TJGdata& d) {
             const TJwwEntSldC& c = d.EntSldC[0];
             const double got[] = {c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da};
             // The record's numbers are 1 to 7, so value k must be k + 1; two fields stored in
             // each other's place would show.
             for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], k + 1.0) << "value " << k;
             EXPECT_EQ(c.fl, 1);
             EXPECT_EQ(c.Color, 255);
             EXPECT_EQ(d.EntSldE[0].fl, 2);
             EXPECT_EQ(d.EntSldO[0].ri, 1.5);
             EXPECT_EQ(d.EntSldG[0].ri, 2.5);
             EXPECT_EQ(d.EntSldG[0].da, 7.0);
             // lc10 255 does two things: it makes 10 the working colour and 255 the fill colour.
             EXPECT_EQ(d.EntSldG[0].att.Col, 10);
         }},
        {"a fill code that is not an integer is 0", "sc 1 2 3 4 5 6 7 1.5", {{12, 0}},
         [](const TJGdata& d) { EXPECT_EQ(d.EntSldC[0].fl, 0); }},
        {"numbers that are none are 0, overflow included", "ci 1e999 NaN x", {{2, 0}},
         [](const TJGdata& d) {
             // The fields still count although none is a usable number: there are four with "ci",
             // so the circle is made and its values become 0.
             EXPECT_EQ(d.EntCirc[0].cx, 0.0);
             EXPECT_EQ(d.EntCirc[0].cy, 0.0);
             EXPECT_EQ(d.EntCirc[0].cr, 0.0);
         }},
        {"entity records are case-sensitive", "CI 1 2 3\nbl 1 2 3 4\nSL 0 0 1 1", {{1, 0}},
         NoCheck},
    };
    for (const EntityCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Read(c.text);
        EXPECT_EQ(OrderOf(*d), c.order);
        // The EXPECT above does not stop the test on a mismatch, and a check would then index
        // lists that may be empty.
        if (OrderOf(*d) == c.order) c.check(*d);
        // Holds for each case, also those with z1 or hhp5, because an entity after them has used
        // the values up.
        EXPECT_EQ(d->w_Attr, 0);
        EXPECT_EQ(d->w_IPNo, 0);
    }
}

// The corners of "sl": coinciding ones are dropped, in a fixed order of
// cases; corners closer than 1e-12 in both coordinates coincide.
struct SolidCase {
    const char* line;
    int corners;  // 0: no solid
    std::vector<double> xy;
};

// Looks for the one list that holds a solid, so it suits texts with a single sl record. With no
// solid it returns an empty list, which equals the xy of the cases with 0 corners.
std::vector<double> CornersOf(const TJGdata& d) {
    if (d.EntSld2N == 1) {
        const TJwwEntSld2& s = d.EntSld2[0];
        return {s.x1, s.y1, s.x2, s.y2};
    }
    if (d.EntSld3N == 1) {
        const TJwwEntSld3& s = d.EntSld3[0];
        return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    }
    if (d.EntSld4N == 1) {
        const TJwwEntSld4& s = d.EntSld4[0];
        return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    }
    return {};
}

TEST(ReadSolids, Corners) {
    // Of two coinciding corners the earlier one stays, which is why 5e-13 does not appear in the
    // result. Two corners are never reduced further, even when equal, and of three corners P3 = P1
    // is kept, while with four corners it is dropped: (0,0) (5,0) (0,0) (5,5) becomes (0,0) (5,0)
    // (5,5). Five or seven numbers leave a corner incomplete and make nothing; a ninth number is
    // ignored. One coordinate 2e-12 apart is enough to keep both corners.
    const SolidCase cases[] = {
        {"sl 0 0 5 5", 2, {0, 0, 5, 5}},
        {"sl 0 0 0 0", 2, {0, 0, 0, 0}},
        {"sl 0 0 0 0 5 5", 2, {0, 0, 5, 5}},          // P1 = P2
        {"sl 0 0 5 5 5 5", 2, {0, 0, 5, 5}},          // P2 = P3
        {"sl 0 0 5 0 0 0", 3, {0, 0, 5, 0, 0, 0}},    // P3 = P1 is kept
        {"sl 0 0 5 0 5 5", 3, {0, 0, 5, 0, 5, 5}},
        {"sl 0 0 0 0 0 0 7 7", 2, {0, 0, 7, 7}},      // P1 = P2 = P3
        {"sl 0 0 5 5 5 5 5 5", 2, {0, 0, 5, 5}},      // P2 = P3 = P4
        {"sl 0 0 0 0 5 5 5 5", 2, {0, 0, 5, 5}},      // P1 = P2, P3 = P4
        {"sl 0 0 5 0 5 5 0 0", 3, {0, 0, 5, 0, 5, 5}},  // P4 = P1
        {"sl 0 0 5 0 5 5 5 0", 3, {0, 0, 5, 0, 5, 5}},  // P4 = P2
        {"sl 0 0 5 0 5 5 5 5", 3, {0, 0, 5, 0, 5, 5}},  // P4 = P3
        {"sl 0 0 5 0 5 0 5 5", 3, {0, 0, 5, 0, 5, 5}},  // P3 = P2
        {"sl 0 0 5 0 0 0 5 5", 3, {0, 0, 5, 0, 5, 5}},  // P3 = P1
        {"sl 0 0 0 0 5 0 5 5", 3, {0, 0, 5, 0, 5, 5}},  // P2 = P1
        {"sl 0 0 5 0 5 5 0 5", 4, {0, 0, 5, 0, 5, 5, 0, 5}},
        {"sl 0 0 5 0 5 5 0 5 9", 4, {0, 0, 5, 0, 5, 5, 0, 5}},
        {"sl 0 0 5e-13 -5e-13 5 5", 2, {0, 0, 5, 5}},  // within the tolerance
        {"sl 0 0 1e-12 0 5 5", 2, {0, 0, 5, 5}},       // at it
        {"sl 0 0 2e-12 0 5 5", 3, {0, 0, 2e-12, 0, 5, 5}},
        {"sl 0 0 0 2e-12 5 5", 3, {0, 0, 0, 2e-12, 5, 5}},
        {"sl 1 2 3 4 5", 0, {}},
        {"sl 1 2 3 4 5 6 7", 0, {}},
    };
    for (const SolidCase& c : cases) {
        // The colour record makes no entity, so EntN counts the solid alone.
        auto d = Read(std::string("lc10 65280\n") + c.line);
        EXPECT_EQ(d->EntN, c.corners ? 1 : 0) << c.line;
        EXPECT_EQ(CornersOf(*d), c.xy) << c.line;
        // The kind follows from the corners left after dropping, not from those in the record: 2,
        // 3 and 4 corners are kinds 9, 10 and 11.
        const int kind = c.corners ? 7 + c.corners : 0;
        // Without an entity the order list is empty and EntNo[0] must not be read.
        if (d->EntN == 1) {
            EXPECT_EQ(d->EntNo[0].yn, kind) << c.line;
        }
    }
}

TEST(ReadSolids, FillColourIsTheLastColour10WithAValue) {
    // A bare lc10 and a value given with another colour both leave the fill colour as it was. A
    // leading $ marks a hexadecimal value: $FF00 is 65280.
    const struct {
        const char* text;
        int32_t color;
    } cases[] = {
        {"sl 0 0 1 1", 0},
        {"lc10 255\nsl 0 0 1 1", 255},
        {"lc10 255\nlc10\nsl 0 0 1 1", 255},
        {"lc10 255\nlc3 7\nsl 0 0 1 1", 255},
        {"lc10 255\nlc10 $FF00\nsl 0 0 1 1", 0xFF00},
    };
    for (const auto& c : cases) {
        auto d = Read(c.text);
        // The next line indexes the first solid, so a missing one has to end the test here.
        ASSERT_EQ(d->EntSld2N, 1) << c.text;
        EXPECT_EQ(d->EntSld2[0].Color, c.color) << c.text;
    }
}

// Thousands of records: the lists grow past their first thousand and keep
// the file's order.
TEST(ReadEntities, ManyRecordsKeepTheirOrder) {
    std::string text;
    // Each round writes a circle, whose x is the round's number, and then a line. That x shows
    // whether a circle has kept its place when the lists grow.
    for (int k = 0; k < 2500; ++k) text += "ci " + std::to_string(k) + " 0 1\n" + "0 0 1 1\n";
    auto d = Read(text);
    ASSERT_EQ(d->EntN, 5000);
    EXPECT_EQ(d->EntCircN, 2500);
    EXPECT_EQ(d->EntCirc.size(), 3000u);
    for (int k = 0; k < 2500; ++k) {
        // Circle k is entry 2k and the line after it 2k + 1. ASSERT stops at the first wrong
        // entry, where EXPECT could report thousands.
        ASSERT_EQ(d->EntCirc[k].cx, k);
        ASSERT_EQ(d->EntNo[2 * k].yn, 2);
        ASSERT_EQ(d->EntNo[2 * k].no, k);
        ASSERT_EQ(d->EntNo[2 * k + 1].yn, 1);
    }
}

}  // namespace
