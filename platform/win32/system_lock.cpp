// The lock on a folder: a named mutex, which the system removes with the
// last handle to it, however the process ends. The name comes from the
// folder's identity (its volume and file index), so every path that
// reaches the folder (a drive letter, a share, a short name) meets the same
// mutex; the global namespace makes it one for every session and user.
#include <charconv>

#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace varulo::platform {

namespace {

void AppendHex(std::wstring& out, DWORD v) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, v, 16).ptr;
    out.append(digits, end);
}

// The mutex's name, or nothing when the folder cannot be opened.
std::optional<std::wstring> MutexName(const std::wstring& folder) {
    HANDLE h = win32::OpenToAsk(folder);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known) return std::nullopt;
    std::wstring name = L"Global\\Varulo-folder-";
    AppendHex(name, info.dwVolumeSerialNumber);
    name += L'-';
    AppendHex(name, info.nFileIndexHigh);
    name += L'-';
    AppendHex(name, info.nFileIndexLow);
    return name;
}

}  // namespace

FolderLock::FolderLock(const std::u16string& folder) {
    const auto win_name = win32::WinName(folder);
    if (!win_name) return;
    const std::optional<std::wstring> name = MutexName(*win_name);
    if (!name) return;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name->c_str());
    if (!mutex) {
        // Another user's run made it, and its rights keep this one out.
        if (GetLastError() == ERROR_ACCESS_DENIED) state_ = State::Held;
        return;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        state_ = State::Held;
        return;
    }
    state_ = State::Locked;
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
    if (state_ == State::Locked) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace varulo::platform
