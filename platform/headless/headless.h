// The headless backend's controls for tests and for varulo-batch: no window
// at all. The form's controls keep their state in memory; message boxes and
// beeps are recorded (and the message printed to standard error); a test
// plays the user through SetUser and holds Escape from a chosen poll on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace varulo::platform::headless {

// Forgets every record, the user and the Escape script.
void Reset();
// The user who acts once the form has been shown. Without one, the user of
// varulo-batch acts: press the default button, then the cancel button if the
// form is still open.
void SetUser(std::function<void(Form&)> user);
// EscapeKeyDown() answers true from its n-th call on (0 is the first call);
// a negative n never.
void HoldEscapeFromPoll(long long n);
long long EscapePolls();
// Presses a button (runs its click handler while the form is open).
void Click(Control& button);
// The messages shown and the beeps sounded, in order.
const std::vector<std::u16string>& Messages();
int Beeps();
// The texts of every immediate repaint, in order, kept only while recording
// is on (off by default: a long pass repaints once per record).
void RecordRepaints(bool record);
const std::vector<std::u16string>& Repaints();
// Whether repainted status texts and messages are echoed to standard error
// (status texts at most ten a second, the last one always). On by default.
void SetEcho(bool echo);

}  // namespace varulo::platform::headless
