// The program's start. The same start serves every build; only the window
// backend that is linked differs.
//
// Exit status: TRunEnd (Unit1.h); CannotStart when no window could be
// opened, which the backend has said on standard error.
#include "app/Unit1.h"

int main() {
    varulo::platform::Application::Initialize();
    varulo::platform::Application::SetMainFormOnTaskBar(true);
    varulo::platform::Application::SetTitle(kAppTitle);
    TForm1 form;
    Form1 = &form;
    const int status = varulo::platform::Application::Run(form);
    Form1 = nullptr;
    const TRunEnd end = status != 0 ? TRunEnd::CannotStart : form.RunEnd();
    return static_cast<int>(end);
}
