// Creation, initial values and the append rule of TJGdata.
#include <algorithm>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"

namespace {
// Swapping with an empty temporary lets the old storage be freed at the end of the statement;
// clear() alone would keep the capacity.
template <class T>
void Release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}
}  // namespace

// ---- TJGdata ------------------------------------------------------------------

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
    // The flags and the attribute memory start as the writer's do.
    S_Init();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    std::fill(std::begin(LGrpScale), std::end(LGrpScale), 1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (TJwwMojisyu& m : Mojisyu) m = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());

    EntN = 0;
    Release(EntNo);
    varulo::ForEachKind([this](const auto& kind) {
        this->*kind.count = 0;
        Release(this->*kind.list);
    });
    // TextOrDim copies this line into a dimension even if no line came before the text, so it must
    // not keep values from an earlier drawing.
    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    t_MemN = 0;
    t_Mem.Clear();
    t_PLineN = 0;
    Release(t_PLine);
    aCol = 0;
    aSCol = 0;
}

// Frees the lists but leaves the counts as they are, so DataInit has to run before records are
// appended again.
void TJGdata::DataFree() {
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    Release(EntNo);
    varulo::ForEachKind([this](const auto& kind) { Release(this->*kind.list); });
    t_Mem.Clear();
    Release(t_PLine);
}

// EntNo grows in blocks of 1000, so its size runs ahead of EntN: the 1st entry resizes it to 1000,
// the 1001st to 2000. Readers must stop at EntN, since the entries beyond it are only filler.
void TJGdata::AddEntNo(int32_t kind, int32_t index) {
    ++EntN;
    if (EntN % 1000 == 1) {
        Anticipate(EntNo, EntN);
        EntNo.resize(static_cast<size_t>(EntN) + 999);
    }
    EntNo[static_cast<size_t>(EntN) - 1] = TJwwEntNo{kind, index};
}

// Copies the working attributes without resetting them; the reader rules clear w_Attr and w_IPNo
// after each entity. Point and Mark then replace Col with w_PtCol.
void TJGdata::GetWorkAttr(TJwwEntAttr& attr) const {
    attr.IPNo = w_IPNo;
    attr.LGrp = w_LGrp;
    attr.Lay = w_Lay;
    attr.Col = w_Col;
    attr.Ltp = w_Ltp;
    attr.Wid = w_Wid;
    attr.Attr = w_Attr;
}
