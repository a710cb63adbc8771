// The headless backend: controls keep their state in memory and the user is
// played by a function (a test's, or varulo-batch's press of OK).
#include <chrono>
#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/system.h"

namespace varulo::platform {
namespace {

struct State {
    std::function<void(Form&)> user;
    long long escapeFrom = -1;
    long long escapePolls = 0;
    std::vector<std::u16string> messages;
    int beeps = 0;
    bool recordRepaints = false;
    std::vector<std::u16string> repaints;
    bool echo = true;
    // status echo throttle
    std::chrono::steady_clock::time_point lastEcho{};  // the epoch until the first echo
    unsigned untimed = 0;  // repaints since the clock was last read
    bool pendingEcho = false;
    Control* pendingLabel = nullptr;  // whose text the pending echo prints
};

State& state() {
    static State s;
    return s;
}

void EchoStatus(const std::u16string& text) {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
    state().lastEcho = std::chrono::steady_clock::now();
    state().pendingEcho = false;
}

void FlushStatus() {
    if (state().echo && state().pendingEcho) EchoStatus(state().pendingLabel->MadeText());
}

void BatchUser(Form& form) {
    if (Control* ok = form.DefaultButton()) ok->Click();
    if (!form.IsOpen()) return;
    if (Control* cancel = form.CancelButton()) cancel->Click();
}

}  // namespace

std::u16string Control::Text() const { return maker_ ? maker_() : text_; }
void Control::SetText(const std::u16string& text) {
    maker_ = nullptr;
    text_ = text;
}
bool Control::Checked() const { return checked_; }
void Control::StoreChecked(bool checked) { checked_ = checked; }

// Both record and echo alike: standard error is no screen.
void Control::RepaintNow() { RepaintSoon(); }

void Control::RepaintSoon() {
    State& s = state();
    if (s.recordRepaints) s.repaints.push_back(MadeText());
    if (!s.echo || kind != ControlKind::Label) return;
    s.pendingLabel = this;
    s.pendingEcho = true;
    // A pass repaints once per record: after the first echo the clock is
    // read only every so many repaints, which still keeps ten a second.
    if (s.lastEcho != std::chrono::steady_clock::time_point{} && ++s.untimed % 64 != 0) return;
    if (std::chrono::steady_clock::now() - s.lastEcho >= std::chrono::milliseconds(100))
        EchoStatus(MadeText());
}

void Form::Dismiss() {}
bool Form::IsOpen() const { return open_; }
int Form::Left() const { return left; }
int Form::Top() const { return top; }

namespace Application {
void Initialize() {}
void SetMainFormOnTaskBar(bool) {}
void SetTitle(const std::u16string&) {}

int Run(Form& form) {
    form.open_ = true;
    if (form.onShow) form.onShow();
    if (state().user)
        state().user(form);
    else
        BatchUser(form);
    form.Close();
    FlushStatus();
    return 0;
}
}  // namespace Application

void ShowMessage(Form&, const std::u16string& text) {
    // The status shown before the message comes before it on standard error.
    FlushStatus();
    state().messages.push_back(text);
    if (state().echo) std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
}

void Beep() { ++state().beeps; }

namespace {

// The test's script answers for Escape (never down for varulo-batch).
bool ScriptedEscapeKeyDown() {
    State& s = state();
    bool down = s.escapeFrom >= 0 && s.escapePolls >= s.escapeFrom;
    ++s.escapePolls;
    return down;
}

const bool kAnswersForEscape = (SetEscapeKeyState(ScriptedEscapeKeyDown), true);

}  // namespace

namespace headless {
void Reset() {
    bool echo = state().echo;
    state() = State{};
    state().echo = echo;
}
void SetUser(std::function<void(Form&)> user) { state().user = std::move(user); }
void HoldEscapeFromPoll(long long n) { state().escapeFrom = n; }
long long EscapePolls() { return state().escapePolls; }
void Click(Control& button) { button.Click(); }
const std::vector<std::u16string>& Messages() { return state().messages; }
int Beeps() { return state().beeps; }
void RecordRepaints(bool record) { state().recordRepaints = record; }
const std::vector<std::u16string>& Repaints() { return state().repaints; }
void SetEcho(bool echo) { state().echo = echo; }
}  // namespace headless

}  // namespace varulo::platform
