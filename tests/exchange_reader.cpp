// The exchange file reader: loading, the dispatch of a line to its rule, and
// the setting and attribute records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "exchange/JwwGaibu.h"
#include "exchange/record_forms.h"
#include "exchange/tokenizer.h"
#include "tests/support/exchange_file.h"

using varulo::RecordForm;
using varulo::TRecordForm;
using varulo::TTokenizer;

namespace {

using exchange_file::Read;
using exchange_file::ReadBytes;

// Reads short exchange texts into fresh TJGdata objects and compares the fields that the records
// should have set, or left alone. Most tests are tables: a case pairs a text with a check, and
// RunCases reads the text and hands the result to the check, so no state passes from one case to
// the next and an expected value that no record gives is the fresh object's own. The remaining
// tests load fixture files or raw bytes to cover encodings, line breaks and failures, and one asks
// RecordForm for the form of a split line.
struct RuleCase {
    const char* what;
    // Only a pointer is held, so text built at run time has to live in a named string until the
    // cases have run.
    const char* text;
    std::function<void(const TJGdata&)> check;
};

// The range is half open: end is one past the last case and is not read.
void RunCases(const RuleCase* begin, const RuleCase* end) {
    for (const RuleCase* c = begin; c != end; ++c) {
        // The trace adds the case's description to failures raised inside its check, which
        // otherwise would show only the lambda's line.
        SCOPED_TRACE(c->what);
        // The object that Read returns is a temporary that lives until this statement ends, so a
        // check may use its reference freely but must not keep it.
        c->check(*Read(c->text));
    }
}

// Deduces n from the array itself, so a table can grow without a count to keep in step.
template <size_t n>
void RunCases(const RuleCase (&cases)[n]) {
    RunCases(cases, cases + n);
}

// Both ends are included and each number has a blank before it, so the result can follow a keyword
// directly: "hs" + Numbers(1, 3) is "hs 1 2 3". It is empty when from is greater than to.
std::string Numbers(int from, int to) {
    std::string s;
    for (int k = from; k <= to; ++k) {
        s += ' ';
        s += std::to_string(k);
    }
    return s;
}

TEST(ReadSettings, Table) {
    // These strings are named because the cases below keep their c_str() pointers. Fifteen and
    // sixteen values stand on either side of the count that hs needs.
    const std::string hs15 = "hs" + Numbers(1, 15), hs16 = "hs" + Numbers(1, 16);
    // 400 values run well past the 356 that the record may fill.
    const std::string hrgb400 = "hrgb" + Numbers(1, 400);
    const RuleCase cases[] = {
        {"file= keeps the blanks of the path", "file=C:\\jww\\my plan.jww",
         [](const TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"C:\\jww\\my plan.jww"); }},
        {"file= anywhere in the first field wins over the later rules", "lgfile=x",
         [](const TJGdata& d) {
             // Five units, the length of "file=", are dropped from the start of the line and not
             // from where the key was found: "lgfile=x" loses "lgfil".
             EXPECT_EQ(d.ZumenFile, u"e=x");  // from the sixth unit on
             // The flag is still set, which shows that the lg rule did not also take the line.
             EXPECT_TRUE(d.w_FlgLGrp);
         }},
        {"hk sets the axis angle", "hk 0.5", [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0.5); }},
        {"hk without a value changes nothing", "hk 0.5\nhk",
         [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0.5); }},
        {"keywords are case-sensitive", "HK 0.5",
         [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0.0); }},
        {"hs with fifteen scales changes nothing", hs15.c_str(),
         [](const TJGdata& d) {
             // Group 0 would be 1 even if the record had been applied; the other fifteen groups
             // are what show that a short record is ignored as a whole.
             for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
         }},
        {"hs with sixteen scales sets them all", hs16.c_str(),
         [](const TJGdata& d) {
             // Values count from 1 and groups from 0, so the sixteenth value, 16, ends up in
             // LGrpScale[15].
             for (int g = 0; g < 16; ++g) EXPECT_EQ(d.LGrpScale[g], g + 1.0);
         }},
        {"hzs sets the paper", "hzs 420 297",
         [](const TJGdata& d) {
             EXPECT_EQ(d.ZumenXsize, 420.0);
             EXPECT_EQ(d.ZumenYsize, 297.0);
         }},
        {"hzs with one value changes nothing", "hzs 420",
         [](const TJGdata& d) { EXPECT_EQ(d.ZumenXsize, 1189.0); }},
        {"hcw, hch, hcd set the ten kinds' measures",
         "hcw 1 2 3 4 5 6 7 8 9 10\nhch 11 12 13 14 15 16 17 18 19 20\n"
         "hcd 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1",
         [](const TJGdata& d) {
             // The kinds are numbered from 1, so the first value goes to Mojisyu[1] and the tenth
             // to Mojisyu[10].
             EXPECT_EQ(d.Mojisyu[1].mw, 1.0);
             EXPECT_EQ(d.Mojisyu[10].mw, 10.0);
             EXPECT_EQ(d.Mojisyu[1].mh, 11.0);
             EXPECT_EQ(d.Mojisyu[10].mh, 20.0);
             EXPECT_EQ(d.Mojisyu[3].md, 0.3);
             // No record here gives a colour, so kind 5 keeps the one a fresh object has: the
             // measures and the colours are set independently.
             EXPECT_EQ(d.Mojisyu[5].mc, 2);
         }},
        {"hcw with nine values changes nothing", "hcw 1 2 3 4 5 6 7 8 9",
         [](const TJGdata& d) { EXPECT_EQ(d.Mojisyu[1].mw, 3.0); }},
        {"hcc sets the ten kinds' colours", "hcc 1 2 3 4 5 6 7 8 9 $A",
         [](const TJGdata& d) {
             EXPECT_EQ(d.Mojisyu[1].mc, 1);
             // A leading $ marks a hexadecimal number, so $A is 10.
             EXPECT_EQ(d.Mojisyu[10].mc, 10);
             EXPECT_EQ(d.Mojisyu[1].mw, 3.0);
         }},
        {"bz: paper coordinates", "bz", [](const TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
        {"hn sets the area", "hn 1 2 -3 4.5",
         [](const TJGdata& d) {
             EXPECT_EQ(d.AreaX1, 1.0);
             EXPECT_EQ(d.AreaY1, 2.0);
             EXPECT_EQ(d.AreaX2, -3.0);
             EXPECT_EQ(d.AreaY2, 4.5);
         }},
        {"hrgb with eight values", "hrgb 1 2 3 4 5 6 7 $FF",
         [](const TJGdata& d) {
             EXPECT_EQ(d.RGB[0], 1);
             EXPECT_EQ(d.RGB[7], 255);
             // Eight values fill RGB[0] to RGB[7]; the entry after them stays as it was.
             EXPECT_EQ(d.RGB[8], 0);
         }},
        {"hrgb with seven values changes nothing", "hrgb 1 2 3 4 5 6 7",
         [](const TJGdata& d) { EXPECT_EQ(d.RGB[0], 0); }},
        {"hrgb ignores the values past the 356th", hrgb400.c_str(),
         [](const TJGdata& d) {
             EXPECT_EQ(d.RGB[0], 1);
             // Each entry holds its index plus one, so the last value taken is 356 and the values
             // 357 to 400 are dropped.
             EXPECT_EQ(d.RGB[355], 356);
         }},
    };
    RunCases(cases);
}

