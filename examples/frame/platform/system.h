// The frame command's own platform header, named as Varulo's is: the name
// the command goes by in its messages.
#pragma once

#include <string>

namespace frame {

std::string CommandName();

}  // namespace frame
