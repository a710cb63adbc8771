// The replay: the commands of every sender, the overrides, the polyline
// blocks of S_EntAllp, the Escape abort, and a round trip through the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "tests/support/fresh_folder.h"

namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// The line count is taken from t_MemN and not from t_Mem.Count(), since the two may differ: a
// caller can lower t_MemN and leave more lines in the buffer. The UTF-16 lines become UTF-8 so
// that they compare with plain string literals.
Strings Lines(const TJGdata& d) {
    Strings lines;
    for (int i = 0; i < d.t_MemN; ++i) lines.push_back(varulo::platform::Utf16ToUtf8(d.t_Mem[i]));
    return lines;
}

// A value of -1 in a slot leaves the entity's own attribute in force, so this array replays a
// drawing with no override at all.
const int32_t kKeep[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

// S_Init comes before the sender, so a test that wants two sends into one output, or something
// written between the two steps, has to make the calls itself. With polylines set, lines that
// carry a group number go out in blocks; otherwise the number has no effect on the output.
Strings Replay(TJGdata& d, const int32_t (&a)[8] = kKeep, bool polylines = false) {
    d.S_Init();
    if (polylines)
        d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    else
        d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    return Lines(d);
}

// The headless platform keeps its Escape setting and poll count outside the objects under test.
// They are reset on both sides of a test, so that an Escape held in one cannot abort a replay in
// the next.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        varulo::platform::headless::SetEcho(false);
        varulo::platform::headless::Reset();
    }
    void TearDown() override { varulo::platform::headless::Reset(); }
};

// ---- one entity of every kind, with its own attributes ---------------------------

const TJwwEntAttr kAt{0, 1, 2, 3, 4, 5, 1};
// The font command expected for texts and dimensions whose test sets no font through A_Font.
const char* const kFont = "cn\"$<ＭＳ ゴシック>";

struct KindCase {
    const char* name;
    std::function<void(TJGdata&)> add;
    Strings lines;  // between the layer commands and the closing ones
};

// GoogleTest finds this function by the argument's type and prints the case name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const KindCase kKinds[] = {
    {"Line", [](TJGdata& d) { d.A_Line(kAt, 0, 0, 1, 0); }, {"lc3", "lt4", "lw5", "z1", "0 0 1 0"}},
    {"Circle", [](TJGdata& d) { d.A_Circle(kAt, 0, 0, 1); }, {"lc3", "lt4", "lw5", "z1", "ci 0 0 1"}},
    {"Arc", [](TJGdata& d) { d.A_Arc(kAt, 0, 0, 1, 0, 90, 0.5, 15); },
     {"lc3", "lt4", "lw5", "z1", "ci 0 0 1 0 90 0.5 15"}},
    {"Text", [](TJGdata& d) { d.A_Mbs(6); d.A_Text(kAt, 3, 0, 0, 1, 0, u"A"); },
     {"cn1", "cc6", kFont, "z1", "cr 0 0 1 0 \"A"}},
    {"FreeSizeText", [](TJGdata& d) { d.A_Mjs(0, 2.5, 3, 0.5, 7, 0); d.A_Text(kAt, 0, 0, 0, 1, 0, u"A"); },
     {"cn0 2.5 3 0.5 3", "cc0", kFont, "z1", "ch 0 0 1 0 \"A"}},
    {"Point", [](TJGdata& d) { d.A_Ten(kAt, 1, 2); }, {"pn3", "lw5", "z1", "pt 1 2"}},
    {"Mark", [](TJGdata& d) { d.A_Mark(kAt, 1, 2, 2, 30, 4); }, {"pn3", "lw5", "z1", "pt 1 2 2 30 4"}},
    {"Dimension", [](TJGdata& d) { d.A_Dim(kAt, 0, 0, 3, 4, 1, 1, 1, 0, u""); },
     {"lc3", "lt4", "lw5", "cn1", "cc0", kFont, "z1", "msg", "0 0 3 4", "cs 1 1 1 0 \"5"}},
    {"Solid2", [](TJGdata& d) { d.A_Solid2(kAt, 0, 0, 1, 1); }, {"lc3", "lw5", "z1", "sl 0 0 1 1"}},
    {"Solid3", [](TJGdata& d) { d.A_Solid3(kAt, 0, 0, 1, 0, 0, 1); }, {"lc3", "z1", "sl 0 0 1 0 0 1"}},
    {"Solid4", [](TJGdata& d) { d.A_Solid4(kAt, 0, 0, 1, 0, 1, 1, 0, 1); },
     {"lc3", "z1", "sl 0 0 1 0 1 1 0 1"}},
    {"SolidC", [](TJGdata& d) { d.A_SolidC(kAt, 0, 0, 1, 1, 0, 0, 90, 5); },
     {"lc3", "z1", "sc 0 0 1 1 0 0 90 5"}},
    {"SolidE", [](TJGdata& d) { d.A_SolidD(kAt, 0, 0, 1, 1, 0, 0, 90, 100); },
     {"lc3", "lw5", "z1", "se 0 0 1 1 0 0 90 100"}},
    {"SolidO", [](TJGdata& d) { d.A_SolidO(kAt, 0, 0, 2, 1, 0, 0, 90, 1); },
     {"lc3", "z1", "so 0 0 2 1 0 0 90 1"}},
    {"SolidG", [](TJGdata& d) { d.A_SolidG(kAt, 0, 0, 2, 1, 0, 0, 90, 1); },
     {"lc3", "z1", "sg 0 0 2 1 0 0 90 1"}},
    {"SolidInItsOwnFillColour", [](TJGdata& d) {
         // kAt is constant, so the colour is changed in a copy. Colour 10 makes the solid take the
         // value set by A_SCol, which goes out on the same command: 255 gives "lc10 255". The copy
         // keeps group 1, layer 2, width 5 and the bit of kAt.
         TJwwEntAttr at = kAt; at.Col = 10; d.A_SCol(255); d.A_Solid2(at, 0, 0, 1, 1); },
     {"lc10 255", "lw5", "z1", "sl 0 0 1 1"}},
};
// clang-format on

