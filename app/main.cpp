// The program's start. The same start serves every build; only the window
// backend that is linked differs.
//
// Exit status: 0 when OK was accepted and the offsets were written back,
// 1 when the window closed without OK, 2 when OK was accepted but
// JWC_TEMP.TXT could not be written, and the backend's own non-zero status
// when no window could be opened.
#include "app/Unit1.h"

int main() {
    platform::Application::Initialize();
    platform::Application::SetMainFormOnTaskBar(true);
    platform::Application::SetTitle(kAppTitle);
    TForm1 form;
    Form1 = &form;
    const int status = platform::Application::Run(form);
    Form1 = nullptr;
    if (status != 0) return status;
    if (!form.OKflag) return 1;
    return form.Written ? 0 : 2;
}
