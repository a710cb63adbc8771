// FLTK's global options. The first time one is asked for, FLTK reads them
// from its preferences files, the system's (/etc/fltk) and the user's
// (~/.fltk), and writes both back whatever it found, creating them: the
// command would leave a file outside its folder on every run. Instead the
// options are set to FLTK's own defaults and marked as read, before
// anything asks.
//
// FLTK keeps them in private members and offers no way to set them without
// reading the files first. An explicit instantiation of a template may name
// private members, and hands their addresses to the function below.
#include <FL/Fl.H>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {
namespace {

void SetDefaults(unsigned char (&options)[Fl::OPTION_LAST], unsigned char& read);
void UseDefaults();

template <unsigned char (*Options)[Fl::OPTION_LAST], unsigned char* Read>
struct OptionsOf {
    friend void UseDefaults() { SetDefaults(*Options, *Read); }
};

template struct OptionsOf<&Fl::options_, &Fl::options_read_>;

// What FLTK assumes where no preferences file says otherwise.
void SetDefaults(unsigned char (&options)[Fl::OPTION_LAST], unsigned char& read) {
    options[Fl::OPTION_ARROW_FOCUS] = 0;
    options[Fl::OPTION_VISIBLE_FOCUS] = 1;
    options[Fl::OPTION_DND_TEXT] = 1;
    options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
    options[Fl::OPTION_FNFC_USES_GTK] = 1;
    read = 1;
}

}  // namespace

void UseDefaultOptions() { UseDefaults(); }

}  // namespace varulo::platform::fltk
