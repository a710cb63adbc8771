// The host's account of what a command drew: the entities that came back,
// counted per kind and per set of attributes that they carry.
#pragma once

#include <string>

class TJGdata;

// One line "drawn: N entities", then one line per kind and attribute set,
// kinds in the order of their codes, for example
//   "  2 circles: layer group 0, layer 0, colour 1, line type 1, line width 0"
std::string DrawnReport(const TJGdata& d);