TEST(ReadLayers, Table) {
    const RuleCase cases[] = {
        {"first lg sets the current group; a state only where given", "lg3 2\nlg5",
         [](const TJGdata& d) {
             // The first lg record fixes CurLGrp for good, while w_LGrp follows each later one:
             // after lg3 and lg5 they are 3 and 5.
             EXPECT_EQ(d.CurLGrp, 3);
             EXPECT_EQ(d.w_LGrp, 5);
             EXPECT_EQ(d.LGrpStat[3], 2);
             EXPECT_EQ(d.LGrpStat[5], 0);
         }},
        {"the group is one hexadecimal digit", "lgA",
         [](const TJGdata& d) { EXPECT_EQ(d.w_LGrp, 10); }},
        {"a letter that is no digit gives group 0", "lg4\nlgZ",
         [](const TJGdata& d) { EXPECT_EQ(d.w_LGrp, 0); }},
        {"lg without a digit gives group 0", "lg4\nlg 7",
         [](const TJGdata& d) {
             EXPECT_EQ(d.w_LGrp, 0);
             // The 7 is a field of its own, so it is the state and not the group's digit; it lands
             // under group 0, which the missing digit gives.
             EXPECT_EQ(d.LGrpStat[0], 7);
         }},
        {"ly stores its state under group * 16 + layer", "lg1\nly2 5",
         [](const TJGdata& d) {
             EXPECT_EQ(d.CurLay, 2);
             // Group 1 and layer 2 give the index 1 * 16 + 2 = 18.
             EXPECT_EQ(d.LayStat[18], 5);
         }},
        {"lgn names the working group", "lg3\nlgnFirst  floor",
         [](const TJGdata& d) {
             // The text has two blanks between the words and the name only one: an unquoted name
             // is put together again from its fields.
             EXPECT_EQ(d.LGrpName[3], u"First floor");
             // The flag falls with the first lg record, here lg3.
             EXPECT_TRUE(d.w_FlgLGrp == false);
         }},
        {"lgn is not a group record", "lgn5",
         [](const TJGdata& d) {
             // Had lgn5 been taken as an lg record the flag would be down. The name goes to group
             // 0, the working group before any lg record.
             EXPECT_TRUE(d.w_FlgLGrp);
             EXPECT_EQ(d.LGrpName[0], u"5");
         }},
        {"lyn names the working layer", "lgF\nlyE\nlyn\"Walls and doors",
         [](const TJGdata& d) { EXPECT_EQ(d.LayName[15 * 16 + 14], u"Walls and doors"); }},
        {"names keep non-ASCII text", "lynﾃｽﾄ 壁",
         [](const TJGdata& d) { EXPECT_EQ(d.LayName[0], u"ﾃｽﾄ 壁"); }},
    };
    RunCases(cases);
}

