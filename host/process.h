// Starting a command the way the host starts one: from a list of words,
// with no shell in between, and waiting for its end within a time limit.
//
// The splitting and the choice of the command's folder are the same on
// every system (process.cpp); starting, waiting and stopping are the
// operating system's (process_posix.cpp: posix_spawn, signals, process
// groups; process_win32.cpp: CreateProcess).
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

// The name of the windowed command that is built beside varulo-host.
std::string DefaultCommandName();
// A bare program name looked up on the search path; nothing when not found.
std::optional<std::string> FindOnSearchPath(const std::string& name);

struct TProcessEnd {
    enum class How { NotStarted, Exited, Crashed, TimedOut, Interrupted };
    How how = How::NotStarted;
    int code = 0;       // exit status; the signal for Crashed and Interrupted
    std::string error;  // why it did not start, or the crash's name
};

// Runs the command with standard input empty and its standard output sent
// to standard error (standard output carries the host's report). It runs
// in a process group of its own, which is ended when the time limit passes
// or when the host itself is asked to stop (Interrupted).
TProcessEnd RunProcess(const std::vector<std::string>& argv, double timeoutSeconds);
