// varulo-host: a stand-in for the CAD host, built on the exchange layer.
// One file per command; each takes the arguments after the command's name
// and returns the process exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using HostArgs = std::vector<std::string>;

int RunDump(const HostArgs& args);
int RunReplay(const HostArgs& args);
int RunRun(const HostArgs& args);
int RunRender(const HostArgs& args);
int RunAccuracy(const HostArgs& args);

// The command's name and arguments as its usage line shows them
// ("dump FILE"); the name alone for a command that varulo-host lacks.
std::string_view UsageOf(std::string_view command);
