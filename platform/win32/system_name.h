// Private to the Win32 backend: file names as the wide-character API takes
// them, and the shared helpers of the OS half.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace varulo::platform::win32 {

// The name as a wide string, or nothing when the name is empty or holds a
// NUL, which would cut it short and so name some other file.
std::optional<std::wstring> WinName(std::u16string_view name);

// Whether the system's ANSI code page is UTF-8 (a setting of newer Windows):
// the conversion flags and the default character do not apply to it.
bool AnsiIsUtf8();

// Opens what a name reaches (a file or a folder, links followed) only to
// ask about it: no reading, and nobody kept from it meanwhile.
// INVALID_HANDLE_VALUE when it is not there.
HANDLE OpenToAsk(const std::wstring& name);

// The system's words for an error code, in the user's language.
FileError ErrorText(DWORD error);

// The name with a symbolic link at its end followed to the file it names,
// so that a file written there replaces the link's target and the link
// stays; the name itself when it names nothing. Otherwise the file's final
// path, which may be written in another form (\\?\ and the drive or share).
std::wstring FollowLinks(const std::wstring& name);

}  // namespace varulo::platform::win32
