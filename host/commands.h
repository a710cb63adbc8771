// varulo-host: a stand-in for the CAD host, built on the exchange layer.
// One file per command; each takes the arguments after the command's name
// and returns the process exit status.
#pragma once

#include <string>
#include <vector>

using HostArgs = std::vector<std::string>;

int RunDump(const HostArgs& args);
int RunReplay(const HostArgs& args);
int RunRun(const HostArgs& args);
int RunRender(const HostArgs& args);
int RunAccuracy(const HostArgs& args);
