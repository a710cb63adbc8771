// File names for the wide-character API.
#include "platform/win32/system_name.h"

namespace platform::win32 {

std::optional<std::wstring> WinName(std::u16string_view name) {
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    // wchar_t is a UTF-16 code unit on Windows.
    return std::wstring(name.begin(), name.end());
}

}  // namespace platform::win32
