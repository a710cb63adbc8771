// TJGdata's initial state, its append rule and its release.
#include <gtest/gtest.h>

#include <vector>

#include "exchange/JwwGaibu.h"

namespace {

// Every field that DataInit sets, against its initial value.
void ExpectInitial(const TJGdata& d) {
    // The order list starts at length 0, not as a first block of spares, so EntNo[0] does not
    // exist until something has been appended.
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    const int32_t counts[] = {d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN, d.EntPntN,
                              d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N,
                              d.EntSld4N, d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
    for (int32_t n : counts) EXPECT_EQ(n, 0);
    EXPECT_TRUE(d.EntLine.empty() && d.EntCirc.empty() && d.EntArc.empty() &&
                d.EntText.empty() && d.EntPnt.empty() && d.EntMark.empty() &&
                d.EntDim.empty() && d.EntBlk.empty() && d.EntSld2.empty() &&
                d.EntSld3.empty() && d.EntSld4.empty() && d.EntSldC.empty() &&
                d.EntSldE.empty() && d.EntSldO.empty() && d.EntSldG.empty());
    // A failed ASSERT leaves only this helper, so the calling test carries on. The 100 entries
    // exist from the start while IPointN is 0: here the count is kept apart from the length.
    ASSERT_EQ(d.IPoints.size(), 100u);
    for (const TJwwIndPoint& p : d.IPoints) EXPECT_FALSE(p.flg);
    EXPECT_EQ(d.IPointN, 0);
    EXPECT_EQ(d.LGrpName, std::vector<std::u16string>(16));
    EXPECT_EQ(d.LayName, std::vector<std::u16string>(256));
    EXPECT_EQ(d.LGrpStat, std::vector<int32_t>(16, 0));
    EXPECT_EQ(d.LayStat, std::vector<int32_t>(256, 0));
    for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    // Entries run from 1 to 10, and entry 0 is deliberately outside the loop: a text of kind 0
    // takes its size from the free size, not from this table.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].mw, 3.0) << "kind " << k;
        EXPECT_EQ(d.Mojisyu[k].mh, 3.0) << "kind " << k;
        EXPECT_EQ(d.Mojisyu[k].md, 0.0) << "kind " << k;
        EXPECT_EQ(d.Mojisyu[k].mc, 2) << "kind " << k;
    }
    EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
    EXPECT_EQ(d.CurFont, u"");
    EXPECT_FALSE(d.MojiCode || d.Zusun || d.WidF);
    EXPECT_EQ(d.ZumenFile, u"");
    EXPECT_EQ(d.Jikukaku, 0.0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurMjs, 1);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_TRUE(d.w_FlgLGrp && d.w_FlgLay && d.w_FlgCol && d.w_FlgLtp && d.w_FlgWid &&
                d.w_FlgMjs && d.w_FlgMbs && d.w_FlgFont && d.w_FlgPCol && d.w_FlgSCol);
    EXPECT_EQ(d.w_Mjs, 1);
    EXPECT_EQ(d.w_MjsW, 2.0);
    EXPECT_EQ(d.w_MjsC, 1);
    EXPECT_EQ(d.w_PtCol, 1);
    EXPECT_EQ(d.w_SlCol, 0);
    EXPECT_EQ(d.w_CrvNo, 0);
    EXPECT_FALSE(d.w_CrvFl || d.w_DimFl);
    // A dimension that has no line of its own takes this one, so its start value matters: a unit
    // line from (0, 0) to (1, 0).
    const TJwwEntLine& s = d.EntSunLine;
    EXPECT_EQ(s.att.Col, 1);
    EXPECT_EQ(s.att.Ltp, 1);
    EXPECT_EQ(s.att.Attr, 0);
    EXPECT_EQ(s.CrvNo, 0);
    EXPECT_EQ(s.x1, 0.0);
    EXPECT_EQ(s.y1, 0.0);
    EXPECT_EQ(s.x2, 1.0);
    EXPECT_EQ(s.y2, 0.0);
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_EQ(d.t_PLineN, 0);
}

TEST(TJGdata, FreshObjectHasTheInitialValues) {
    TJGdata d;
    ExpectInitial(d);
}

// The changes cover flags, strings, a table entry, list elements and appended entities, so a reset
// that handles only some of these fails.
TEST(TJGdata, DataInitReturnsAUsedObjectToTheInitialValues) {
    TJGdata d;
    d.w_CrvNo = 4;
    d.w_CrvFl = d.w_DimFl = true;
    d.w_FlgCol = false;
    d.w_Font = u"x";
    d.CurFont = u"y";
    d.Mojisyu[3].mw = 9;
    // Index 18 lies past the first 16 names, so clearing only as many layer names as there are
    // groups would be noticed.
    d.LayName[18] = u"wall";
    d.IPoints[5].flg = true;
    d.EntSunLine.x2 = 7;
    // The caller has to pass the list and the counter that belong to the kind number, here 2 with
    // EntCirc and 15 with EntSldG.
    d.AppendEnt(2, d.EntCirc, d.EntCircN);
    d.AppendEnt(15, d.EntSldG, d.EntSldGN);
    d.DataInit();
    ExpectInitial(d);
}

TEST(TJGdata, GetWorkAttrCopiesTheWorkingAttributes) {
    TJGdata d;
    TJwwEntAttr a;
    d.GetWorkAttr(a);
    EXPECT_EQ(a.IPNo, 0);
    EXPECT_EQ(a.LGrp, 0);
    EXPECT_EQ(a.Lay, 0);
    EXPECT_EQ(a.Col, 1);
    EXPECT_EQ(a.Ltp, 1);
    EXPECT_EQ(a.Wid, 0);
    EXPECT_EQ(a.Attr, 0);
    // Seven different values, so that two fields copied into each other's place cannot pass.
    d.w_IPNo = 7;
    d.w_LGrp = 2;
    d.w_Lay = 3;
    d.w_Col = 4;
    d.w_Ltp = 5;
    d.w_Wid = 6;
    d.w_Attr = 9;
    d.GetWorkAttr(a);
    const int32_t got[] = {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
    const int32_t want[] = {7, 2, 3, 4, 5, 6, 9};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(got[k], want[k]) << "field " << k;
}

// A list's length is its count rounded up to a multiple of 1000.
TEST(TJGdata, ListsGrowInStepsOfAThousand) {
    // The cases sit on both sides of each step: the 1000th append still fits in 1000 elements, and
    // the 1001st lengthens the list to 2000.
    const struct {
        int appends;
        size_t length;
    } cases[] = {{1, 1000}, {999, 1000}, {1000, 1000}, {1001, 2000}, {2000, 2000}, {2001, 3000}};
    for (const auto& c : cases) {
        TJGdata d;
        for (int k = 0; k < c.appends; ++k) d.AppendEnt(2, d.EntCirc, d.EntCircN);
        EXPECT_EQ(d.EntCirc.size(), c.length) << c.appends << " appends";
        EXPECT_EQ(d.EntNo.size(), c.length) << c.appends << " appends";
        EXPECT_EQ(d.EntCircN, c.appends);
        EXPECT_EQ(d.EntN, c.appends);
    }
}

// The order list counts every kind together; each kind list only its own.
TEST(TJGdata, OrderListGrowsWithAllKindsTogether) {
    TJGdata d;
    // 600 of each kind keep both kind lists at 1000, while the 1200 entries together push the
    // order list to 2000.
    for (int k = 0; k < 600; ++k) {
        d.AppendEnt(2, d.EntCirc, d.EntCircN);
        d.AppendEnt(1, d.EntLine, d.EntLineN);
    }
    EXPECT_EQ(d.EntN, 1200);
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntCirc.size(), 1000u);
    EXPECT_EQ(d.EntLine.size(), 1000u);
    EXPECT_EQ(d.EntNo[1199].yn, 1);
    EXPECT_EQ(d.EntNo[1199].no, 599);
}

TEST(TJGdata, GrowingKeepsTheElementsAndZeroFillsTheSpares) {
    TJGdata d;
    // AppendEnt returns a reference to the element in the list, so the text is stored by writing
    // through it. After 1000 appends the list is exactly full, and the next one has to lengthen
    // it.
    for (int k = 0; k < 1000; ++k) d.AppendEnt(4, d.EntText, d.EntTextN).st = u"t";
    d.EntText[999].cn = 42;
    TJwwEntText& t = d.AppendEnt(4, d.EntText, d.EntTextN);
    EXPECT_EQ(&t, &d.EntText[1000]);
    EXPECT_EQ(d.EntText[0].st, u"t");
    EXPECT_EQ(d.EntText[999].cn, 42);
    // With 1001 texts in use, index 1999 is the last spare.
    EXPECT_EQ(d.EntText[1999].st, u"");
    EXPECT_EQ(d.EntText[1999].cn, 0);
}

TEST(TJGdata, OrderListRecordsKindAndIndexInOrder) {
    TJGdata d;
    d.AppendEnt(2, d.EntCirc, d.EntCircN);
    d.AppendEnt(1, d.EntLine, d.EntLineN);
    d.AppendEnt(2, d.EntCirc, d.EntCircN);
    ASSERT_EQ(d.EntN, 3);
    // Each pair is a kind and an index within that kind's list, so the second circle is {2, 1}
    // although it is third overall.
    const int32_t want[3][2] = {{2, 0}, {1, 0}, {2, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.EntNo[k].yn, want[k][0]) << "entry " << k;
        EXPECT_EQ(d.EntNo[k].no, want[k][1]) << "entry " << k;
    }
    EXPECT_EQ(d.EntCircN, 2);
    EXPECT_EQ(d.EntLineN, 1);
}

TEST(TJGdata, DataFreeEmptiesTheListsAndKeepsTheCounts) {
    TJGdata d;
    d.AppendEnt(2, d.EntCirc, d.EntCircN);
    d.AppendEnt(9, d.EntSld2, d.EntSld2N);
    d.DataFree();
    EXPECT_TRUE(d.EntCirc.empty() && d.EntSld2.empty() && d.EntNo.empty());
    // The lists that start with a fixed length are emptied too, so even LayName[0] is out of range
    // from here on.
    EXPECT_TRUE(d.IPoints.empty() && d.LayName.empty() && d.LGrpStat.empty());
    // After DataFree a count no longer bounds its list: EntN is 2 while EntNo has no elements.
    // DataInit sets the counts back to 0.
    EXPECT_EQ(d.EntCircN, 1);
    EXPECT_EQ(d.EntSld2N, 1);
    EXPECT_EQ(d.EntN, 2);
}

}  // namespace
