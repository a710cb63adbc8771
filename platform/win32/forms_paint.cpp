// Colours, and the repaint of labels. A long pass repaints its status label
// once per record, far more often than anyone can read and, on Wine, at the
// cost of a round trip to the server each: those paints (RepaintSoon) are
// spaced out, and the last text is always painted, at the latest by the
// next RepaintNow, when the form closes or when the message loop next
// waits. Each status text painted on request is also written to standard
// error, as the other backends do.
#include <algorithm>
#include <cstdio>

#include "platform/system.h"
#include "platform/win32/forms_win32.h"

namespace varulo::platform::win32 {

namespace {

constexpr ULONGLONG kPaintIntervalMs = 40;

struct PendingLabel {
    Control* label;
    bool repaint;  // asked for by RepaintNow, not only a new text
};

struct LabelPaints {
    ULONGLONG painted = 0;
    std::vector<PendingLabel> pending;
};

LabelPaints& paints() {
    static LabelPaints p;
    return p;
}

HBRUSH BrushFor(Colour colour) {
    auto& brushes = session().brushes;
    for (const auto& [c, brush] : brushes)
        if (c == colour) return brush;
    HBRUSH brush = CreateSolidBrush(colour);  // Colour packs red, green, blue as COLORREF does
    brushes.emplace_back(colour, brush);
    return brush;
}

void Paint(const PendingLabel& p) {
    HWND window = WindowOf(*p.label);
    if (!window) return;
    const std::u16string& text = p.label->MadeText();
    SetWindowTextW(window, Wide(text));
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (p.repaint) std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
}

}  // namespace

void FillBackground(HWND window, HDC dc, Colour colour) {
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, BrushFor(colour));
}

// Labels, radio buttons and check boxes paint on their parent's colour.
LRESULT OnControlColour(HDC dc, HWND child, const Form& form) {
    const Control* c = ControlOf(child);
    const Colour colour = c ? c->Background() : form.colour;
    SetBkColor(dc, colour);
    return reinterpret_cast<LRESULT>(BrushFor(colour));
}

void DrawLabel(const DRAWITEMSTRUCT& item) {
    const Control* c = item.CtlType == ODT_STATIC ? ControlOf(item.hwndItem) : nullptr;
    if (!c) return;
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    FillRect(dc, &r, BrushFor(c->Background()));
    const HGDIOBJ font = SelectObject(dc, session().font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const bool centre = c->alignment == Align::Centre;
    SetTextAlign(dc, TA_BASELINE | TA_NOUPDATECP | (centre ? TA_CENTER : TA_LEFT));
    const int x = centre ? (r.left + r.right) / 2 : r.left;
    ExtTextOutW(dc, x, r.top + LabelBaseline(c->form.fontHeight), ETO_CLIPPED, &r, Wide(c->text_),
                static_cast<UINT>(c->text_.size()), nullptr);
    SelectObject(dc, font);
}

void MarkLabel(Control& label, bool repaint) {
    LabelPaints& p = paints();
    auto at = std::find_if(p.pending.begin(), p.pending.end(),
                           [&label](const PendingLabel& q) { return q.label == &label; });
    if (at == p.pending.end())
        p.pending.push_back({&label, repaint});
    else
        at->repaint = at->repaint || repaint;
    if (repaint && GetTickCount64() - p.painted >= kPaintIntervalMs) FlushLabels();
}

void FlushLabels() {
    LabelPaints& p = paints();
    if (p.pending.empty()) return;
    for (const PendingLabel& q : p.pending) Paint(q);
    p.pending.clear();
    p.painted = GetTickCount64();
}

void ReleasePaintResources() {
    paints().pending.clear();
    for (const auto& [colour, brush] : session().brushes) DeleteObject(brush);
    session().brushes.clear();
}

}  // namespace varulo::platform::win32
