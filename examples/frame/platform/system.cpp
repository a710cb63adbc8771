/*
 * Supplies the name that Fail in main.cpp puts before each message.
 */
#include "platform/system.h"

namespace frame {

std::string CommandName() { return "frame"; }

}  // namespace frame
