// A document for the new entities of a command: the host's drawing, its
// settings, tables and current attributes, without its entities. Replayed,
// it sends only what the command built, in the encoding, units and
// attributes the host expects.
#include <algorithm>
#include <iterator>

#include "exchange/JwwGaibu.h"

namespace {

void CopyDrawing(TJGdata& to, const TJGdata& from) {
    to.MojiCode = from.MojiCode;
    to.Jikukaku = from.Jikukaku;
    to.ZumenFile = from.ZumenFile;
    std::copy(std::begin(from.LGrpScale), std::end(from.LGrpScale), std::begin(to.LGrpScale));
    to.ZumenXsize = from.ZumenXsize;
    to.ZumenYsize = from.ZumenYsize;
    std::copy(std::begin(from.Mojisyu), std::end(from.Mojisyu), std::begin(to.Mojisyu));
    std::copy(std::begin(from.RGB), std::end(from.RGB), std::begin(to.RGB));
    to.Zusun = from.Zusun;
    to.AreaX1 = from.AreaX1;
    to.AreaY1 = from.AreaY1;
    to.AreaX2 = from.AreaX2;
    to.AreaY2 = from.AreaY2;
}

void CopyCurrent(TJGdata& to, const TJGdata& from) {
    to.CurLGrp = from.CurLGrp;
    to.CurLay = from.CurLay;
    to.CurCol = from.CurCol;
    to.CurLtp = from.CurLtp;
    to.CurWid = from.CurWid;
    to.WidF = from.WidF;
    to.CurMjs = from.CurMjs;
    to.CurMjsW = from.CurMjsW;
    to.CurMjsH = from.CurMjsH;
    to.CurMjsD = from.CurMjsD;
    to.CurMjsC = from.CurMjsC;
    to.CurFont = from.CurFont;
}

void CopyTables(TJGdata& to, const TJGdata& from) {
    to.IPoints = from.IPoints;
    to.IPointN = from.IPointN;
    to.LGrpStat = from.LGrpStat;
    to.LGrpName = from.LGrpName;
    to.LayStat = from.LayStat;
    to.LayName = from.LayName;
}

}  // namespace

void TJGdata::StartFromHost(const TJGdata& host) {
    if (&host == this) {
        // DataInit would clear what is to be copied: keep it aside first.
        TJGdata kept;
        kept.StartFromHost(*this);
        return StartFromHost(kept);
    }
    DataInit();
    CopyDrawing(*this, host);
    CopyCurrent(*this, host);
    CopyTables(*this, host);
    S_Init();
}
