// Whether a file that a command sent back consists of the exchange file's
// records and commands. The exchange layer's reader skips what it does not
// know, which is right for the command; the host checks, so that a command
// that writes something else is caught instead of being read as nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TStrangeLine {
    int number = 0;       // 1-based
    std::u16string text;  // the line as read
};

// The first line that is neither empty nor a record or command that the
// exchange file knows (by its keyword and field count; a line of four
// fields must be four numbers). A NUL character counts as such a line.
std::optional<TStrangeLine> FirstStrangeLine(std::u16string_view text);
