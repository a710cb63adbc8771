// The replay: every entity of the lists goes back to the host in the order
// of the order list, each after the attribute commands that give it its own
// attributes or the caller's overrides. The writer's memory keeps a run of
// entities with equal attributes down to one set of attribute commands.
#include <algorithm>
#include <utility>

#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"

using varulo::TLineBuffer;
using varulo::TRealTexts;

namespace {

constexpr int32_t kKeep = -1;        // an override that keeps each entity's own value
constexpr int32_t kFillColour = 10;  // the colour number that selects the fill colour
constexpr int32_t kEscPoll = 100;    // entities between two polls of the Escape key

int32_t Own(int32_t arg, int32_t own) { return arg == kKeep ? own : arg; }

int32_t OwnLayer(int32_t arg, int32_t own) { return arg >= 0 && arg <= 15 ? arg : own; }

int32_t OrderCount(const TJGdata& d) {
    return static_cast<int32_t>(std::min(static_cast<size_t>(std::max(d.EntN, 0)), d.EntNo.size()));
}

// The pen of lines, circles, arcs and dimension lines.
void SendPen(TJGdata& d, const TJwwEntAttr& att, int32_t col, int32_t ltp, int32_t wid) {
    d.S_Col(Own(col, att.Col), 0);
    d.S_Ltp(Own(ltp, att.Ltp), 0);
    d.S_Wid(Own(wid, att.Wid));
}

// The order positions of the lines of every polyline group, by group and
// then by position.
std::vector<std::pair<int32_t, int32_t>> GroupedLines(const TJGdata& d) {
    std::vector<std::pair<int32_t, int32_t>> lines;
    const int32_t count = OrderCount(d);
    for (int32_t i = 0; i < count; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        const TJwwEntLine* line = varulo::RecordAt<varulo::kEntLine>(d, e);
        if (line && line->CrvNo > 0) lines.emplace_back(line->CrvNo, i);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// ---- shared steps of the senders ------------------------------------------------

// The attribute bits hold for the next entity that the host reads: before
// an entity that the writer drops as degenerate they would pass to the
// entity after it. So they go out only before an entity that is kept. The
// bits and the entity commands write lines and format reals, nothing else,
// so the buffer, its count and the reals' memory are all there is to take
// back.
template <class Send>
void TJGdata::SendBitsAnd(int32_t attr, Send send) {
    if (attr == 0) return send();
    const TLineBuffer::THold hold(t_Mem);
    const TLineBuffer::TMark mark = t_Mem.Mark();
    const int32_t memN = t_MemN;
    const TRealTexts texts = w_RealTexts;
    S_Attr(attr);
    const int bits = t_Mem.Count();
    send();
    if (t_Mem.Count() > bits) return;
    t_Mem.Rewind(mark);
    t_MemN = memN;
    w_RealTexts = texts;
}

void TJGdata::SendLayer(const TJwwEntAttr& att, int32_t lgrp, int32_t lay) {
    S_LGrp(OwnLayer(lgrp, att.LGrp));
    S_Lay(OwnLayer(lay, att.Lay));
}

void TJGdata::SendFillColour(const TJwwEntAttr& att, int32_t color, int32_t col, int32_t rgb) {
    if (col == kKeep && att.Col == kFillColour) return S_SCol(color);
    if (col == kKeep) return S_Col(att.Col, 0);
    if (col == kFillColour) return S_SCol(rgb);
    S_Col(col, 0);
}

void TJGdata::SendTextKind(const TJwwEntText& t, int32_t tc, int32_t bp) {
    // In another colour a text goes out in the free size, which keeps the
    // size of its standard kind.
    if (tc == kKeep)
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    else
        S_Mjs(0, t.mw, t.mh, t.md, tc, 0);
    S_Mbs(Own(bp, t.cc));
    S_Font(t.fo);
}

void TJGdata::SendEntity(const TJwwEntNo& e, const int32_t a[8]) {
    using namespace varulo;
    using TSend = void (*)(TJGdata& d, int32_t n, const int32_t* a);
    // Each kind's sender with the overrides that concern it; block
    // insertions are never sent back.
    static constexpr struct {
        int32_t kind;
        TSend send;
    } kSenders[] = {
        {kEntLine, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntLine(n, a[0], a[1], a[2], a[3], a[4]); }},
        {kEntCirc, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntCirc(n, a[0], a[1], a[2], a[3], a[4]); }},
        {kEntArc, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntArc(n, a[0], a[1], a[2], a[3], a[4]); }},
        {kEntText, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntText(n, a[0], a[1], a[5], a[6]); }},
        {kEntPnt, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntPnt(n, a[0], a[1], a[2], a[4]); }},
        {kEntMark, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntMark(n, a[0], a[1], a[2], a[4]); }},
        {kEntDim, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntDim(n, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {kEntSld2, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSld2(n, a[0], a[1], a[2], a[7], a[4]); }},
        {kEntSld3, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSld3(n, a[0], a[1], a[2], a[7]); }},
        {kEntSld4, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSld4(n, a[0], a[1], a[2], a[7]); }},
        {kEntSldC, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSldC(n, a[0], a[1], a[2], a[7]); }},
        {kEntSldE, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSldE(n, a[0], a[1], a[2], a[7], a[4]); }},
        {kEntSldO, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSldO(n, a[0], a[1], a[2], a[7]); }},
        {kEntSldG, [](TJGdata& d, int32_t n, const int32_t* a) {
             d.S_EntSldG(n, a[0], a[1], a[2], a[7]); }},
    };
    if (!NamesRecord(*this, e)) return;
    for (const auto& s : kSenders)
        if (s.kind == e.yn) return s.send(*this, e.no, a);
}

