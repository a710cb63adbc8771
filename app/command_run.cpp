// The command run: the exchange data from the window's showing to its
// closing, and the generation pass that OK starts.
#include "app/Unit1.h"
#include "app/offset/offset.h"
#include "common/MyFunc.h"
#include "platform/system.h"

namespace {

const std::u16string kExchangeName = u"JWC_TEMP.TXT";

// What became of the old exchange file after a failed save, as the user
// reads it.
std::u16string_view OldFileSaid(varulo::TOldFile old) {
    switch (old) {
        case varulo::TOldFile::None:
            return u"";
        case varulo::TOldFile::Removed:
            return u"元のファイルは削除しました。CAD には何も作図されません。";
        case varulo::TOldFile::Emptied:
            return u"元のファイルは空にしました。CAD には何も作図されません。";
        case varulo::TOldFile::Left:
            break;
    }
    return u"元のファイルが残ったため、CAD が選んだ図形を重ねて作図するおそれがあります。";
}

std::u16string NotWritten(const std::u16string& name, const varulo::TSaveFailure& failure) {
    std::u16string text = name + u" に書き込めませんでした（" + failure.why + u"）。";
    const std::u16string_view said = OldFileSaid(failure.old);
    if (!said.empty()) text.append(u"\n").append(said);
    return text;
}

}  // namespace

// A missing exchange file means that the CAD program did not start the
// command (a double click on it); one that cannot be read holds a selection
// that is not ours to replace. Either way OK draws nothing and writes
// nothing, and the status line says so from the start.
void TForm1::OpenExchange() {
    JG = std::make_unique<TJGdata>();
    const std::u16string name = AppPath + kExchangeName;
    std::u16string why;
    if (!JG->OpenTempFile(name, why)) {
        if (varulo::platform::ProbeFile(name).kind == varulo::platform::FileKind::Missing) {
            NoExchange = name + u" がありません。\nVarulo は CAD から起動してください。"
                                u"何も作図せずに終わります。";
            LabelM.SetText(u"CAD から起動してください");
        } else {
            NoExchange = name + u" を読めません（" + why + u"）。\n何も作図せずに終わります。"
                                u"ファイルはそのまま残します。";
            LabelM.SetText(u"JWC_TEMP.TXT を読めません");
        }
    }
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
    varulo::TSaveFailure failure;
    Written = JG->SaveTempFile(name, failure);
    if (Written) return;
    // The status line tells the truth before the message explains it.
    ShowStatus(u"JWC_TEMP.TXT に書き込めませんでした");
    varulo::platform::ShowMessage(*this, NotWritten(name, failure));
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
