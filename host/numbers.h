// The texts of numbers in varulo-host, both ways: locale-free and exact,
// through std::to_chars and std::from_chars only, and the one table of
// hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void AppendInt(std::string& out, int64_t v);
// The shortest text that reads back as the same double ("0.1", "1e-05").
void AppendReal(std::string& out, double v);
// `digits` significant digits, in fixed or scientific form, whichever is
// shorter ("0.09517", "1.2e+04").
void AppendReal(std::string& out, double v, int digits);
// The last `digits` hexadecimal digits of v, in lower case.
void AppendHex(std::string& out, uint32_t v, int digits);

std::string IntText(int64_t v);
std::string RealText(double v);
std::string RealText(double v, int digits);

// The number that is the whole text, nothing around it; a real must be
// finite. False, v unspecified, otherwise.
bool ReadReal(std::string_view text, double& v);
bool ReadInt(std::string_view text, int32_t& v);
