// Private to the POSIX backend: file names as the OS takes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

// The name in UTF-8, or nothing when the name is empty or has no exact form
// for the OS: a NUL would cut it short and a lone surrogate has no UTF-8
// encoding, so either would name some other file.
std::optional<std::string> OsName(std::u16string_view name);

}  // namespace platform::posix
