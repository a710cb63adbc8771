// The attribute commands. Each remembers the value that it last wrote and
// writes nothing while the value stays the same, unless its first-record flag
// asks for the line; so callers may repeat the full set before every entity.
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/shared_rules.h"

namespace {

using varulo::rules::InRange;

int32_t Component(int32_t v) { return InRange(v, 0, 255) ? v : 0; }

constexpr int32_t kFillColour = 10;  // the colour number that selects the fill colour

}  // namespace

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    SendGluedHex("lg", lgrp);
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // A layer number means a layer of the current group: name it again.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    SendGluedHex("ly", lay);
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    if (!w_FlgCol && col == w_Col) return;
    SendGlued("lc", col);
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = MapLtp(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    SendGlued("lt", ltp);
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
    // A host that sent no width does not take one back.
    if (!WidF) return;
    if (wid == -1) wid = CurWid;
    if (!InRange(wid, 0, 30000)) wid = 0;
    if (!w_FlgWid && wid == w_Wid) return;
    SendGlued("lw", wid);
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    varulo::rules::CurrentKindUnlessValid(*this, mjs, mw, mh, md, col);
    const bool freeSizeChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;
    if (mjs == 0) {
        // The colour goes out as a real like the sizes; the host reads it so.
        if (!SendReals("cn0", {mw, mh, md, static_cast<double>(col)})) return;
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    } else {
        SendGlued("cn", mjs);
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    if (!InRange(mbs, 0, 8)) mbs = 0;
    if (!w_FlgMbs && mbs == w_Mbs) return;
    SendGlued("cc", mbs);
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
    const std::u16string name(fnt.empty() || fnt == u"<>" ? std::u16string_view(CurFont) : fnt);
    if (!w_FlgFont && name == w_Font) return;
    // The quote makes the whole name one field for the host, blanks and all.
    SendGluedText("cn\"$", name);
    w_Font = name;
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = MapCol(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    SendGlued("pn", col);
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
    if (!InRange(col, 0, 0xFFFFFF)) col = 0;
    if (!w_FlgCol && w_Col == kFillColour && !w_FlgSCol && col == w_SlCol) return;
    SendReals("lc10", {}, col);
    w_SlCol = col;
    w_Col = kFillColour;
    w_FlgSCol = false;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    S_SCol(RGBColor(Component(r), Component(g), Component(b)));
}

void TJGdata::S_Attr(int32_t att) {
    if (att & 1) SendMem(u"z1");
    if (att & 2) SendMem(u"z2");
    if (att & 4) SendMem(u"z3");
    // Bit 16 takes the place of bit 8 for the host.
    if ((att & 8) && !(att & 16)) SendMem(u"z4");
    if (att & 16) SendMem(u"z5");
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    S_Attr((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) | (at5 ? 16 : 0));
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
