// A number as a Japanese user types it into a box of the window: with the
// input method on, digits, signs, the decimal point and the exponent come
// out full width or as look-alikes (a long-vowel mark for a minus, an
// ideographic full stop for the point), and a pasted number may carry
// blanks around it. The settings file, which users edit by hand too, is
// read the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text as StrToFloatN / StrToIntN read it: each of those characters
// replaced by its ASCII one, the blanks (half and full width) before and
// after the number dropped. Anything else stays as it is, so that a text
// that is no number stays none.
std::u16string TypedNumber(std::u16string_view typed);

// The number a typed text is, read through TypedNumber and then
// StrToFloatN / StrToIntN; nothing when it is still no number.
std::optional<double> TypedReal(std::u16string_view typed);
std::optional<int32_t> TypedInt(std::u16string_view typed);