class Kind : public ReplayTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kind, SendsItsAttributesThenItself) {
    TJGdata d;
    // The cases expect lw lines, so widths are switched on here; tests that leave WidF alone
    // expect none.
    d.WidF = true;
    GetParam().add(d);
    // Group 1 and layer 2 come from kAt, which every case uses, so they are added here and left
    // out of the table.
    Strings expected{"lg1", "ly2"};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    // The host's current layer group and layer come back at the end.
    expected.insert(expected.end(), {"lg0", "ly0"});
    EXPECT_EQ(Replay(d), expected);
}

// The case name becomes part of the test name. GoogleTest wants such names unique and made of
// ASCII letters and digits, which a new table entry has to respect.
INSTANTIATE_TEST_SUITE_P(Replay, Kind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- order and memory -------------------------------------------------------------

TEST_F(ReplayTest, EmptyLists) {
    TJGdata d;
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0"}));
    // After this call and the S_Init in Replay, the output and the attribute memory start afresh:
    // ly0 is expected a second time although the first replay had sent it. The entity lists are
    // not emptied by it, as later tests rely on.
    d.StopJwwGaibu();
    d.Zusun = true;
    d.CurLGrp = 2;
    EXPECT_EQ(Replay(d), (Strings{"bz", "lg2", "ly0"}));
}

TEST_F(ReplayTest, EqualAttributesAreWrittenOnce) {
    TJGdata d;
    d.A_Line(0, 0, 1, 0);
    d.A_Line(0, 0, 2, 0);
    d.A_Col(5, 0);
    d.A_Circle(0, 0, 1);
    // The second line and the circle write just what differs from the memory: nothing for the
    // line, lc5 for the circle, whose line type is still 1. No layer commands close the list,
    // because the entities already lie on the host's group 0 and layer 0.
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "0 0 2 0", "lc5", "ci 0 0 1"}));
}

// The attribute bits hold for the next entity that the host reads: those of
// an entity that the writer drops as degenerate must not pass to the next.
TEST_F(ReplayTest, BitsOfADroppedEntityDoNotPassToTheNext) {
    // The first argument of AppendEnt is the kind number that the order list stores, here 1 line,
    // 2 circle, 4 text, 7 dimension and 9 two-point solid, and it must match the list passed with
    // it. The new entity starts with zeros, which is what makes most of these degenerate.
    const std::function<void(TJGdata&)> dropped[] = {
        [](TJGdata& d) { d.AppendEnt(2, d.EntCirc, d.EntCircN).att.Attr = 17; },  // radius 0
        [](TJGdata& d) { d.AppendEnt(1, d.EntLine, d.EntLineN).att.Attr = 17; },  // no length
        [](TJGdata& d) {
            // x2 = 1 gives the text a direction, which leaves its string as the reason for
            // dropping it. U+3000 is the ideographic space, so a blank of either width counts as
            // nothing to see.
            TJwwEntText& t = d.AppendEnt(4, d.EntText, d.EntTextN);
            t.att.Attr = 17;
            t.x2 = 1;
            t.st = u" \u3000 ";  // nothing to see
        },
        [](TJGdata& d) { d.AppendEnt(9, d.EntSld2, d.EntSld2N).att.Attr = 17; },
        [](TJGdata& d) { d.AppendEnt(7, d.EntDim, d.EntDimN).att.Attr = 17; },
    };
    for (const auto& add : dropped) {
        TJGdata d;
        add(d);
        d.A_Circle(0, 0, 5);
        const Strings lines = Replay(d);
        // Attribute bits go out as lines that begin with z, so a count of zero shows that no bit
        // of the dropped entity was left behind for the circle.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                      return l[0] == 'z';
                  }), 0) << testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "ci 0 0 5");
    }
    // Before an entity that is kept they go out as ever, once.
    TJGdata d;
    TJwwEntCircle& kept = d.AppendEnt(2, d.EntCirc, d.EntCircN);
    kept.att.Attr = 17;
    kept.cr = 1;
    d.A_Circle(0, 0, 5);
    // The value 17 is 16 + 1, bits 0 and 4, and yields z1 and z5. The appended circle has colour
    // and line type 0, hence lc0 and lt0, while A_Circle takes the current ones, 1 and 1. No z
    // line stands before the second circle, whose bits are 0.
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0", "lc0", "lt0", "z1", "z5", "ci 0 0 1", "lc1", "lt1",
                                  "ci 0 0 5"}));
}

