// TForm1: the fixed layout of the window and its four event handlers.
#include "app/Unit1.h"

#include <cmath>

#include "app/typed_number.h"

#include "common/MyFunc.h"
#include "common/tolerances.h"
#include "platform/system.h"

// Builds the window and carries one run from showing to closing. The constructor places the
// controls and connects the four handlers. FormShow derives the folder and settings paths, takes
// the folder lock, fills the controls from the fields and opens the exchange data. OK copies the
// controls back into the fields and sets OKflag; FormClose acts on that flag, then saves the
// settings and drops the lock. Refusal cuts this path short, and RunEnd turns the state left
// behind into the exit status.
TForm1* Form1 = nullptr;

namespace {

using Slot = varulo::platform::Control TForm1::*;

// Entry k - 1 of this table and of the two below belongs to slot k, so the three must keep the
// same order, or a radio button would select another box's distance.
constexpr Slot kRadios[20] = {
    &TForm1::RadioButton1,  &TForm1::RadioButton2,  &TForm1::RadioButton3,
    &TForm1::RadioButton4,  &TForm1::RadioButton5,  &TForm1::RadioButton6,
    &TForm1::RadioButton7,  &TForm1::RadioButton8,  &TForm1::RadioButton9,
    &TForm1::RadioButton10, &TForm1::RadioButton11, &TForm1::RadioButton12,
    &TForm1::RadioButton13, &TForm1::RadioButton14, &TForm1::RadioButton15,
    &TForm1::RadioButton16, &TForm1::RadioButton17, &TForm1::RadioButton18,
    &TForm1::RadioButton19, &TForm1::RadioButton20};

constexpr Slot kEdits[20] = {
    &TForm1::Edit1,  &TForm1::Edit2,  &TForm1::Edit3,  &TForm1::Edit4,  &TForm1::Edit5,
    &TForm1::Edit6,  &TForm1::Edit7,  &TForm1::Edit8,  &TForm1::Edit9,  &TForm1::Edit10,
    &TForm1::Edit11, &TForm1::Edit12, &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit15,
    &TForm1::Edit16, &TForm1::Edit17, &TForm1::Edit18, &TForm1::Edit19, &TForm1::Edit20};

constexpr double TForm1::*kValues[20] = {
    &TForm1::r01, &TForm1::r02, &TForm1::r03, &TForm1::r04, &TForm1::r05,
    &TForm1::r06, &TForm1::r07, &TForm1::r08, &TForm1::r09, &TForm1::r10,
    &TForm1::r11, &TForm1::r12, &TForm1::r13, &TForm1::r14, &TForm1::r15,
    &TForm1::r16, &TForm1::r17, &TForm1::r18, &TForm1::r19, &TForm1::r20};

constexpr char16_t kZeroRefused[] = u"複線間隔に「0」を指定しないで下さい。";

// Everything but the twenty slots, which stand in two columns of ten.
struct TPlacement {
    Slot control;
    int left, top, width, height;
    // Counts within the parent panel: the slots take 0 to 39 of Panel1, so its check boxes start
    // at 40, while the buttons in Panel2 start again at 0.
    int tabOrder;
    const char16_t* text;
};

constexpr TPlacement kPlacements[] = {
    {&TForm1::Panel1, 0, 0, 306, 351, 0, u""},
    {&TForm1::Label2, 0, 4, 306, 16, 0, u"複線間隔を入力／選択して下さい"},
    {&TForm1::Label3, 0, 20, 306, 16, 0, u"（20個まで登録可）"},
    {&TForm1::CheckBox1, 8, 288, 129, 17, 40, u"円弧を全円化"},
    {&TForm1::CheckBox2, 168, 288, 137, 17, 41, u"補助線色で作図"},
    {&TForm1::CheckBox3, 8, 312, 193, 17, 42, u"楕円弧を線分化　分割数："},
    {&TForm1::Edit21, 200, 309, 97, 21, 43, u"72"},
    {&TForm1::LabelM, 0, 335, 306, 16, 0, u"LabelM"},
    {&TForm1::Panel2, 0, 351, 306, 41, 1, u""},
    {&TForm1::Button1, 4, 4, 85, 35, 0, u"ＯＫ (&Y)"},
    {&TForm1::Button2, 100, 4, 130, 35, 1, u"キャンセル (&N)"},
};

}  // namespace

