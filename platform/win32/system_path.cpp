// The running executable's path.
#include "platform/win32/system_name.h"
#include "platform/system.h"

namespace varulo::platform {

std::u16string ExecutablePath(FileError* why) {
    // GetModuleFileNameW fills the whole buffer when the path is cut short.
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (n == 0) {
            if (why) *why = win32::ErrorText(GetLastError());
            return {};
        }
        if (n < size) return std::u16string(buffer.begin(), buffer.begin() + n);
    }
    if (why) *why = win32::ErrorText(ERROR_FILENAME_EXCED_RANGE);
    return {};
}

}  // namespace varulo::platform