// The writer's attribute memory: what decides the attribute commands that
// follow.
std::string Memory(const TJGdata& d) {
    // The memory is flattened into one string, so that a single comparison covers it and a failure
    // shows both states. A new attribute of the writer has to be added here, or a trace left in it
    // would go unnoticed.
    const bool flags[] = {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid,
                          d.w_FlgMjs,  d.w_FlgMbs, d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol};
    const double reals[] = {d.w_MjsW, d.w_MjsH, d.w_MjsD};
    const int32_t ints[] = {d.w_LGrp, d.w_Lay, d.w_Col, d.w_Ltp,   d.w_Wid,  d.w_Mjs,
                            d.w_MjsC, d.w_Mbs, d.w_PtCol, d.w_SlCol, d.w_Attr, d.w_IPNo};
    std::string m;
    for (bool f : flags) m += f ? '1' : '0';
    for (double v : reals) m += ' ' + std::to_string(v);
    for (int32_t v : ints) m += ' ' + std::to_string(v);
    return m + ' ' + varulo::platform::Utf16ToUtf8(d.w_Font);
}

// An entity that the writer drops leaves no trace of its bits: the replay
// writes the same lines, ends with the same count and the same memory as
// when the entity had none, whatever made the writer drop it.
TEST_F(ReplayTest, BitsOfADroppedEntityLeaveNoTrace) {
    const double kNaN = std::nan("");
    // Each case takes the bits as a parameter, so that the same entity can be built once with bits
    // and once without.
    const std::function<void(TJGdata&, int32_t)> dropped[] = {
        [](TJGdata& d, int32_t bits) {
            d.AppendEnt(2, d.EntCirc, d.EntCircN).att.Attr = bits;  // radius 0
        },
        [kNaN](TJGdata& d, int32_t bits) {
            TJwwEntCircle& c = d.AppendEnt(2, d.EntCirc, d.EntCircN);
            c.att.Attr = bits;
            c.cx = 1;
            c.cy = kNaN;  // formatted up to the value that is no number
            c.cr = 2;
        },
        [](TJGdata& d, int32_t bits) {
            TJwwEntText& t = d.AppendEnt(4, d.EntText, d.EntTextN);
            t.att.Attr = bits;
            t.x2 = 1;
            t.st = u" \u3000 ";
        },
        [](TJGdata& d, int32_t bits) {
            TJwwEntSld4& q = d.AppendEnt(11, d.EntSld4, d.EntSld4N);
            q.att.Attr = bits;
            q.x2 = 1;
            q.x3 = 0;  // P3 is P1: no area left
        },
        [kNaN](TJGdata& d, int32_t bits) {
            // The line part is sound, running from (0, 0) to (3, 0), and the text has a direction;
            // the bad value sits in the text. A dimension sends its msg and line before its text,
            // so the failure comes late, when earlier parts may already have been produced.
            TJwwEntDim& m = d.AppendEnt(7, d.EntDim, d.EntDimN);
            m.att.Attr = bits;
            m.lin.x2 = 3;
            m.txt.x2 = 1;
            m.txt.y1 = kNaN;
        },
    };
    for (size_t k = 0; k < std::size(dropped); ++k) {
        TJGdata with, without;
        // Both objects get the same calls in the same order; the bits of the dropped entity, 17
        // against 0, are the sole difference.
        for (auto [d, bits] : {std::pair{&with, 17}, std::pair{&without, 0}}) {
            d->WidF = true;
            // The text goes out with bits of its own, so the memory is not blank when the dropped
            // entity arrives. A_Attr(0) after it leaves the closing circle without bits, so any
            // extra z line would come from the dropped entity.
            d->A_Attr(3);
            d->A_Text(0, 5, 5, 1, 0, u"円");  // a line kept aside before the mark
            d->A_Attr(0);
            dropped[k](*d, bits);
            d->A_Circle(0, 0, 5);
            Replay(*d);
        }
        EXPECT_EQ(Lines(with), Lines(without)) << "case " << k;
        EXPECT_EQ(with.t_MemN, without.t_MemN) << "case " << k;
        // Lines stops at t_MemN, so a line left in the buffer beyond that count would show up here
        // and not in the comparison of the texts.
        EXPECT_EQ(with.t_Mem.Count(), without.t_Mem.Count()) << "case " << k;
        EXPECT_EQ(with.TempFileBytes(), without.TempFileBytes()) << "case " << k;
        EXPECT_EQ(Memory(with), Memory(without)) << "case " << k;
    }
}

