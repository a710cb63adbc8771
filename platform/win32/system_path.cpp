// The running executable's path.
#include "platform/win32/system_name.h"
#include "platform/system.h"

namespace platform {

std::u16string ExecutablePath() {
    // GetModuleFileNameW fills the whole buffer when the path is cut short.
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (n == 0) return {};
        if (n < size) return std::u16string(buffer.begin(), buffer.begin() + n);
    }
    return {};
}

}  // namespace platform
