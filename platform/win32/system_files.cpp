// Files on Windows: existence, deletion, emptying, what stands at a name,
// and the calls below the text-file policy (platform/file_calls.h).
#include <algorithm>

#include "platform/file_calls.h"
#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace varulo::platform {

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

HANDLE Handle(os::File file) { return reinterpret_cast<HANDLE>(file); }
os::File FileOf(HANDLE h) { return reinterpret_cast<os::File>(h); }

// ReadFile and WriteFile move at most 4 GB a call; a gigabyte keeps clear.
constexpr DWORD kChunk = 1u << 30;

// A name without a form for the system is refused by every call.
template <class Call>
os::File OnName(const std::u16string& name, Call call) {
    const auto win_name = win32::WinName(name);
    if (!win_name) {
        SetLastError(ERROR_INVALID_NAME);
        return os::kNoFile;
    }
    return FileOf(call(win_name->c_str()));
}

// Keeps the error of a failed step across the clean-up after it.
bool Failed(DWORD error) {
    SetLastError(error);
    return false;
}

// Errors that a file held for a moment by another program gives, as well
// as a refusal by the permissions.
bool Transient(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// Windows refuses to replace a read-only file (Wine would not) and nothing
// replaces a folder or a device: these are refused at once, before anything
// is written, and not retried as a file held for a moment is.
bool Replaceable(const std::wstring& name, FileError* why) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
        if (why) *why = kNotARegularFile;
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        if (why) *why = win32::ErrorText(ERROR_ACCESS_DENIED);
        return false;
    }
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

namespace os {

Failure LastFailure() {
    const DWORD error = GetLastError();
    return {win32::ErrorText(error), Transient(error)};
}

// Others stay free to read, write or delete the file meanwhile.
File OpenToRead(const std::u16string& name, FileError* why) {
    const File file = OnName(name, [](const wchar_t* n) {
        return CreateFileW(n, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    });
    if (file == kNoFile) {
        if (why) *why = LastFailure().why;
        return kNoFile;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(Handle(file)) == FILE_TYPE_DISK &&
        GetFileInformationByHandle(Handle(file), &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return file;
    if (why) *why = kNotARegularFile;
    CloseHandle(Handle(file));
    return kNoFile;
}

std::ptrdiff_t ReadSome(File file, char* into, std::size_t size) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kChunk));
    if (!ReadFile(Handle(file), into, want, &n, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(n);
}

std::optional<std::size_t> SizeOf(File file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Handle(file), &size)) return std::nullopt;
    return static_cast<std::size_t>(size.QuadPart);
}

bool Close(File file) { return CloseHandle(Handle(file)); }

std::optional<std::u16string> SaveTarget(const std::u16string& name, FileError* why) {
    const auto win_name = win32::WinName(name);
    if (!win_name) {
        if (why) *why = win32::ErrorText(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    const std::wstring target = win32::FollowLinks(*win_name);
    if (!Replaceable(target, why)) return std::nullopt;
    return std::u16string(target.begin(), target.end());
}

// A stale file is removed read-only or not: the name is ours.
File CreateNew(const std::u16string& name) {
    return OnName(name, [](const wchar_t* n) {
        SetFileAttributesW(n, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(n);
        return CreateFileW(n, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    });
}

File OpenInPlace(const std::u16string& name) {
    return OnName(name, [](const wchar_t* n) {
        return CreateFileW(n, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    });
}

bool WriteAll(File file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        if (!WriteFile(Handle(file), bytes.data(), want, &n, nullptr) || n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

bool Sync(File file) { return FlushFileBuffers(Handle(file)); }

void Cut(File file) {
    SetFilePointer(Handle(file), 0, nullptr, FILE_BEGIN);
    SetEndOfFile(Handle(file));
}

// Virus scanners and indexers open a file that has just changed, and keep
// it for a while on a busy machine; the replace is tried again, the pauses
// growing, for a few seconds in all.
bool MoveOver(const std::u16string& from, const std::u16string& to) {
    const auto win_from = win32::WinName(from);
    const auto win_to = win32::WinName(to);
    if (!win_from || !win_to) return Failed(ERROR_INVALID_NAME);
    constexpr DWORD kPatienceMs = 5000;
    constexpr DWORD kLongestPauseMs = 500;
    DWORD waited = 0;
    for (DWORD pause = 25;; pause = std::min(2 * pause, kLongestPauseMs)) {
        if (MoveFileExW(win_from->c_str(), win_to->c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (waited >= kPatienceMs || !Transient(error)) return Failed(error);
        Sleep(pause);
        waited += pause;
    }
}

}  // namespace os

}  // namespace varulo::platform
