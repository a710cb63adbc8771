// Private to platform/: the Escape key's state as the system itself knows
// it, without a window backend; one definition per system.
#pragma once

namespace varulo::platform {

bool SystemEscapeKeyDown();

}  // namespace varulo::platform
