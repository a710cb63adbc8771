// File existence and deletion.
#include "platform/win32/system_name.h"
#include "platform/system.h"

namespace platform {

namespace {

// The attributes of what a link points at; INVALID_FILE_ATTRIBUTES when the
// target is missing.
DWORD TargetAttributes(const std::wstring& name) {
    HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool FileExists(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return false;
    DWORD attributes = GetFileAttributesW(win_name->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        attributes = TargetAttributes(*win_name);
    // A folder is not a file: loading or replacing it would fail anyway.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    return win_name && DeleteFileW(win_name->c_str());
}

}  // namespace platform