// The handlers capture this, so the form must stay at one address while they can be called.
TForm1::TForm1() : ExePath(varulo::platform::ExecutablePath(&ExePathWhy)) {
    LayOut();
    onShow = [this] { FormShow(); };
    onClose = [this] { FormClose(); };
    Button1.onClick = [this] { Button1Click(); };
    Button2.onClick = [this] { Button2Click(); };
}

TForm1::~TForm1() = default;

// k must be 1..20 in these three: it is not checked, and k - 1 indexes the table directly.
varulo::platform::Control& TForm1::SlotRadio(int k) { return this->*kRadios[k - 1]; }
varulo::platform::Control& TForm1::SlotEdit(int k) { return this->*kEdits[k - 1]; }
double& TForm1::SlotValue(int k) { return this->*kValues[k - 1]; }

void TForm1::LayOut() {
    caption = kAppTitle;
    clientWidth = 306;
    clientHeight = 392;
    colour = varulo::platform::MoneyGreen;
    for (const TPlacement& p : kPlacements) {
        varulo::platform::Control& c = this->*p.control;
        c.SetBounds(p.left, p.top, p.width, p.height);
        c.tabOrder = p.tabOrder;
        c.SetText(p.text);
    }
    for (Slot label : {&TForm1::Label2, &TForm1::Label3, &TForm1::LabelM}) {
        (this->*label).alignment = varulo::platform::Align::Centre;
        (this->*label).tabStop = false;
    }
    for (Slot panel : {&TForm1::Panel1, &TForm1::Panel2}) {
        (this->*panel).hasColour = true;
        (this->*panel).colour = varulo::platform::MoneyGreen;
    }
    Button1.isDefault = true;
    Button2.isCancel = true;
    // Slot 13, for example, has column 1 and row 2: y is 88, the radio button stands at 168 with
    // tab order 24, its box at 200 with 25. Tab thus goes from a button to its own box.
    for (int k = 1; k <= 20; ++k) {
        const int column = (k - 1) / 10, row = (k - 1) % 10;
        const int y = 40 + 24 * row;
        SlotRadio(k).SetBounds(8 + 160 * column, y, 41, 17);
        SlotRadio(k).tabOrder = 2 * (k - 1);
        SlotRadio(k).SetText(u"\u3000");  // one ideographic space
        SlotEdit(k).SetBounds(40 + 160 * column, y, 97, 21);
        SlotEdit(k).tabOrder = 2 * (k - 1) + 1;
        SlotEdit(k).numeric = true;
    }
    Edit21.numeric = true;
    RadioButton1.SetChecked(true);
}

void TForm1::FormShow() {
    if (ExePath.empty()) {
        Refuse(TRunEnd::CannotStart, u"Varulo 自身のフォルダがわかりません（" + ExePathWhy +
                                         u"）。\n何も読み書きせずに終わります。");
        return;
    }
    const size_t cut = ExePath.find_last_of(u"/\\");
    AppPath = cut == std::u16string::npos ? std::u16string() : ExePath.substr(0, cut + 1);
    const size_t dot = ExePath.find_last_of(u'.');
    // AppPath.size() is the index of the file name's first character, so a dot in a folder name or
    // at the start of the name is no extension: "/opt/v1.2/varulo" gives "/opt/v1.2/varulo.dat".
    const bool hasExtension = dot != std::u16string::npos && dot > AppPath.size();
    DatFile = (hasExtension ? ExePath.substr(0, dot) : ExePath) + u".dat";
    // One run per folder: a second one would write the same files.
    lock_ = std::make_unique<varulo::platform::FolderLock>(AppPath);
    if (lock_->state() == varulo::platform::FolderLock::State::Held) {
        Refuse(TRunEnd::FolderBusy, u"このフォルダでは、ほかの Varulo がすでに動いています。\n"
                                    u"何も読み書きせずに終わります。");
        return;
    }

    // Needs DatFile, and must precede the filling of the controls from the fields.
    OpenDatFile();

    // An rm outside 1..20, such as 0 or 21, falls back to slot 1 and never reaches the slot
    // tables.
    const int selected = rm >= 2 && rm <= 20 ? rm : 1;
    RadioButton1.SetChecked(true);
    if (selected != 1) SlotRadio(selected).SetChecked(true);
    // The keys start on the selected slot: a key typed at once changes no distance.
    activeControl = &SlotRadio(selected);
    for (int k = 1; k <= 20; ++k) SlotEdit(k).SetText(FloatToStrN(SlotValue(k)));
    CheckBox1.SetChecked(false);
    CheckBox2.SetChecked(false);
    CheckBox3.SetChecked(false);
    if (cb1 != 0) CheckBox1.SetChecked(true);
    if (cb2 != 0) CheckBox2.SetChecked(true);
    if (cb3 != 0) CheckBox3.SetChecked(true);
    Edit21.SetText(IntToStrN(sep));
    LabelM.SetText(u"");
    OKflag = false;

    // Comes after LabelM is cleared, because it may put its own notice there.
    OpenExchange();
}

