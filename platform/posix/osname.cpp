// UTF-16 file names to the UTF-8 names of the OS.
#include "platform/posix/osname.h"

#include <algorithm>

#include "platform/encoding.h"

namespace platform::posix {

namespace {

bool HasLoneSurrogate(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> OsName(std::u16string_view name) {
    if (name.empty() || std::ranges::find(name, u'\0') != name.end() || HasLoneSurrogate(name)) {
        return std::nullopt;
    }
    return Utf16ToUtf8(name);
}

}  // namespace platform::posix
