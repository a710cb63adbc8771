// Starting a command the way the host starts one: from a list of words,
// with no shell in between, and waiting for its end within a time limit.
//
// The splitting and the choice of the command's folder are the same on
// every system (process.cpp); starting, waiting and stopping are the
// operating system's (platform/process.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The words of a command line: blanks and tabs separate words; '...' keeps
// everything literally; "..." keeps everything but \" and \\, which stand
// for " and \; outside quotes a backslash keeps the next character. Nothing
// is expanded. Empty when the line has no word or leaves a quote open
// (`error` says which).
std::vector<std::string> SplitCommandWords(const std::string& line, std::string& error);

struct TCommand {
    std::vector<std::string> argv;  // argv[0] is the program's full path
    std::string folder;             // where the command finds JWC_TEMP.TXT
};

// The program is the first word: a word with a directory part as it is, a
// bare name beside varulo-host (hostDir) or else on the search path. The
// command's folder is that of the last word that names an existing file (the
// executable that an emulator such as wine is given), or of the program.
std::optional<TCommand> ResolveCommand(std::vector<std::string> words,
                                       const std::string& hostDir, std::string& error);

