// File names for the wide-character API, and the system's reasons.
#include "platform/win32/system_name.h"

#include <charconv>

namespace varulo::platform::win32 {

std::optional<std::wstring> WinName(std::u16string_view name) {
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    // wchar_t is a UTF-16 code unit on Windows.
    return std::wstring(name.begin(), name.end());
}

HANDLE OpenToAsk(const std::wstring& name) {
    return CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileError ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    FileError out;
    if (n > 0 && text) out.assign(text, text + n);
    LocalFree(text);
    while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n' || out.back() == u' ' ||
                            out.back() == u'.' || out.back() == u'\u3002'))
        out.pop_back();
    if (out.empty()) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, error).ptr;
        out = u"システム エラー ";
        out.append(digits, end);
    }
    return out;
}

// The final path of what the name opens: the system's own answer for a link
// of any kind (Wine's links to Linux files carry no reparse attribute).
std::wstring FollowLinks(const std::wstring& name) {
    HANDLE h = OpenToAsk(name);
    if (h == INVALID_HANDLE_VALUE) return name;
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    if (n == 0 || n >= final.size()) return name;
    final.resize(n);
    return final;
}

}  // namespace varulo::platform::win32
