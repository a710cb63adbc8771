// The caption in the window's older properties. FLTK writes the UTF-8
// caption into WM_NAME and WM_ICON_NAME typed as STRING, which is Latin-1:
// tools that read those properties show it garbled. They get it as
// compound text instead, or, should Xlib not convert it, as the caption's
// ASCII part; _NET_WM_NAME keeps FLTK's UTF-8.
#include <FL/x.H>
#include <X11/Xutil.h>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {
namespace {

std::string AsciiPart(const std::string& utf8) {
    std::string ascii;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) < 0x80) ascii.push_back(c);
    while (!ascii.empty() && (ascii.back() == ' ' || ascii.back() == '-')) ascii.pop_back();
    return ascii;
}

}  // namespace

void NameWindow(Fl_Window& window, const std::string& utf8) {
    std::string text = utf8;
    char* list[] = {text.data()};
    XTextProperty name{};
    if (Xutf8TextListToTextProperty(fl_display, list, 1, XCompoundTextStyle, &name) != Success) {
        if (name.value) XFree(name.value);
        text = AsciiPart(utf8);
        list[0] = text.data();
        name = {};
        if (XStringListToTextProperty(list, 1, &name) == 0) return;
    }
    XSetWMName(fl_display, fl_xid(&window), &name);
    XSetWMIconName(fl_display, fl_xid(&window), &name);
    XFree(name.value);
}

}  // namespace varulo::platform::fltk
