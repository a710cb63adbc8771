// The face the window draws with. FLTK draws a character that its face lacks
// as a box and looks for no other face, so the face is chosen by coverage:
// fontconfig's best match for the form's family that has every character of
// the form's texts, preferring a Japanese face, which keeps the form's own
// family where that has the glyphs.
#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include "platform/fltk/fltk.h"

namespace varulo::platform::fltk {
namespace {

void AddCharacters(FcCharSet& set, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                    text[i + 1] <= 0xDFFF;
        if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c >= 0x20) FcCharSetAddChar(&set, c);
    }
}

FcCharSet* CharactersOf(const Form& form) {
    FcCharSet* set = FcCharSetCreate();
    AddCharacters(*set, form.caption);
    AddCharacters(*set, ApplicationTitle());
    for (const Control* c : form.controls) AddCharacters(*set, c->Text());
    return set;
}

// The family name of the best match, or empty when fontconfig has none.
std::string MatchFamily(const Form& form) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUtf8(form.fontName).c_str()));
    FcCharSet* characters = CharactersOf(form);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcCharSetDestroy(characters);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string family;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        family = reinterpret_cast<const char*>(name);
    if (match) FcPatternDestroy(match);
    return family;
}

}  // namespace

void ChooseFace(const Form& form) {
    // FLTK keeps the pointer: the name must outlive every drawing.
    static std::string face;
    if (!FcInit()) return;
    std::string family = MatchFamily(form);
    if (family.empty()) return;
    face = " " + family;  // FLTK's prefix for the regular style
    Fl::set_font(FL_HELVETICA, face.c_str());
}

}  // namespace varulo::platform::fltk
