// Text files loaded whole and replaced whole.
#include <algorithm>

#include "platform/encoding.h"
#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace platform {

namespace {

// Closes the handle when the scope ends, for the paths that give up.
struct FileHandle {
    HANDLE h;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (Open()) CloseHandle(h);
    }
    bool Open() const { return h != INVALID_HANDLE_VALUE; }
    // Closes now and tells whether that worked.
    bool Close() {
        const HANDLE handle = h;
        h = INVALID_HANDLE_VALUE;
        return CloseHandle(handle);
    }
};

// ReadFile and WriteFile move at most 4 GB a call; a gigabyte keeps clear.
constexpr DWORD kChunk = 1u << 30;

// Opens an existing file for reading, leaving others free to read, write
// or delete it meanwhile.
HANDLE OpenForReading(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The count read into [data, data + size), 0 at the end, -1 when the read fails.
std::ptrdiff_t ReadSome(HANDLE h, char* data, std::size_t size) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kChunk));
    if (!ReadFile(h, data, want, &n, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(n);
}

std::optional<std::string> ReadWholeFile(HANDLE h) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) return std::nullopt;
    std::string data(std::max<std::size_t>(static_cast<std::size_t>(size.QuadPart) + 1, 65536), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() * 2);
        const std::ptrdiff_t n = ReadSome(h, data.data() + have, data.size() - have);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return data;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        if (!WriteFile(h, bytes.data(), want, &n, nullptr) || n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

// Removes a stale new file from a killed run, read-only or not: the name is
// ours.
void RemoveStale(const std::wstring& name) {
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
}

// Writes the bytes into a file of that name that this call creates, and
// removes it again when any step fails.
bool WriteNewFile(const std::wstring& name, std::string_view bytes) {
    RemoveStale(name);
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Open()) return false;
    const bool written = WriteAll(file.h, bytes) && FlushFileBuffers(file.h);
    if (file.Close() && written) return true;
    DeleteFileW(name.c_str());
    return false;
}

bool Transient(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// Virus scanners and indexers open a file that has just changed for a
// moment; the replace is tried again for a short, bounded while.
bool MoveOver(const std::wstring& from, const std::wstring& to) {
    constexpr int kTries = 10;
    constexpr DWORD kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (attempt == kTries || !Transient(GetLastError())) return false;
        Sleep(kPauseMs);
    }
}

// Windows refuses to replace a read-only file (Wine would not) and nothing
// replaces a folder: both are refused at once, before anything is written,
// and not retried as a file held for a moment is.
bool Replaceable(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ||
           !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace

std::optional<LoadedText> LoadTextFile(const std::u16string& name) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return std::nullopt;
    FileHandle file(OpenForReading(*win_name));
    if (!file.Open()) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(file.h);
    if (!bytes) return std::nullopt;
    return DecodeTextFile(*bytes, AnsiToUtf16);
}

std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take) {
    const auto win_name = win32::WinName(name);
    if (!win_name) return std::nullopt;
    FileHandle file(OpenForReading(*win_name));
    if (!file.Open()) return std::nullopt;
    LARGE_INTEGER size;
    const std::size_t total = GetFileSizeEx(file.h, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
    const ReadFn read = [&file](char* into, std::size_t room) -> std::ptrdiff_t {
        return ReadSome(file.h, into, room);
    };
    return DecodeFileInPieces(read, total, AnsiToUtf16, take);
}

std::u16string TemporaryNameFor(const std::u16string& name) { return name + u".new"; }

bool SaveBytesFile(const std::u16string& name, std::string_view bytes) {
    const auto target = win32::WinName(name);
    const auto temporary = win32::WinName(TemporaryNameFor(name));
    if (!target || !temporary) return false;
    if (!Replaceable(*target)) return false;
    if (!WriteNewFile(*temporary, bytes)) return false;
    if (MoveOver(*temporary, *target)) return true;
    DeleteFileW(temporary->c_str());
    return false;
}

bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding) {
    return SaveBytesFile(name, EncodeTextFile(lines, encoding, AppendAnsi));
}

}  // namespace platform
