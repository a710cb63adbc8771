// Text files loaded whole and replaced whole.
#include <algorithm>
#include <iterator>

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

void Tell(FileError* why, DWORD error) {
    if (why) *why = win32::ErrorText(error);
}

// What the new file written beside a target adds to its name.
constexpr wchar_t kNewSuffix[] = L".new";

// Removes a stale new file from a killed run, read-only or not: the name is
// ours.
void RemoveStale(const std::wstring& name) {
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
}

// Keeps the error of a failed step across the clean-up after it.
bool Failed(DWORD error) {
    SetLastError(error);
    return false;
}

// Writes the bytes into a file of that name that this call creates, and
// removes it again when any step fails; GetLastError tells why.
bool WriteNewFile(const std::wstring& name, std::string_view bytes) {
    RemoveStale(name);
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Open()) return false;
    bool written = WriteAll(file.h, bytes) && FlushFileBuffers(file.h);
    DWORD error = GetLastError();
    if (!file.Close() && written) {
        written = false;
        error = GetLastError();
    }
    if (written) return true;
    DeleteFileW(name.c_str());
    return Failed(error);
}

// Writes the bytes over the file itself: emptied first, so that a write
// that fails leaves it empty, never half written.
bool WriteInPlace(const std::wstring& name, std::string_view bytes) {
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Open()) return false;
    bool written = WriteAll(file.h, bytes) && FlushFileBuffers(file.h);
    const DWORD error = GetLastError();
    if (!written) {
        SetFilePointer(file.h, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file.h);
    }
    if (!file.Close()) return false;
    return written || Failed(error);
}

bool Transient(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// Virus scanners and indexers open a file that has just changed, and keep
// it for a while on a busy machine; the replace is tried again, the pauses
// growing, for a few seconds in all.
bool MoveOver(const std::wstring& from, const std::wstring& to) {
    constexpr DWORD kPatienceMs = 5000;
    constexpr DWORD kLongestPauseMs = 500;
    DWORD waited = 0;
    for (DWORD pause = 25;; pause = std::min(2 * pause, kLongestPauseMs)) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if (waited >= kPatienceMs || !Transient(error)) return Failed(error);
        Sleep(pause);
        waited += pause;
    }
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
        Tell(why, ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// Opens an existing file for reading, regular files only: a pipe or a
// device is refused before anything is read from it.
HANDLE OpenRegular(const std::u16string& name, FileError* why) {
    const auto win_name = win32::WinName(name);
    if (!win_name) {
        Tell(why, ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = OpenForReading(*win_name);
    if (h == INVALID_HANDLE_VALUE) {
        Tell(why, GetLastError());
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return h;
    if (why) *why = kNotARegularFile;
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::optional<LoadedText> LoadTextFile(const std::u16string& name, FileError* why) {
    FileHandle file(OpenRegular(name, why));
    if (!file.Open()) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(file.h);
    if (!bytes) {
        Tell(why, GetLastError());
        return std::nullopt;
    }
    return DecodeTextFile(*bytes, AnsiToUtf16);
}

std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take, FileError* why,
                                                 PieceForm form) {
    FileHandle file(OpenRegular(name, why));
    if (!file.Open()) return std::nullopt;
    LARGE_INTEGER size;
    const std::size_t total = GetFileSizeEx(file.h, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
    const ReadFn read = [&file](char* into, std::size_t room) -> std::ptrdiff_t {
        return ReadSome(file.h, into, room);
    };
    const std::optional<TextEncoding> encoding =
        DecodeFileInPieces(read, total, AnsiToUtf16, take, kPieceSize, form);
    if (!encoding) Tell(why, GetLastError());
    return encoding;
}

std::u16string TemporaryNameFor(const std::u16string& name) {
    return name + std::u16string(std::begin(kNewSuffix), std::end(kNewSuffix) - 1);
}

bool SaveBytesFile(const std::u16string& name, std::string_view bytes, SaveMode mode,
                   FileError* why) {
    const auto win_name = win32::WinName(name);
    if (!win_name) {
        Tell(why, ERROR_INVALID_NAME);
        return false;
    }
    const std::wstring target = win32::FollowLinks(*win_name);
    const std::wstring temporary = target + kNewSuffix;
    if (!Replaceable(target, why)) return false;
    DWORD error = 0;
    if (WriteNewFile(temporary, bytes)) {
        if (MoveOver(temporary, target)) return true;
        error = GetLastError();
        DeleteFileW(temporary.c_str());
    } else {
        error = GetLastError();
    }
    if (mode == SaveMode::InPlaceWhenRefused && Transient(error) &&
        GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (WriteInPlace(target, bytes)) return true;
        error = GetLastError();
    }
    Tell(why, error);
    return false;
}

bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding, SaveMode mode, FileError* why) {
    return SaveBytesFile(name, EncodeTextFile(lines, encoding, AppendAnsi), mode, why);
}

}  // namespace platform
