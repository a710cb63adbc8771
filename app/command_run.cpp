// The command run: the exchange data from the window's showing to its
// closing, and the generation pass that OK starts.
#include "app/Unit1.h"
#include "app/offset/offset.h"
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
    // The output goes into the new file as it grows: a pass of millions of
    // lines neither holds them all nor pauses to copy them.
    JG->StreamTempFile(AppPath + kExchangeName);
    ShowStatus(u"作図処理中です");
    if (JG->Zusun) JG->SendMem(u"bz");
    SendAttributes();
    OffsetCircles(abort);
    OffsetArcs(abort);
    ShowStatus(abort ? u"中断" : u"完了");
    JG->S_Col(JG->CurCol, 0);
    const std::u16string name = AppPath + kExchangeName;
    std::u16string failure;
    Written = JG->SaveTempFile(name, failure);
    if (!Written) platform::ShowMessage(*this, name + u" could not be written: " + failure + u".");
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
    StartProgress(u"円データ処理中です(", n);
    for (int32_t i = 1; i <= n; ++i) {
        ShowProgress(i);
        if (EscPressed()) {
            abort = true;
            return;
        }
        OffsetCircle(*JG, JG->EntCirc[i - 1], r);
    }
}

void TForm1::OffsetArcs(bool& abort) {
    const int32_t n = JG->EntArcN;
    StartProgress(u"円弧楕円データ処理中です(", n);
    for (int32_t j = 1; j <= n; ++j) {
        ShowProgress(j);
        if (EscPressed() || abort) {
            abort = true;
            return;
        }
        OffsetArc(*JG, JG->EntArc[j - 1], r, cb1 != 0, cb3 != 0, sep, abort);
    }
}

// The first and the last text of a pass are seen at once: the last one
// before the exchange file is written.
void TForm1::ShowStatus(std::u16string_view text) {
    LabelM.SetText(std::u16string(text));
    LabelM.RepaintNow();
}

// "head" i "/" n ")": the label builds the text only when it paints it, and
// a record changes only the count.
void TForm1::StartProgress(std::u16string_view head, int32_t n) {
    if (n <= 0) return;
    progress_ = 0;
    std::u16string tail(u"/");
    tail.append(IntToStrN(n)).push_back(u')');
    LabelM.SetTextMaker([this, head = std::u16string(head), tail] {
        std::u16string text(head);
        return text.append(IntToStrN(progress_)).append(tail);
    });
}

void TForm1::ShowProgress(int32_t i) {
    progress_ = i;
    LabelM.RepaintSoon();
}
