// Private to the POSIX backend: file names as the OS takes them, and its
// reasons for a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace varulo::platform::posix {

// The name in the bytes the OS takes, or nothing when the name is empty or
// has no exact form for the OS: a NUL would cut it short, and a lone
// surrogate other than an escaped byte (see FromOsName) has no encoding, so
// either would name some other file.
std::optional<std::string> OsName(std::u16string_view name);

// A name the OS gave, as text: UTF-8 where it is UTF-8, and each byte that
// is not (a folder named in another encoding) as the lone surrogate
// U+DC80..U+DCFF, which OsName turns back into that byte. So a name read
// from the OS always reaches the same file again.
std::u16string FromOsName(std::string_view bytes);

// The OS's words for an error number.
FileError ErrorText(int error);

// The name with every symbolic link at its end followed, so that a file
// written at the result replaces the link's target and the link stays; the
// name itself when it is no link or names nothing. Nothing when the links
// go round (error is then set).
std::optional<std::string> FollowLinks(const std::string& name, int& error);

}  // namespace varulo::platform::posix
