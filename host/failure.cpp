// How a command of varulo-host says what went wrong.
#include "host/failure.h"

#include <cstdio>
#include <string>

#include "host/commands.h"

namespace {

void Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void Say(std::string_view command, std::string_view message) {
    std::string line = "varulo-host ";
    line += command;
    line += ": ";
    line += message;
    Line(line);
}

int Fail(std::string_view command, std::string_view message) {
    Say(command, message);
    return kFailed;
}

void SayUsage(std::string_view command, std::string_view why) {
    if (!why.empty()) Say(command, why);
    Line("usage: varulo-host " + std::string(UsageOf(command)));
}

int WrongCommandLine(std::string_view command, std::string_view why) {
    SayUsage(command, why);
    return kWrongCommandLine;
}
