// The file handling of varulo-host on Windows: UTF-8 names become the wide
// names of the system; both separators are separators.
#include <string_view>

#include "platform/host_files.h"
#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace varulo::platform {

namespace {

// Lets other programs read, write, rename or delete the file while ReadFileBytes has it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Empty when the name has no form for the system. Callers settle what that means: ReadFileBytes
// reports Missing, RenameFile an invalid name, and FullName returns its input unchanged.
std::optional<std::wstring> Wide(const std::string& name) {
    return win32::WinName(Utf8ToUtf16(name));
}

// wchar_t is a UTF-16 code unit on Windows.
std::string Narrow(std::wstring_view name) {
    return Utf16ToUtf8(std::u16string(name.begin(), name.end()));
}

std::string Reason(DWORD error) { return Utf16ToUtf8(win32::ErrorText(error)); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What the name reaches, links followed; false when nothing is there.
bool InfoOf(const std::wstring& name, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = win32::OpenToAsk(name);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known;
}

// The order of the test matters: info is filled in only when InfoOf succeeds.
bool IsFolder(const std::wstring& name) {
    BY_HANDLE_FILE_INFORMATION info;
    return InfoOf(name, info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first call returns the size needed with the terminating null, the second the length without
// it. So n >= size means that the result no longer fitted, and the name is returned as it came.
std::wstring FullWide(const std::wstring& name) {
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    const DWORD n = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size) return name;
    full.resize(n);
    return full;
}

// A final path as the system gives it, "\\?\C:\..." or "\\?\UNC\server\...",
// in the form that names are written in otherwise.
std::wstring WithoutPrefix(std::wstring name) {
    // Tested first because the shorter prefix matches these names too. "\\?\UNC\server\x" from
    // index 7 is "\server\x", and the added backslash makes it "\\server\x".
    if (name.starts_with(L"\\\\?\\UNC\\")) return L"\\" + name.substr(7);
    if (name.starts_with(L"\\\\?\\")) return name.substr(4);
    return name;
}

}  // namespace

// Nothing is put after a colon: "C:" and "a" give "C:a", in the drive's working folder, where
// "C:\a" would be in its root.
std::string NameInFolder(const std::string& folder, const std::string& leaf) {
    if (folder.empty()) return leaf;
    const char last = folder.back();
    return IsSeparator(last) || last == ':' ? folder + leaf : folder + "\\" + leaf;
}

// "a\b" gives "a", "C:\a" gives "C:\", "C:a" gives "C:" and a bare "a" gives an empty string.
std::string FolderOfName(const std::string& name) {
    const size_t separator = name.find_last_of("\\/");
    if (separator == std::string::npos) {
        const size_t colon = name.find(':');
        return colon == std::string::npos ? "" : name.substr(0, colon + 1);
    }
    // The separator of a root ("C:\", "\") stays.
    const bool root = separator == 0 || (separator == 2 && name[1] == ':');
    return name.substr(0, root ? separator + 1 : separator);
}

bool HasFolderPart(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

std::string FullName(const std::string& name) {
    const auto wide = Wide(name);
    return wide ? Narrow(FullWide(*wide)) : name;
}

// The longest leading part of the full name that exists is replaced by its
// final path, the rest is put after it as written.
std::string ResolvedName(const std::string& name) {
    const auto wide = Wide(name);
    if (!wide) return name;
    const std::wstring full = FullWide(*wide);
    // For "C:\a\b" the parts tried are "C:\a\b", "C:\a" and "C:\". The test for end > 0 also keeps
    // end - 1 from wrapping round.
    for (size_t end = full.size(); end != std::wstring::npos && end > 0;
         end = full.find_last_of(L"\\/", end - 1)) {
        // "C:" alone is the drive's working folder; its root is "C:\".
        const size_t cut = end == 2 && full[1] == L':' ? end + 1 : end;
        const std::wstring part = full.substr(0, cut);
        HANDLE h = win32::OpenToAsk(part);
        if (h == INVALID_HANDLE_VALUE) continue;
        CloseHandle(h);
        // If "C:\a" leads to "D:\x" and "b" does not exist, "C:\a\b" becomes "D:\x\b".
        return Narrow(WithoutPrefix(win32::FollowLinks(part)) + full.substr(cut));
    }
    return Narrow(full);
}

// Links are not followed here, so a link whose target is missing still takes the name, and so does
// a folder.
bool NameTaken(const std::string& name) {
    const auto wide = Wide(name);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsRegularFile(const std::string& name) {
    const auto wide = Wide(name);
    BY_HANDLE_FILE_INFORMATION info;
    return wide && InfoOf(*wide, info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// Compares volume and file index instead of spelling, so two hard links to one file are the same.
// False when either name cannot be opened.
bool SameFile(const std::string& a, const std::string& b) {
    const auto wa = Wide(a), wb = Wide(b);
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return wa && wb && InfoOf(*wa, ia) && InfoOf(*wb, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool RenameFile(const std::string& from, const std::string& to, std::string& why) {
    const auto wf = Wide(from), wt = Wide(to);
    if (!wf || !wt) {
        why = Reason(ERROR_INVALID_NAME);
        return false;
    }
    if (MoveFileExW(wf->c_str(), wt->c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    why = Reason(GetLastError());
    return false;
}

bool RemoveName(const std::string& name, std::string& why) {
    const auto wide = Wide(name);
    if (!wide) return true;
    // These attributes belong to the name itself: a link to a folder goes to RemoveDirectoryW,
    // which removes the link and leaves its target. A real folder must be empty.
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    const bool removed = attributes & FILE_ATTRIBUTE_DIRECTORY
                             ? RemoveDirectoryW(wide->c_str())
                             : DeleteFileW(wide->c_str());
    if (removed) return true;
    const DWORD error = GetLastError();
    // The name may have vanished since its attributes were read, which is the result wanted.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    why = Reason(error);
    return false;
}

bool MakeFolders(const std::string& folder) {
    std::string name = folder;
    // Without this, FolderOfName would turn "a\b\" into "a\b", the same folder, instead of its
    // parent. "C:\" and a lone "\" keep their separator.
    while (name.size() > 1 && IsSeparator(name.back()) && name[name.size() - 2] != ':')
        name.pop_back();
    const auto wide = Wide(name);
    if (!wide) return false;
    if (IsFolder(*wide)) return true;
    const std::string above = FolderOfName(name);
    // A root is its own parent, which ends the recursion. The result is ignored because creating
    // the folder below shows whether the parents are there.
    if (!above.empty() && above != name) MakeFolders(above);
    // The second IsFolder accepts a folder that someone else made in the meantime.
    return CreateDirectoryW(wide->c_str(), nullptr) || IsFolder(*wide);
}

std::optional<std::string> ReadFileBytes(const std::string& name, ReadFailure& why) {
    const auto wide = Wide(name);
    BY_HANDLE_FILE_INFORMATION info;
    if (!wide || !InfoOf(*wide, info)) {
        why = ReadFailure::Missing;
        return std::nullopt;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = ReadFailure::Folder;
        return std::nullopt;
    }
    // Set ahead for each failure below. It stays set after a successful read too, so why means
    // something only when no bytes are returned.
    why = ReadFailure::Unreadable;
    HANDLE h = CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with n == 0, while on an error it fails. Both end
    // the loop, and read tells them apart, so a partly read file is never returned as whole.
    bool read = false;
    while ((read = ReadFile(h, block, sizeof block, &n, nullptr)) && n > 0) bytes.append(block, n);
    CloseHandle(h);
    if (!read) return std::nullopt;
    return bytes;
}

}  // namespace varulo::platform
