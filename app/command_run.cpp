// The command run: the exchange data from the window's showing to its
// closing, and the generation pass that OK starts.
#include "app/Unit1.h"
#include "app/offset.h"
#include "common/MyFunc.h"

namespace {

const std::u16string kExchangeName = u"JWC_TEMP.TXT";

}  // namespace

void TForm1::OpenExchange() {
    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(AppPath + kExchangeName);
    JG->S_Init();
    Label3.SetText(JG->Zusun ? u"（図寸mm値入力；20個まで登録可）"
                             : u"（実寸mm値入力；20個まで登録可）");
}

void TForm1::FreeExchange() { JG.reset(); }

// Runs on the user-interface thread without dispatching messages: only the
// status label is repainted, and Escape is read from the key state.
void TForm1::GenerationPass() {
    bool abort = false;
    ShowStatus(u"作図処理中です");
    if (JG->Zusun) JG->SendMem(u"bz");
    SendAttributes();
    OffsetCircles(abort);
    OffsetArcs(abort);
    ShowStatus(abort ? u"中断" : u"完了");
    JG->S_Col(JG->CurCol, 0);
    Written = JG->SaveTempFile(AppPath + kExchangeName);
}

// Everything that follows is drawn in the host's current attributes, or in
// the auxiliary colour.
void TForm1::SendAttributes() {
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    JG->S_Col(cb2 != 0 ? 9 : JG->CurCol, 0);
    JG->S_Ltp(JG->CurLtp, 0);
    JG->S_Wid(JG->CurWid);
}

void TForm1::OffsetCircles(bool& abort) {
    const int32_t n = JG->EntCircN;
    for (int32_t i = 1; i <= n; ++i) {
        ShowProgress(u"円データ処理中です(", i, n);
        if (EscPressed()) {
            abort = true;
            return;
        }
        OffsetCircle(*JG, JG->EntCirc[i - 1], r);
    }
}

void TForm1::OffsetArcs(bool& abort) {
    const int32_t n = JG->EntArcN;
    for (int32_t j = 1; j <= n; ++j) {
        ShowProgress(u"円弧楕円データ処理中です(", j, n);
        if (EscPressed() || abort) {
            abort = true;
            return;
        }
        OffsetArc(*JG, JG->EntArc[j - 1], r, cb1 != 0, cb3 != 0, sep, abort);
    }
}

void TForm1::ShowStatus(std::u16string_view text) {
    status_.assign(text);
    LabelM.SetText(status_);
    LabelM.RepaintNow();
}

// "head" i "/" n ")", built in place: this runs once per record, so the
// tail is formatted as bytes and widened in one step.
void TForm1::ShowProgress(std::u16string_view head, int32_t i, int32_t n) {
    char tail[40];
    int len = IntToChars(i, tail);
    tail[len++] = '/';
    len += IntToChars(n, tail + len);
    tail[len++] = ')';
    status_.assign(head);
    status_.resize(head.size() + static_cast<size_t>(len));
    for (int k = 0; k < len; ++k) status_[head.size() + static_cast<size_t>(k)] = static_cast<char16_t>(tail[k]);
    LabelM.SetText(status_);
    LabelM.RepaintNow();
}