TEST(ReadAttributes, Table) {
    // The z cases add up bits: digit k sets the bit worth 2 to the power k - 1, so z3 then z1
    // gives 4 + 1 = 5 and z5 gives 16. A repeated digit changes nothing, and z6 has no bit.
    const RuleCase cases[] = {
        {"first lc sets the current colour", "lc3\nlc4",
         [](const TJGdata& d) {
             EXPECT_EQ(d.CurCol, 3);
             EXPECT_EQ(d.w_Col, 4);
         }},
        {"lc10 with a value sets the fill colour", "lc10 255",
         [](const TJGdata& d) {
             EXPECT_EQ(d.w_Col, 10);
             // The value after lc is stored only when the colour is 10, so the next case's lc5 7
             // must leave 255 in place.
             EXPECT_EQ(d.w_SlCol, 255);
         }},
        {"another colour with a value leaves the fill colour", "lc10 255\nlc5 7",
         [](const TJGdata& d) {
             EXPECT_EQ(d.w_Col, 5);
             EXPECT_EQ(d.w_SlCol, 255);
         }},
        {"first lt sets the current line type", "lt2\nlt5",
         [](const TJGdata& d) {
             EXPECT_EQ(d.CurLtp, 2);
             EXPECT_EQ(d.w_Ltp, 5);
         }},
        {"lw sets the width and marks that widths were given", "lw3\nlw1",
         [](const TJGdata& d) {
             EXPECT_EQ(d.CurWid, 3);
             EXPECT_EQ(d.w_Wid, 1);
             EXPECT_TRUE(d.WidF);
         }},
        {"the first non-empty font is the current font", "cn$\ncn$Mincho\ncn$Gothic",
         [](const TJGdata& d) {
             // The empty cn$ does not use up the first place, so Mincho still becomes the current
             // font; Gothic then changes the working font alone.
             EXPECT_EQ(d.CurFont, u"Mincho");
             EXPECT_EQ(d.w_Font, u"Gothic");
         }},
        {"a quoted font keeps its blanks", "cn\"$ＭＳ 明朝 Bold",
         [](const TJGdata& d) { EXPECT_EQ(d.w_Font, u"ＭＳ 明朝 Bold"); }},
        {"cn$ is not a text kind", "cn$5",
         [](const TJGdata& d) { EXPECT_TRUE(d.w_FlgMjs); }},
        {"first cn0 with values sets the current free size", "cn0 2.5 2.5 0.5 3",
         [](const TJGdata& d) {
             // The four values are width, height, spacing and colour, in that order. As the first
             // text kind of the file, the record sets the current values and the working ones
             // alike.
             EXPECT_EQ(d.CurMjs, 0);
             EXPECT_EQ(d.CurMjsW, 2.5);
             EXPECT_EQ(d.CurMjsH, 2.5);
             EXPECT_EQ(d.CurMjsD, 0.5);
             EXPECT_EQ(d.CurMjsC, 3);
             EXPECT_EQ(d.w_MjsW, 2.5);
             EXPECT_EQ(d.w_MjsC, 3);
         }},
        {"cn0 without values keeps the sizes", "cn0",
         [](const TJGdata& d) {
             EXPECT_EQ(d.w_Mjs, 0);
             EXPECT_EQ(d.w_MjsW, 2.0);
             EXPECT_EQ(d.CurMjsW, 2.0);
         }},
        {"a later cn0 changes only the working size", "cn5\ncn0 1 1.5 0.25 6",
         [](const TJGdata& d) {
             // The cn5 before it was the first text kind, so the current kind stays 5 and the
             // current width stays at the fresh 2.0; the cn0 reaches only the w_ fields.
             EXPECT_EQ(d.CurMjs, 5);
             EXPECT_EQ(d.CurMjsW, 2.0);
             EXPECT_EQ(d.w_Mjs, 0);
             EXPECT_EQ(d.w_MjsH, 1.5);
             EXPECT_EQ(d.w_MjsD, 0.25);
             EXPECT_EQ(d.w_MjsC, 6);
         }},
        {"a standard kind ignores values", "cn4 1 1 1 1",
         [](const TJGdata& d) {
             // Sizes are read from cn0 alone; for kind 4 the four values are passed over and the
             // working width stays 2.0.
             EXPECT_EQ(d.w_Mjs, 4);
             EXPECT_EQ(d.w_MjsW, 2.0);
         }},
        {"cc sets the base point", "cc4", [](const TJGdata& d) { EXPECT_EQ(d.w_Mbs, 4); }},
        {"a base point past 8 gives 0", "cc4\ncc9",
         [](const TJGdata& d) { EXPECT_EQ(d.w_Mbs, 0); }},
        {"z1 twice sets the bit once", "z1\nz1",
         [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 1); }},
        {"z3 then z1", "z3\nz1", [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 5); }},
        {"z5 and no z6", "z5\nz6", [](const TJGdata& d) { EXPECT_EQ(d.w_Attr, 16); }},
        {"pn sets the point colour", "pn5", [](const TJGdata& d) { EXPECT_EQ(d.w_PtCol, 5); }},
        {"pl twice", "pl\npl",
         [](const TJGdata& d) {
             // Each pl starts a new group with the next number, even while the one before it is
             // still open.
             EXPECT_EQ(d.w_CrvNo, 2);
             EXPECT_TRUE(d.w_CrvFl);
         }},
        {"msg opens a dimension and closes the polyline group", "pl\nmsg",
         [](const TJGdata& d) {
             // A dimension and a polyline group are never open together: msg closes the group, and
             // the next case shows pl closing the dimension.
             EXPECT_TRUE(d.w_DimFl);
             EXPECT_FALSE(d.w_CrvFl);
         }},
        {"pl closes the dimension", "msg\npl", [](const TJGdata& d) { EXPECT_FALSE(d.w_DimFl); }},
        {"# closes both", "msg\n#", [](const TJGdata& d) { EXPECT_FALSE(d.w_DimFl); }},
        {"# closes the polyline group", "pl\n#", [](const TJGdata& d) {
             EXPECT_FALSE(d.w_CrvFl);
             // Closing a group keeps its number, so a later pl goes on to 2 and does not reuse 1.
             EXPECT_EQ(d.w_CrvNo, 1);
         }},
    };
    RunCases(cases);
}