// ---- the senders ----------------------------------------------------------------

void TJGdata::S_EntLine(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                        int32_t wid) {
    const TJwwEntLine& r = EntLine[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendPen(*this, r.att, col, ltp, wid);
    SendBitsAnd(r.att.Attr, [&] { S_Line(r.x1, r.y1, r.x2, r.y2); });
}

// A line of a polyline group opens its block when no block of its group is
// open, and closes it unless order position p + 1 holds the group's next line.
void TJGdata::S_EntLinep(int32_t n, int32_t p, int32_t& cur, int32_t lgrp, int32_t lay,
                         int32_t col, int32_t ltp, int32_t wid) {
    const TJwwEntLine& r = EntLine[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendPen(*this, r.att, col, ltp, wid);
    if (r.CrvNo > 0 && r.CrvNo != cur) {
        S_PLineStart();
        cur = r.CrvNo;
    }
    SendBitsAnd(r.att.Attr, [&] { S_Line(r.x1, r.y1, r.x2, r.y2); });
    const int64_t next = int64_t{p} + 1;
    bool goesOn = false;
    if (cur > 0 && next >= 0 && next < OrderCount(*this)) {
        const TJwwEntNo& e = EntNo[static_cast<size_t>(next)];
        const TJwwEntLine* line = varulo::RecordAt<varulo::kEntLine>(*this, e);
        goesOn = line && line->CrvNo == cur;
    }
    if (goesOn) return;
    if (cur > 0) S_PLineEnd();
    cur = 0;
}

void TJGdata::S_EntCirc(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                        int32_t wid) {
    const TJwwEntCircle& r = EntCirc[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendPen(*this, r.att, col, ltp, wid);
    SendBitsAnd(r.att.Attr, [&] { S_Circle(r.cx, r.cy, r.cr); });
}

void TJGdata::S_EntArc(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                       int32_t wid) {
    const TJwwEntArc& r = EntArc[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendPen(*this, r.att, col, ltp, wid);
    SendBitsAnd(r.att.Attr, [&] { S_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka); });
}

void TJGdata::S_EntText(int32_t n, int32_t lgrp, int32_t lay, int32_t tc, int32_t bp) {
    const TJwwEntText& r = EntText[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendTextKind(r, tc, bp);
    SendBitsAnd(r.att.Attr, [&] { S_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st); });
}

void TJGdata::S_EntPnt(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
    const TJwwEntPnt& r = EntPnt[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    S_PCol(Own(col, r.att.Col), 0);
    S_Wid(Own(wid, r.att.Wid));
    SendBitsAnd(r.att.Attr, [&] { S_Ten(r.px, r.py); });
}

void TJGdata::S_EntMark(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
    const TJwwEntMark& r = EntMark[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    S_PCol(Own(col, r.att.Col), 0);
    S_Wid(Own(wid, r.att.Wid));
    SendBitsAnd(r.att.Attr, [&] { S_Mark(r.px, r.py, r.bai, r.ang, r.cod); });
}

void TJGdata::S_EntDim(int32_t n, int32_t lgrp, int32_t lay, int32_t lc, int32_t ltp,
                       int32_t wid, int32_t tc, int32_t bp) {
    const TJwwEntDim& r = EntDim[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendPen(*this, r.lin.att, lc, ltp, wid);
    SendTextKind(r.txt, tc, bp);
    SendBitsAnd(r.att.Attr, [&] {
        S_Dim(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2,
                 r.txt.st);
    });
}

void TJGdata::S_EntSld2(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb,
                        int32_t wid) {
    const TJwwEntSld2& r = EntSld2[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    S_Wid(Own(wid, r.att.Wid));
    SendBitsAnd(r.att.Attr, [&] { S_Solid2(r.x1, r.y1, r.x2, r.y2); });
}

void TJGdata::S_EntSld3(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb) {
    const TJwwEntSld3& r = EntSld3[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    SendBitsAnd(r.att.Attr, [&] { S_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3); });
}

void TJGdata::S_EntSld4(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb) {
    const TJwwEntSld4& r = EntSld4[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    SendBitsAnd(r.att.Attr, [&] { S_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4); });
}

void TJGdata::S_EntSldC(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb) {
    const TJwwEntSldC& r = EntSldC[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    SendBitsAnd(r.att.Attr, [&] { S_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl); });
}

void TJGdata::S_EntSldE(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb,
                        int32_t wid) {
    const TJwwEntSldC& r = EntSldE[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    S_Wid(Own(wid, r.att.Wid));
    SendBitsAnd(r.att.Attr, [&] { S_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl); });
}

void TJGdata::S_EntSldO(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb) {
    const TJwwEntSldD& r = EntSldO[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    SendBitsAnd(r.att.Attr, [&] { S_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri); });
}

void TJGdata::S_EntSldG(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb) {
    const TJwwEntSldD& r = EntSldG[static_cast<size_t>(n)];
    SendLayer(r.att, lgrp, lay);
    SendFillColour(r.att, r.Color, col, rgb);
    SendBitsAnd(r.att.Attr, [&] { S_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri); });
}

// ---- the two replays ------------------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
    const int32_t a[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    w_ReplayAborted = false;
    // The replay says itself that its coordinates are on paper.
    if (Zusun) SendMem(u"bz");
    const int32_t count = OrderCount(*this);
    for (int32_t i = 0; i < count; ++i) {
        if (i % kEscPoll == 0 && PollAbort()) {
            StopJwwGaibu();
            break;
        }
        SendEntity(EntNo[static_cast<size_t>(i)], a);
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

// First everything but the lines of polyline groups, in order; then each
// group, from number 1 up, as one block of its lines in order.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                        int32_t a6, int32_t a7, int32_t a8) {
    const int32_t a[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    w_ReplayAborted = false;
    if (Zusun) SendMem(u"bz");
    bool aborted = false;
    int32_t cur = 0;
    const int32_t count = OrderCount(*this);
    for (int32_t i = 0; i < count; ++i) {
        if (i % kEscPoll == 0 && PollAbort()) {
            aborted = true;
            break;
        }
        const TJwwEntNo& e = EntNo[static_cast<size_t>(i)];
        const TJwwEntLine* line = varulo::RecordAt<varulo::kEntLine>(*this, e);
        if (!line)
            SendEntity(e, a);
        else if (line->CrvNo <= 0)
            S_EntLinep(e.no, i, cur, a1, a2, a3, a4, a5);
    }
    // Sorted by group and position, so each group's lines follow each other.
    const std::vector<std::pair<int32_t, int32_t>> grouped = GroupedLines(*this);
    const int64_t last = grouped.empty() ? 0 : grouped.back().first;
    size_t k = 0;
    for (int64_t g = 1; g <= last && !aborted; ++g) {
        aborted = PollAbort();
        cur = 0;
        for (; !aborted && k < grouped.size() && grouped[k].first == g; ++k) {
            const bool more = k + 1 < grouped.size() && grouped[k + 1].first == g;
            const int32_t p = more ? grouped[k + 1].second - 1 : count + 1;
            S_EntLinep(EntNo[static_cast<size_t>(grouped[k].second)].no, p, cur, a1, a2, a3, a4,
                       a5);
        }
    }
    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