// A count that the caller set below the buffer's stays as it was when the
// entity and its bits are taken back.
TEST_F(ReplayTest, TakingBackKeepsTheCallersCount) {
    TJGdata d;
    d.S_Init();
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    // Four lines have been sent by now: lg0, ly0, lc1 and lt1. Lowering the count hides the last
    // two without removing them.
    d.t_MemN = 2;
    TJwwEntCircle& c = d.AppendEnt(2, d.EntCirc, d.EntCircN);
    // Group, layer, colour and line type equal what has just been sent, so the bits are all that
    // this circle could add to the output before it is dropped.
    c.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, 17};  // radius 0: dropped
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(d.t_MemN, 2);
    EXPECT_EQ(d.t_Mem.Count(), 4);
    // The file bytes follow t_MemN, not the buffer: the two hidden lines are still counted above
    // but do not appear here.
    EXPECT_EQ(d.TempFileBytes(), "lg0\r\nly0\r\n");
}

TEST_F(ReplayTest, OrderListOrderAcrossKinds) {
    TJGdata d;
    d.A_Circle(0, 0, 1);
    d.A_Ten(5, 5);
    d.A_Circle(0, 0, 2);
    // The point's colour goes out as pn1 and is remembered apart from the line colour, so the
    // second circle needs no new lc1.
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "pn1", "pt 5 5", "ci 0 0 2"}));
}

TEST_F(ReplayTest, BlocksAndUnknownKindsAreNotSent) {
    TJGdata d;
    // A block has an entry in the order list like any other kind, yet S_EntAll is expected to pass
    // over it. The entries added below have no entity behind them and must be skipped without
    // reading a list out of bounds.
    TJwwEntBlk& b = d.AppendEnt(8, d.EntBlk, d.EntBlkN);
    b.nam = u"door";
    d.AddEntNo(0, 0);
    d.AddEntNo(16, 0);
    d.AddEntNo(2, 5);  // no such circle
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0"}));
}