// Which records close a polyline group: every attribute record except the
// attribute bits, names and settings.
TEST(ReadAttributes, PolylineGroupClosers) {
    const struct {
        const char* record;
        bool closes;
    } cases[] = {{"lg1", true},  {"ly1", true},    {"lc2", true},     {"lt2", true},
                 {"lw2", true},  {"cn$F", true},   {"cn2", true},     {"cc2", true},
                 {"pn2", true},  {"msg", true},    {"#", true},       {"z1", false},
                 {"lgnA", false}, {"lynA", false}, {"hk 1", false},   {"bz", false},
                 {"hp1 2 3", false}, {"hhp1", false}, {"file=a", false}};
    for (const auto& c : cases) {
        // The pl line opens the group, so the flag read afterwards shows what the single record
        // after it did.
        const std::string text = std::string("pl\n") + c.record;
        EXPECT_EQ(Read(text)->w_CrvFl, !c.closes) << c.record;
    }
}

TEST(ReadIndicatedPoints, Table) {
    const RuleCase cases[] = {
        {"hp with the suffix ci", "hp3ci 10 20",
         [](const TJGdata& d) {
             const TJwwIndPoint& p = d.IPoints[3];
             EXPECT_TRUE(p.flg);
             EXPECT_EQ(p.x, 10.0);
             // The suffixes -, ln, ci and ch give the states 1 to 4, and no suffix gives 0; this
             // case and the next cover all five.
             EXPECT_EQ(p.y, 20.0);
             EXPECT_EQ(p.sta, 3);
             // Counts the points that were set and is not the highest number used: hp3 alone gives
             // 1.
             EXPECT_EQ(d.IPointN, 1);
         }},
        {"the suffixes give the state", "hp1 0 0\nhp2- 0 0\nhp4ln 0 0\nhp5ch 0 0",
         [](const TJGdata& d) {
             EXPECT_EQ(d.IPoints[1].sta, 0);
             EXPECT_EQ(d.IPoints[2].sta, 1);
             EXPECT_EQ(d.IPoints[4].sta, 2);
             EXPECT_EQ(d.IPoints[5].sta, 4);
             EXPECT_EQ(d.IPointN, 4);
         }},
        {"point numbers outside 1..99 change nothing", "hp0 1 2\nhp100 1 2\nhp99 1 2",
         [](const TJGdata& d) {
             EXPECT_FALSE(d.IPoints[0].flg);
             EXPECT_TRUE(d.IPoints[99].flg);
             // Of the three records only hp99 is counted; 0 and 100 lie just outside the range.
             EXPECT_EQ(d.IPointN, 1);
         }},
        {"hp without values changes nothing", "hp3\nhp4 1",
         [](const TJGdata& d) {
             // A point needs both coordinates: hp3 has none and hp4 only one, so neither is marked
             // as set.
             EXPECT_FALSE(d.IPoints[3].flg);
             EXPECT_FALSE(d.IPoints[4].flg);
             EXPECT_EQ(d.IPointN, 0);
         }},
        {"hhp sets the next entity's point", "hhp12",
         [](const TJGdata& d) { EXPECT_EQ(d.w_IPNo, 12); }},
        {"hhp with a suffix", "hhp12ln", [](const TJGdata& d) { EXPECT_EQ(d.w_IPNo, 12); }},
        {"hhp is not hp", "hhp3 1 2",
         [](const TJGdata& d) {
             EXPECT_EQ(d.w_IPNo, 3);
             // "hhp3 1 2" has the two values that an hp record needs, but the longer keyword must
             // keep it from setting a point.
             EXPECT_EQ(d.IPointN, 0);
         }},
    };
    RunCases(cases);
}

