// UTF-16 file names to the byte names of the OS, and back.
#include "platform/posix/system_name.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/encoding.h"

namespace varulo::platform::posix {

namespace {

// A byte of a name that is not UTF-8, kept as a lone low surrogate.
constexpr char16_t kEscapeFirst = 0xDC80, kEscapeLast = 0xDCFF;

bool IsEscapedByte(char16_t c) { return c >= kEscapeFirst && c <= kEscapeLast; }

// Appends the name's run [from, to) that holds no escaped byte; false when
// it holds a lone surrogate, which has no bytes.
bool AppendText(std::u16string_view run, std::string& out) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (IsHighSurrogate(run[i]) && i + 1 < run.size() && IsLowSurrogate(run[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(run[i]) || IsLowSurrogate(run[i])) {
            return false;
        }
    }
    AppendUtf8(run, out);
    return true;
}

// The length of the valid UTF-8 sequence at the start of bytes, 0 when it
// is not one (the decoder's own rules: no overlong form, no surrogate, at
// most U+10FFFF).
std::size_t ValidSequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                               : lead < 0xF5                 ? 4
                                                             : 0;
    if (length == 0 || length > bytes.size()) return 0;
    const std::string_view sequence = bytes.substr(0, length);
    if (sequence == "\xEF\xBF\xBD") return length;  // U+FFFD itself
    return Utf8ToUtf16(sequence).find(u'\uFFFD') == std::u16string::npos ? length : 0;
}

}  // namespace

std::optional<std::string> OsName(std::u16string_view name) {
    if (name.empty() || std::ranges::find(name, u'\0') != name.end()) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsEscapedByte(name[i])) continue;
        if (!AppendText(name.substr(start, i - start), out)) return std::nullopt;
        if (i < name.size()) out.push_back(static_cast<char>(name[i] - 0xDC00));
        start = i + 1;
    }
    return out;
}

std::u16string FromOsName(std::string_view bytes) {
    std::u16string out;
    std::size_t start = 0, i = 0;
    while (i < bytes.size()) {
        const std::size_t length = ValidSequence(bytes.substr(i));
        if (length > 0) {
            i += length;
            continue;
        }
        out += Utf8ToUtf16(bytes.substr(start, i - start));
        out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
        start = ++i;
    }
    out += Utf8ToUtf16(bytes.substr(start));
    return out;
}

// The user's language for the system's reasons, as the environment names it
// (LC_ALL, LC_MESSAGES, LANG), when its texts are UTF-8; null otherwise.
// The program's own locale stays "C", so numbers are never touched.
locale_t ReasonLocale() {
    static const locale_t chosen = [] {
        const locale_t loc = newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, "", locale_t{});
        if (loc && std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0) return loc;
        if (loc) freelocale(loc);
        return locale_t{};
    }();
    return chosen;
}

// A Japanese user reads デバイスに空き領域がありません where the system has
// a translation; the English text where it has none.
FileError ErrorText(int error) {
    const locale_t loc = ReasonLocale();
    return Utf8ToUtf16(loc ? strerror_l(error, loc) : std::strerror(error));
}

std::optional<std::string> FollowLinks(const std::string& name, int& error) {
    constexpr int kMostLinks = 40;  // as the kernel follows at most
    std::string at = name;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return at;  // changed meanwhile
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = at.rfind('/');
        if (target.empty() || target[0] != '/')
            target = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + target;
        at = target;
    }
    error = ELOOP;
    return std::nullopt;
}

}  // namespace varulo::platform::posix
