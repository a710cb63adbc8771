// How a command of varulo-host says what went wrong: on standard error,
// after "varulo-host COMMAND: ", with the exit status that tells a command
// that could not do its work from a command line that it refuses.
#pragma once

#include <string_view>

inline constexpr int kFailed = 1;
inline constexpr int kWrongCommandLine = 2;

// "varulo-host COMMAND: message", on a line of its own.
void Say(std::string_view command, std::string_view message);
// Says the message; kFailed.
int Fail(std::string_view command, std::string_view message);
// Says why the command line is refused, when `why` says anything, then the
// command's usage line.
void SayUsage(std::string_view command, std::string_view why);
// The same; kWrongCommandLine.
int WrongCommandLine(std::string_view command, std::string_view why);