// A keyword whose field count fits no rule of its own falls through to the
// later rules; only the four-field rule takes any first field.
TEST(ReadDispatch, CountsThatDoNotFitFallThrough) {
    // In a fall through to the four-field rule the keyword itself becomes the first coordinate and
    // reads as 0: "hs 1 2 3" is the line from (0, 1) to (2, 3). Keywords whose rule accepts the
    // extra fields, such as hzs and lc2, add no entity, and a trailing blank is enough to stop "ci
    // 1 2 3 " from being a circle.
    const struct {
        const char* line;
        // Counts entities of all kinds, so it differs from lines where a keyword took the four
        // fields itself: BL gives one entity and no line.
        int entities;
        int lines;
        double x1, y1;  // of the line appended
    } cases[] = {
        {"hs 1 2 3", 1, 1, 0, 1},   {"hn 1 2 3", 1, 1, 0, 1},   {"pt 1 2 3", 1, 1, 0, 1},
        {"sl 1 2 3", 1, 1, 0, 1},   {"1 2 3 4", 1, 1, 1, 2},    {"a b c d", 1, 1, 0, 0},
        {"hzs 1 2 3", 0, 0, 0, 0},  {"hk 1 2 3", 0, 0, 0, 0},   {"lc2 1 2 3", 0, 0, 0, 0},
        {"pl 1 2 3", 0, 0, 0, 0},   {"BL 1 2 3", 1, 0, 0, 0},   {"ci 1 2 3 4", 0, 0, 0, 0},
        {"ci 1 2 3 ", 0, 0, 0, 0},  {"1 2 3 4 5", 0, 0, 0, 0},  {"sl 1 2 3 4 5", 0, 0, 0, 0},
        {"sl 1 2 3 4 5 6 7", 0, 0, 0, 0}, {"ch 1 2 3 4", 0, 0, 0, 0}, {"sc 1 2 3 4 5 6 7", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto d = Read(c.line);
        EXPECT_EQ(d->EntN, c.entities) << c.line;
        // Stops the test on a mismatch, because the checks below read the first line of the list.
        ASSERT_EQ(d->EntLineN, c.lines) << c.line;
        if (c.lines == 1) {
            EXPECT_EQ(d->EntLine[0].x1, c.x1) << c.line;
            EXPECT_EQ(d->EntLine[0].y1, c.y1) << c.line;
        }
    }
}

TEST(ReadDispatch, EmptyAndBlankLinesChangeNothing) {
    for (const char* text : {"", "\n\n", "   ", "\t", "\"", " \" x"}) {
        auto d = Read(text);
        // The brackets make blank and empty texts visible in a failure message.
        EXPECT_EQ(d->EntN, 0) << "[" << text << "]";
        EXPECT_EQ(d->ZumenFile, u"") << "[" << text << "]";
    }
}

// ---- loading ----------------------------------------------------------------

std::string Fixture(const char* name) {
    return std::string(VARULO_FIXTURES) + "/reader/" + name;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros work only in functions that return void. After a
// failed load the caller still gets an object, so callers assert a count before they read a
// record.
std::unique_ptr<TJGdata> ReadFixture(const char* name) {
    auto d = std::make_unique<TJGdata>();
    EXPECT_TRUE(d->OpenTempFile(varulo::platform::Utf8ToUtf16(Fixture(name)))) << name;
    return d;
}

// The same records in four encodings: only the UTF-8 mark sets MojiCode.
TEST(OpenTempFile, EncodingByByteOrderMark) {
    const struct {
        const char* file;
        // The expected MojiCode. The UTF-16 files have a mark too and still leave it false.
        bool utf8;
    } cases[] = {{"encoding_utf8_bom.txt", true},
                 {"encoding_utf16le_bom.txt", false},
                 {"encoding_utf16be_bom.txt", false},
                 {"encoding_cp932_no_bom.txt", false}};
    for (const auto& c : cases) {
        auto d = ReadFixture(c.file);
        EXPECT_EQ(d->MojiCode, c.utf8) << c.file;
        ASSERT_EQ(d->EntTextN, 1) << c.file;
        EXPECT_EQ(d->EntText[0].st, u"文字 ｶﾅ テキスト") << c.file;
        EXPECT_EQ(d->LayName[0], u"壁") << c.file;
        ASSERT_EQ(d->EntCircN, 1) << c.file;
        EXPECT_EQ(d->EntCirc[0].cr, 3.0) << c.file;
    }
}

TEST(OpenTempFile, SplitsLinesAtCrLfCrAndLf) {
    auto d = ReadFixture("line_breaks_mixed.txt");
    ASSERT_EQ(d->EntCircN, 4);
    // The radii 1 to 4 in file order show that no line was lost, joined to its neighbour or moved.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d->EntCirc[k].cr, k + 1.0);
}

TEST(OpenTempFile, NulEndsTheText) {
    auto d = ReadFixture("nul_ends_text.txt");
    EXPECT_EQ(d->EntCircN, 1);
}

TEST(OpenTempFile, InvalidBytesBecomeReplacementCharacters) {
    auto d = ReadFixture("invalid_utf8.txt");
    ASSERT_EQ(d->EntTextN, 1);
    EXPECT_NE(d->EntText[0].st.find(u'\uFFFD'), std::u16string::npos);
    // The text before the bad bytes is kept, so the damage stays local and does not empty the
    // record.
    EXPECT_EQ(d->EntText[0].st.substr(0, 2), u"ab");
    EXPECT_EQ(d->EntCircN, 1);  // the line after it is read
}

TEST(OpenTempFile, HalfWidthKatakanaAreKept) {
    auto d = ReadFixture("halfwidth_katakana.txt");
    ASSERT_EQ(d->EntTextN, 1);
    EXPECT_EQ(d->EntText[0].st, u"ｶﾀｶﾅ ﾃｷｽﾄ｡");
    EXPECT_EQ(d->w_Font, u"ﾌｫﾝﾄ");
}

TEST(OpenTempFile, EveryKindOfRecord) {
    auto d = ReadFixture("every_kind.txt");
    // Indexed by the kind's code, 1 to 15; slot 0 is there only so that the code can be the index.
    bool seen[16] = {};
    for (int k = 0; k < d->EntN; ++k) seen[d->EntNo[k].yn] = true;
    for (int kind = 1; kind <= 15; ++kind) EXPECT_TRUE(seen[kind]) << "kind " << kind;
}

TEST(OpenTempFile, MissingOrUnreadableFileLeavesTheFreshObject) {
    // The folder is new, so the missing file is sure to be missing. The list below also tries a
    // path that exists but is a folder, and an empty path.
    const test_support::FreshFolder fresh("varulo-reader");
    const std::string folder = fresh.path().string();
    for (const std::string& name : {folder + "/no_such_file.txt", folder, std::string()}) {
        TJGdata d;
        EXPECT_FALSE(d.OpenTempFile(varulo::platform::Utf8ToUtf16(name))) << name;
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntN, 0);
    }
}

TEST(OpenTempFile, EmptyFileIsRead) {
    TJGdata d;
    // An empty file counts as read, unlike a missing one: the result tells whether the file could
    // be loaded, not whether it held records.
    EXPECT_TRUE(ReadBytes(d, ""));
    EXPECT_EQ(d.EntN, 0);
    TJGdata u;
    EXPECT_TRUE(ReadBytes(u, "\xEF\xBB\xBF"));
    // The encoding is taken from the mark alone, even when nothing follows it.
    EXPECT_TRUE(u.MojiCode);
}

// The forms that the reader's own table gives, for the host's check of a
// file that a command sent back: a keyword whose field count does not fit
// leaves the line to the later rules, and any four fields are a line.
TEST(RecordForm, ByKeywordAndFieldCount) {
    const struct {
        const char16_t* line;
        TRecordForm form;
    } cases[] = {
        {u"ci 0 0 1", TRecordForm::Keyword},
        {u"ci 0 0 1 0 90 1 0", TRecordForm::Keyword},
        {u"ci 0 0", TRecordForm::None},
        {u"ci 0 0 1 0 90", TRecordForm::None},
        {u"pt 1 2", TRecordForm::Keyword},
        {u"pt 1 2 3", TRecordForm::FourFields},
        {u"0 0 1 0", TRecordForm::FourFields},
        {u"a b c d", TRecordForm::FourFields},
        {u"sl 1 2 3 4", TRecordForm::Keyword},
        {u"sl 1 2 3 4 5", TRecordForm::None},
        {u"sl 1 2 3 4 5 6 7 8", TRecordForm::Keyword},
        {u"ch 0 0 1 0 \"A B", TRecordForm::Keyword},
        {u"hp1ln 2 3", TRecordForm::Keyword},
        {u"hp1", TRecordForm::None},
        {u"lgfile=x", TRecordForm::Keyword},
        {u"lyF 1", TRecordForm::Keyword},
        {u"z5", TRecordForm::Keyword},
        {u"z6", TRecordForm::None},
        {u"HK 0.5", TRecordForm::None},
        // Only the writer sends these; the reader skips them.
        {u"hq", TRecordForm::None},
        {u"h#note", TRecordForm::None},
        {u"", TRecordForm::None},
    };
    // One tokenizer serves all the lines, so each Split has to replace the fields of the line
    // before.
    TTokenizer fields;
    for (const auto& c : cases) {
        // RecordForm looks at the fields last split, so this has to come first.
        fields.Split(c.line);
        EXPECT_EQ(RecordForm(fields), c.form) << varulo::platform::Utf16ToUtf8(c.line);
    }
}

// Whatever the bytes, reading ends normally with finite numbers.
TEST(OpenTempFile, HostileInputReadsNormally) {
    // A single line of ten megabytes, far longer than one of the pieces in which the reader takes
    // a file.
    std::string longLine = "ch 1 2 3 4 \"" + std::string(10 * 1024 * 1024, 'x');
    std::string manyFields = "lgn";
    // Makes one name record of 20001 fields, the keyword included.
    for (int k = 0; k < 20000; ++k) manyFields += " f";
    // Text with a NUL in the middle needs its length given, since a string made from the pointer
    // alone would end at "ci 1 2 3".
    const char withNul[] = "ci 1 2 3\0\xFF\xFE garbage";
    const std::string inputs[] = {
        longLine,
        manyFields,
        "ci 1e999 NaN -1e999\nci inf 1 2\nhk 1e999",
        std::string(withNul, sizeof withNul - 1),
        "\xEF\xBB\xBF\xC3\x28 \xE2\x82 \xF0\x90\x28\nci 1 2 3",
        "\xFF\xFE\x00\xD8\x41\x00",  // UTF-16 with a lone surrogate
        "lg\xFF\nly\nlc\nlt\nlw\ncn\ncc\npn\nhp\nhhp\nhp 1 2\n",
    };
    for (const std::string& bytes : inputs) {
        TJGdata d;
        EXPECT_TRUE(ReadBytes(d, bytes));
        // 1e999 is beyond the range of a double and would become infinity in a plain conversion;
        // the words NaN and inf must not come through as such values either.
        for (int k = 0; k < d.EntCircN; ++k) EXPECT_TRUE(std::isfinite(d.EntCirc[k].cx));
        // Covers the same overflow in a setting, by way of the line hk 1e999.
        EXPECT_TRUE(std::isfinite(d.Jikukaku));
    }
}

}  // namespace