void TForm1::TakeChoices() {
    // Text that gives no number is stored as 0; OK refuses that only in the selected slot.
    for (int k = 1; k <= 20; ++k) SlotValue(k) = TypedReal(SlotEdit(k).Text()).value_or(0);
    r = r01;
    rm = 1;
    for (int k = 2; k <= 20; ++k) {
        if (!SlotRadio(k).Checked()) continue;
        rm = k;
        r = SlotValue(k);
        break;
    }
    cb1 = CheckBox1.Checked() ? 1 : 0;
    cb2 = CheckBox2.Checked() ? 1 : 0;
    cb3 = CheckBox3.Checked() ? 1 : 0;
    // Unreadable text becomes 0 and so fails the range test too: "2" ends as 72, while 3 and 10000
    // are kept.
    sep = TypedInt(Edit21.Text()).value_or(0);
    if (sep < 3 || sep > 10000) {
        sep = 72;
        Edit21.SetText(u"72");
    }
}

// Without an exchange file nothing can be drawn, whatever the distance:
// that is said first, and the run ends (the choices are saved, as after
// any refused OK).
void TForm1::Button1Click() {
    TakeChoices();
    if (NoExchange) {
        varulo::platform::ShowMessage(*this, *NoExchange);
        Close();
        return;
    }
    // Tests the size alone, since a negative distance is valid and offsets inwards. The window
    // stays open for another try.
    if (std::fabs(r) < varulo::kTolerance) {
        varulo::platform::Beep();
        varulo::platform::ShowMessage(*this, kZeroRefused);
        return;
    }
    OKflag = true;
    Close();
}

// The controls are not read here, so closing saves the fields as they were loaded, or as an
// earlier refused OK set them.
void TForm1::Button2Click() {
    OKflag = false;
    Close();
}

void TForm1::FormClose() {
    // After a refusal neither settings nor exchange data were loaded; saving now would write the
    // fields' defaults.
    if (Refusal) return;
    // Must run before FreeExchange, which destroys the JG that the pass draws through.
    if (OKflag) GenerationPass();
    FreeExchange();
    SaveDatFile();
    // Nothing of the folder is touched after this.
    lock_.reset();
}

void TForm1::Refuse(TRunEnd end, const std::u16string& message) {
    // Set before Close, so that FormClose finds it and leaves the files alone.
    Refusal = end;
    varulo::platform::ShowMessage(*this, message);
    Close();
}

TRunEnd TForm1::RunEnd() const {
    if (Refusal) return *Refusal;
    // Tested before OKflag, which stays false without exchange data: the run would otherwise count
    // as NotDrawn. Cancel also ends as NoExchange then.
    if (NoExchange) return TRunEnd::NoExchange;
    if (!OKflag) return TRunEnd::NotDrawn;
    return Written ? TRunEnd::Drawn : TRunEnd::NotWritten;
}
