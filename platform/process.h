// Starting a program and waiting for its end: the one OS service that only
// varulo-host asks for. The words go to the program as they are, with no
// shell in between. One backend per system: platform/posix/process.cpp
// (posix_spawn, signals, process groups), platform/win32/process.cpp
// (CreateProcess, a job object).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varulo::platform {

// The program's own arguments after its name, as UTF-8, from main's argc
// and argv: on Windows those of the wide command line, which hold every
// character whatever the ANSI code page can represent.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The file name of Varulo's windowed command on this system.
std::string WindowCommandName();

// A bare program name looked up on the search path; nothing when not found.
std::optional<std::string> FindOnSearchPath(const std::string& name);

struct ProcessEnd {
    enum class How { NotStarted, Exited, Crashed, TimedOut, Interrupted };
    How how = How::NotStarted;
    int code = 0;       // exit status; the signal for Crashed and Interrupted
    std::string error;  // why it did not start, or the crash's name
};

// Runs the program argv[0] (a full path, UTF-8) with the arguments that
// follow, standard input empty and its standard output sent to standard
// error (standard output is the caller's). It runs with everything it
// starts in a group of its own, which is ended when the time limit passes
// or when the caller itself is asked to stop (Interrupted).
ProcessEnd RunProcess(const std::vector<std::string>& argv, double timeoutSeconds);

}  // namespace varulo::platform
