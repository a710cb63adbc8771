// File existence, deletion, emptying, and what stands at a name.
#include "platform/win32/system_name.h"
#include "platform/system.h"

namespace platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of what a link points at; INVALID_FILE_ATTRIBUTES when the
// target is missing.
DWORD TargetAttributes(const std::wstring& name) {
    HANDLE h = win32::OpenToAsk(name);
    if (h == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

// The attributes of the file a name reaches, links followed.
DWORD Attributes(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return TargetAttributes(name);
    return attributes;
}

// Whether the file's permissions let this process write it: opened for
// writing and closed again, which changes nothing. A file held by another
// program for a moment counts as writable.
bool WritePermitted(const std::wstring& name) {
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return true;
}

}  // namespace

bool FileExists(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return false;
    const DWORD attributes = Attributes(*win_name);
    // A folder is not a file: loading or replacing it would fail anyway.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    return win_name && DeleteFileW(win_name->c_str());
}

FileProbe ProbeFile(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return {FileKind::Unknown, false, u"この名前はシステムで扱えません"};
    const DWORD attributes = Attributes(*win_name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {FileKind::Missing, false, win32::ErrorText(error)};
        return {FileKind::Unknown, false, win32::ErrorText(error)};
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return {FileKind::Other, false, kNotARegularFile};
    const bool writable = !(attributes & FILE_ATTRIBUTE_READONLY) && WritePermitted(*win_name);
    return {FileKind::Regular, writable, {}};
}

bool EmptyFile(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return false;
    HANDLE h = CreateFileW(win_name->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool emptied = GetFileType(h) == FILE_TYPE_DISK && FlushFileBuffers(h);
    return CloseHandle(h) && emptied;
}

}  // namespace platform