TEST_F(ReplayTest, TwoReplaysWriteEverythingTwice) {
    TJGdata d;
    d.A_Circle(0, 0, 1);
    // The Replay helper is not used, because its S_Init would come between the two sends. The
    // second send appends to the first and finds its attributes in the memory, so the circle alone
    // is repeated.
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(Lines(d), (Strings{"lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "ci 0 0 1"}));
}

// ---- overrides --------------------------------------------------------------------

struct OverrideCase {
    const char* name;
    // In order: layer group, layer, colour, line type, width, text colour, the value of the cc
    // command, and fill colour; -1 keeps the entity's own.
    int32_t a[8];
    Strings lines;
};

void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

// A line, a text of standard kind 3, a point, a solid in colour 3, a solid
// in its own fill colour (colour 10) and a three-corner solid, all on group
// 1 layer 2, width 5.
void AddMixed(TJGdata& d) {
    d.WidF = true;
    d.A_LGrp(1);
    d.A_Lay(2);
    d.A_Col(3, 0);
    d.A_Ltp(4, 0);
    d.A_Wid(5);
    d.A_Mbs(2);
    d.A_Line(0, 0, 1, 0);
    // Kind 3 is given with zero sizes, and while the kind stands it goes out as plain cn3. An
    // override of the text colour turns it into a free size, and the kind's own measures then have
    // to be written out: "cn0 3 3 0 5".
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(0, 0, 0, 1, 0, u"T");
    // Points take their colour from here and not from A_Col, which is why the table expects pn6
    // beside lc3.
    d.A_PCol(6, 0);
    d.A_Ten(1, 1);
    d.A_Solid2(0, 0, 1, 1);
    d.A_Col(10, 0);
    d.A_SCol(255);
    d.A_Solid2(0, 0, 2, 2);
    d.A_Solid3(0, 0, 1, 0, 0, 1);
}

// clang-format off
const OverrideCase kOverrides[] = {
    {"None", {-1, -1, -1, -1, -1, -1, -1, -1},
     {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn6", "pt 1 1", "sl 0 0 1 1", "lc10 255", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"LayerOutOfRangeKeepsOwn", {16, 16, -1, -1, -1, -1, -1, -1},
     {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn6", "pt 1 1", "sl 0 0 1 1", "lc10 255", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"GroupAndLayer", {3, 15, -1, -1, -1, -1, -1, -1},
     {"lg3", "lyF", "lc3", "lt4", "lw5", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn6", "pt 1 1", "sl 0 0 1 1", "lc10 255", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"ColourTenSelectsTheFillColour", {-1, -1, 10, -1, -1, -1, -1, 65280},
     {"lg1", "ly2", "lc10", "lt4", "lw5", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn10", "pt 1 1", "lc10 65280", "sl 0 0 1 1", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"ColourReplacesTheFillColour", {-1, -1, 5, -1, -1, -1, -1, 65280},
     {"lg1", "ly2", "lc5", "lt4", "lw5", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn5", "pt 1 1", "sl 0 0 1 1", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"LineTypeAndWidth", {-1, -1, -1, 7, 9, -1, -1, -1},
     {"lg1", "ly2", "lc3", "lt7", "lw9", "0 0 1 0", "cn3", "cc2", kFont, "ch 0 0 1 0 \"T",
      "pn6", "pt 1 1", "sl 0 0 1 1", "lc10 255", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"TextColourKeepsTheKindsSize", {-1, -1, -1, -1, -1, 5, 4, -1},
     {"lg1", "ly2", "lc3", "lt4", "lw5", "0 0 1 0", "cn0 3 3 0 5", "cc4", kFont, "ch 0 0 1 0 \"T",
      "pn6", "pt 1 1", "sl 0 0 1 1", "lc10 255", "sl 0 0 2 2", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
};
// clang-format on

class Override : public ReplayTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(Override, AppliesToItsKinds) {
    TJGdata d;
    AddMixed(d);
    // The order of additions in AddMixed decides where commands appear. With colour 10 and fill
    // 65280 the line writes a bare lc10, the first solid writes lc10 65280, and the later solids
    // repeat nothing. With colour 5 the fill value is not used. Layer 15 is written as the
    // hexadecimal digit F, whereas 16 is out of range and leaves the entity's own. The closing lg0
    // and ly0 are the host's and take no override.
    EXPECT_EQ(Replay(d, GetParam().a), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Replay, Override, ::testing::ValuesIn(kOverrides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, DimensionOverrides) {
    TJGdata d;
    d.WidF = true;
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Dim(kAt, 0, 0, 3, 4, 1, 1, 1, 0, u"x");
    // A dimension is a line and a text in one, so both sets apply: 6, 7 and 8 to its line, 9 and 4
    // to its text. There is no slot for the attribute bits, so z1 stays.
    const int32_t a[8] = {-1, -1, 6, 7, 8, 9, 4, -1};
    EXPECT_EQ(Replay(d, a), (Strings{"lg1", "ly2", "lc6", "lt7", "lw8", "cn0 3 3 0 9", "cc4", kFont,
                                    "z1", "msg", "0 0 3 4", "cs 1 1 1 0 \"x", "lg0", "ly0"}));
}

// ---- polyline groups --------------------------------------------------------------

// Lines given as (x1, group); each line runs from (x1, 0) to (x1, 1).
void AddGroupedLines(TJGdata& d, std::initializer_list<std::pair<double, int32_t>> lines) {
    for (const auto& [x, group] : lines) {
        d.A_Line(x, 0, x, 1);
        // A_Line has just appended its entity, so that entity is the last one, at EntLineN - 1;
        // the group number is set on it there.
        d.EntLine[static_cast<size_t>(d.EntLineN) - 1].CrvNo = group;
    }
}

TEST_F(ReplayTest, PolylineGroupsGoOutLastAsBlocks) {
    TJGdata d;
    AddGroupedLines(d, {{1, 2}});
    d.A_Circle(0, 0, 1);
    AddGroupedLines(d, {{2, 0}, {3, 2}, {4, 1}});
    // Group 0 means no group, so the line at 2 goes out with the circle in list order. Then the
    // groups follow by number: group 1 holds the line at 4, group 2 the lines at 1 and 3 in the
    // order they were added, although the circle and another line stood between them.
    EXPECT_EQ(Replay(d, kKeep, true),
              (Strings{"lg0", "ly0", "lc1", "lt1", "ci 0 0 1", "2 0 2 1", "pl", "4 0 4 1", "#",
                       "pl", "1 0 1 1", "3 0 3 1", "#"}));
}

TEST_F(ReplayTest, MissingGroupNumberWritesNothing) {
    TJGdata d;
    AddGroupedLines(d, {{1, 1}, {3, 3}});
    // Group 2 has no lines, so no empty pair of pl and # may appear between the two blocks.
    EXPECT_EQ(Replay(d, kKeep, true),
              (Strings{"lg0", "ly0", "lc1", "lt1", "pl", "1 0 1 1", "#", "pl", "3 0 3 1", "#"}));
    d.StopJwwGaibu();
    // S_EntAll takes no notice of the group numbers: the same lines now go out plainly, in list
    // order.
    EXPECT_EQ(Replay(d), (Strings{"lg0", "ly0", "lc1", "lt1", "1 0 1 1", "3 0 3 1"}));
}

TEST_F(ReplayTest, AttributeChangesStandInsideTheBlock) {
    TJGdata d;
    d.A_Attr(1);
    AddGroupedLines(d, {{1, 1}});
    d.A_Attr(0);
    d.A_Col(5, 0);
    AddGroupedLines(d, {{2, 1}});
    // The colour and line type of the first line stand ahead of pl, but its bits come after it, as
    // does the change to colour 5 for the second line.
    EXPECT_EQ(Replay(d, kKeep, true),
              (Strings{"lg0", "ly0", "lc1", "lt1", "pl", "z1", "1 0 1 1", "lc5", "2 0 2 1", "#"}));
}

TEST_F(ReplayTest, ManyGroupsKeepTheirNumberOrder) {
    TJGdata d;
    // Groups 1..50 given backwards, two lines each, interleaved.
    for (int32_t g = 50; g >= 1; --g) AddGroupedLines(d, {{double(g), g}});
    // The second line of a group is added 50 entries after its first, so each block has to be
    // gathered from places far apart in the list.
    for (int32_t g = 50; g >= 1; --g) AddGroupedLines(d, {{g + 0.5, g}});
    Strings expected{"lg0", "ly0", "lc1", "lt1"};
    for (int32_t g = 1; g <= 50; ++g) {
        const std::string x = std::to_string(g), y = x + ".5";
        expected.insert(expected.end(),
                        {"pl", x + " 0 " + x + " 1", y + " 0 " + y + " 1", "#"});
    }
    EXPECT_EQ(Replay(d, kKeep, true), expected);
}

// ---- Escape -----------------------------------------------------------------------

TEST_F(ReplayTest, EscapeAtTheStartSendsNothing) {
    TJGdata d;
    d.Zusun = true;
    d.A_LGrp(2);
    for (int i = 1; i <= 3; ++i) d.A_Circle(0, 0, i);
    d.S_Init();
    d.S_Comment(u"before");
    // Escape counts as held from the poll with this number on, counted from 0, so the very first
    // poll sees it.
    varulo::platform::headless::HoldEscapeFromPoll(0);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    // The comment written before the send is discarded too, and no bz appears. Group 2 of the
    // circles is absent because none was reached; what remains is the host's own layer.
    EXPECT_EQ(Lines(d), (Strings{"lg0", "ly0"}));
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 1);
}

TEST_F(ReplayTest, EscapeIsPolledEveryHundredEntities) {
    TJGdata d;
    for (int i = 1; i <= 250; ++i) d.A_Circle(0, 0, i);
    varulo::platform::headless::HoldEscapeFromPoll(-1);
    Replay(d);
    // Polls fall at positions 0, 100 and 200 of the 250 circles. The argument -1 leaves Escape
    // unpressed, so the replay runs to its end.
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 3);

    varulo::platform::headless::Reset();
    d.StopJwwGaibu();
    // The third poll, at position 200, is the first to see Escape. By then 200 circles have been
    // written, and they must all be discarded.
    varulo::platform::headless::HoldEscapeFromPoll(2);
    // The layer memory still holds group 0 from the first hundred: nothing
    // remains to be restored.
    EXPECT_EQ(Replay(d), Strings{});
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 3);
}

TEST_F(ReplayTest, EscapeBeforeAGroupDiscardsEverything) {
    for (long long from : {0, 1, 2}) {
        varulo::platform::headless::Reset();
        varulo::platform::headless::HoldEscapeFromPoll(from);
        TJGdata d;
        // The host's group differs from group 0 of the entities, so the lines that restore it
        // appear whether or not the circle was sent before the abort. Layer 0 is then written
        // again even where it was already in the memory, since the group has changed.
        d.CurLGrp = 1;
        AddGroupedLines(d, {{1, 1}, {2, 2}});
        d.A_Circle(0, 0, 1);
        // Polls: position 0, then before group 1, then before group 2.
        EXPECT_EQ(Replay(d, kKeep, true), (Strings{"lg1", "ly0"})) << "from poll " << from;
        // The replay stops at the poll that sees Escape; polls are counted from 0, hence one more
        // than its number.
        EXPECT_EQ(varulo::platform::headless::EscapePolls(), from + 1);
    }
}

// ---- round trip through the reader ------------------------------------------------

// What a value becomes when written and read back: 15 significant digits.
double Written(double v) { return StrToFloatN(FloatToStrN(v)); }

class RoundTrip : public ReplayTest {
protected:
    // The base class goes first here and last in TearDown, so the platform is reset around the
    // whole life of the folder. Each test gets its own fresh folder, so no earlier file can be
    // read by mistake.
    void SetUp() override {
        ReplayTest::SetUp();
        dir = test_support::MakeFreshFolder("varulo-exchange-replay");
        file = dir / "JWC_TEMP.TXT";
    }
    void TearDown() override {
        test_support::RemoveFolder(dir);
        ReplayTest::TearDown();
    }
    void ReadBack(TJGdata& out, const TJGdata& in) {
        // Binary mode keeps the CR LF pairs as they are on Windows. The stream is a temporary, so
        // it is flushed and closed at the end of this statement, before the reader opens the file.
        std::ofstream(file, std::ios::binary) << in.TempFileBytes();
        out.OpenTempFile(file.u16string());
        // The reader takes the first layer record for the host's current
        // layer; the host's own stays what it was.
        out.CurLGrp = in.CurLGrp;
        out.CurLay = in.CurLay;
    }
    fs::path dir, file;
};

// Random curves and lines with random attributes come back from the reader
// as they were sent, to the 15 digits of the file.
TEST_F(RoundTrip, CurvesAndLinesComeBackAsSent) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    // Groups, layers and widths run from 0 to 15. Pens stop at 9, which keeps colour 10 with its
    // separate fill value out of this test.
    std::uniform_int_distribution<int> exponent(-6, 6), small(0, 15), pen(1, 9), bits(0, 31);
    auto value = [&] { return mantissa(rng) * std::pow(10.0, exponent(rng)); };
    auto attr = [&] {
        int b = bits(rng);
        // Bits 8 and 16 are not combined in one entity: where both are drawn, 8 is cleared, so 31
        // becomes 23 and 24 becomes 16.
        if ((b & 8) && (b & 16)) b &= ~8;
        return TJwwEntAttr{0, small(rng), small(rng), pen(rng), pen(rng), small(rng), b};
    };
    TJGdata d;
    // Widths have to be written, or the comparison of Wid below would fail.
    d.WidF = true;
    d.MojiCode = true;
    for (int i = 0; i < 600; ++i) {
        switch (i % 3) {
        case 0: d.A_Line(attr(), value(), value(), value(), value()); break;
        // The small addend keeps the radius above zero, since a circle of radius 0 is dropped by
        // the writer and the counts would no longer agree. The order in which the arguments are
        // drawn is up to the compiler, which does no harm: what is read is compared with what was
        // stored.
        case 1: d.A_Circle(attr(), value(), value(), std::fabs(value()) + 1e-6); break;
        default:
            d.A_Arc(attr(), value(), value(), std::fabs(value()) + 1e-6, value(), value(),
                    std::fabs(value()) + 1e-6, value());
            break;
        }
    }
    Replay(d);
    TJGdata r;
    ReadBack(r, d);
    // The counts are asserted and not merely expected, because the loops below index both objects
    // by the counts of the first.
    ASSERT_EQ(r.EntN, d.EntN);
    ASSERT_EQ(r.EntLineN, d.EntLineN);
    ASSERT_EQ(r.EntCircN, d.EntCircN);
    ASSERT_EQ(r.EntArcN, d.EntArcN);
    auto sameAttr = [](const TJwwEntAttr& a, const TJwwEntAttr& b) {
        return a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col && a.Ltp == b.Ltp &&
               a.Wid == b.Wid && a.Attr == b.Attr;
    };
    for (int i = 0; i < d.EntN; ++i) {
        // The order list must match entry by entry, which shows that the sequence across the three
        // kinds survives and not just the content of each list.
        EXPECT_EQ(r.EntNo[i].yn, d.EntNo[i].yn);
        EXPECT_EQ(r.EntNo[i].no, d.EntNo[i].no);
    }
    for (int i = 0; i < d.EntLineN; ++i) {
        const TJwwEntLine &a = d.EntLine[i], &b = r.EntLine[i];
        EXPECT_TRUE(sameAttr(a.att, b.att)) << "line " << i;
        EXPECT_EQ(b.x1, Written(a.x1));
        EXPECT_EQ(b.y1, Written(a.y1));
        EXPECT_EQ(b.x2, Written(a.x2));
        EXPECT_EQ(b.y2, Written(a.y2));
    }
    for (int i = 0; i < d.EntCircN; ++i) {
        const TJwwEntCircle &a = d.EntCirc[i], &b = r.EntCirc[i];
        EXPECT_TRUE(sameAttr(a.att, b.att)) << "circle " << i;
        EXPECT_EQ(b.cx, Written(a.cx));
        EXPECT_EQ(b.cy, Written(a.cy));
        EXPECT_EQ(b.cr, Written(a.cr));
    }
    for (int i = 0; i < d.EntArcN; ++i) {
        const TJwwEntArc &a = d.EntArc[i], &b = r.EntArc[i];
        EXPECT_TRUE(sameAttr(a.att, b.att)) << "arc " << i;
        EXPECT_EQ(b.cx, Written(a.cx));
        EXPECT_EQ(b.cr, Written(a.cr));
        EXPECT_EQ(b.sa, Written(a.sa));
        EXPECT_EQ(b.ea, Written(a.ea));
        EXPECT_EQ(b.he, Written(a.he));
        EXPECT_EQ(b.ka, Written(a.ka));
    }
    // Sent once more, what was read writes the same bytes.
    Replay(r);
    // This works because a double read from 15 significant digits formats back to the same digits,
    // so a second pass loses nothing more. The closing layer lines agree because ReadBack carried
    // over the host's group and layer.
    EXPECT_EQ(r.TempFileBytes(), d.TempFileBytes());
}

TEST_F(RoundTrip, TextsAndSolidsComeBackAsSent) {
    TJGdata d;
    d.MojiCode = true;
    // Kind 0 has its own size, 2.5 by 3.5 with 0.25 between, and its own colour 7. These must come
    // from the file, as no standard kind supplies them.
    d.A_Mjs(0, 2.5, 3.5, 0.25, 7, 0);
    d.A_Font(u"ＭＳ 明朝");
    d.A_Mbs(5);
    // The blanks at both ends belong to the text and must survive the writing and the reading.
    d.A_Text(0, 1, 2, 0.5, 0.5, u"  円の複線  ");
    d.A_SCol(0x00FF80);
    d.A_Col(10, 0);
    d.A_Solid4(0, 0, 4, 0, 4, 3, 0, 3);
    d.A_SolidC(1, 1, 2, 0.5, 30, 10, 90, -1);
    // Leaving colour 10 ends the use of the fill value, so the last solid must come back with
    // plain colour 4.
    d.A_Col(4, 0);
    d.A_SolidG(1, 1, 2, 0.5, 30, 10, 90, 1.5);
    Replay(d);
    TJGdata r;
    ReadBack(r, d);
    ASSERT_EQ(r.EntTextN, 1);
    const TJwwEntText& t = r.EntText[0];
    EXPECT_EQ(t.st, u"  円の複線  ");
    EXPECT_EQ(t.fo, u"ＭＳ 明朝");
    EXPECT_EQ(t.cn, 0);
    EXPECT_EQ(t.cc, 5);
    // The sizes can be compared exactly without Written, since 2.5, 3.5 and 0.25 are exact in
    // binary and far shorter than 15 digits.
    EXPECT_EQ(t.mw, 2.5);
    EXPECT_EQ(t.mh, 3.5);
    EXPECT_EQ(t.md, 0.25);
    // The text's colour was given through A_Mjs, but a text that has been read holds it in the
    // colour of its common attributes.
    EXPECT_EQ(t.att.Col, 7);
    ASSERT_EQ(r.EntSld4N, 1);
    EXPECT_EQ(r.EntSld4[0].Color, 0x00FF80);
    EXPECT_EQ(r.EntSld4[0].att.Col, 10);
    ASSERT_EQ(r.EntSldCN, 1);
    EXPECT_EQ(r.EntSldC[0].fl, -1);
    ASSERT_EQ(r.EntSldGN, 1);
    EXPECT_EQ(r.EntSldG[0].att.Col, 4);
    EXPECT_EQ(r.EntSldG[0].ri, 1.5);
    Replay(r);
    EXPECT_EQ(r.TempFileBytes(), d.TempFileBytes());
}

}  // namespace
