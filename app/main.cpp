// The program's start. The same start serves every build; only the window
// backend that is linked differs.
//
// Exit status: TRunEnd (Unit1.h); CannotStart when no window could be
// opened, which the backend has said on standard error.
#include "app/Unit1.h"

int main() {
    platform::Application::Initialize();
    platform::Application::SetMainFormOnTaskBar(true);
    platform::Application::SetTitle(kAppTitle);
    TForm1 form;
    Form1 = &form;
    const int status = platform::Application::Run(form);
    Form1 = nullptr;
    const TRunEnd end = status != 0 ? TRunEnd::CannotStart : form.RunEnd();
    return static_cast<int>(end);
}
