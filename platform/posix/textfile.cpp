// Text files loaded whole and replaced whole.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "platform/encoding.h"
#include "platform/posix/osname.h"
#include "platform/system.h"

namespace platform {

namespace {

// Closes the descriptor when the scope ends, for the paths that give up.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int d) : fd(d) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
    // Closes now and tells whether that worked: a full disk may show only here.
    bool Close() {
        const int d = fd;
        fd = -1;
        return close(d) == 0;
    }
};

ssize_t ReadSome(int fd, char* data, std::size_t size) {
    ssize_t n;
    do {
        n = read(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The whole content, read in bulk: one read for a file whose size fstat
// knows, more when it is still growing or its size is not known ahead.
std::optional<std::string> ReadWholeFile(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return std::nullopt;
    std::string data(std::max<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 65536), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() * 2);
        const ssize_t n = ReadSome(fd, data.data() + have, data.size() - have);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return data;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Linux writes at most about 2 GB per call.
        const ssize_t n = write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 30));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFile(int fd) {
    int r;
    do {
        r = fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

void Tell(FileError* why, int error) {
    if (why) *why = posix::ErrorText(error);
}

// Writes the bytes into a file of that name that this call creates, and
// removes it again when any step fails; errno tells why.
bool WriteNewFile(const std::string& name, std::string_view bytes) {
    // A stale file from a killed run is removed first and the new one created
    // exclusively, so that whatever that name pointed at (a link, a second
    // hard link) is never written through.
    unlink(name.c_str());
    FileDescriptor file(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.fd < 0) return false;
    bool written = WriteAll(file.fd, bytes) && SyncFile(file.fd);
    int error = errno;
    if (!file.Close() && written) {
        written = false;
        error = errno;
    }
    if (written) return true;
    unlink(name.c_str());
    errno = error;
    return false;
}

// Writes the bytes over the file itself: emptied first, so that a write
// that fails leaves it empty (and is emptied again), never half written.
bool WriteInPlace(const std::string& name, std::string_view bytes) {
    FileDescriptor file(open(name.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return false;
    bool written = WriteAll(file.fd, bytes) && SyncFile(file.fd);
    int error = errno;
    if (!written && ftruncate(file.fd, 0) == 0) SyncFile(file.fd);
    if (!file.Close() && written) {
        written = false;
        error = errno;
    }
    errno = error;
    return written;
}

std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Makes the rename durable. Best effort: the file is in place either way.
void SyncFolder(const std::string& folder) {
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) SyncFile(dir.fd);
}

// The system refuses the replacement as such, not the bytes: the folder may
// not be written (or its sticky bit protects another user's file).
bool Refused(int error) { return error == EACCES || error == EPERM; }

// What the new file written beside a target adds to its name.
constexpr char kNewSuffix[] = ".new";

// Replaces target with a new file beside it; errno tells why not.
bool ReplaceWhole(const std::string& target, std::string_view bytes) {
    const std::string temporary = target + kNewSuffix;
    if (!WriteNewFile(temporary, bytes)) return false;
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

// Opens name for reading, regular files only: a pipe would wait for a
// writer and a device would never end, so neither is even read from.
int OpenRegular(const std::u16string& name, FileError* why) {
    const auto os_name = posix::OsName(name);
    if (!os_name) {
        Tell(why, ENOENT);
        return -1;
    }
    const int fd = open(os_name->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Tell(why, errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (why) *why = kNotARegularFile;
    close(fd);
    return -1;
}

}  // namespace

std::optional<LoadedText> LoadTextFile(const std::u16string& name, FileError* why) {
    FileDescriptor file(OpenRegular(name, why));
    if (file.fd < 0) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(file.fd);
    if (!bytes) {
        Tell(why, errno);
        return std::nullopt;
    }
    return DecodeTextFile(*bytes, AnsiToUtf16);
}

std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take, FileError* why,
                                                 PieceForm form) {
    FileDescriptor file(OpenRegular(name, why));
    if (file.fd < 0) return std::nullopt;
    struct stat st;
    const std::size_t total = fstat(file.fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    const ReadFn read = [&file](char* into, std::size_t size) -> std::ptrdiff_t {
        return ReadSome(file.fd, into, size);
    };
    const std::optional<TextEncoding> encoding =
        DecodeFileInPieces(read, total, AnsiToUtf16, take, kPieceSize, form);
    if (!encoding) Tell(why, errno);
    return encoding;
}

std::u16string TemporaryNameFor(const std::u16string& name) {
    return name + std::u16string(std::begin(kNewSuffix), std::end(kNewSuffix) - 1);
}

bool SaveBytesFile(const std::u16string& name, std::string_view bytes, SaveMode mode,
                   FileError* why) {
    const auto os_name = posix::OsName(name);
    if (!os_name) {
        Tell(why, ENOENT);
        return false;
    }
    int error = 0;
    const std::optional<std::string> target = posix::FollowLinks(*os_name, error);
    if (!target) {
        Tell(why, error);
        return false;
    }
    struct stat st;
    if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (why) *why = kNotARegularFile;
        return false;
    }
    if (ReplaceWhole(*target, bytes)) return true;
    error = errno;
    if (mode == SaveMode::InPlaceWhenRefused && Refused(error) && access(target->c_str(), F_OK) == 0) {
        if (WriteInPlace(*target, bytes)) return true;
        error = errno;
    }
    Tell(why, error);
    return false;
}

bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding, SaveMode mode, FileError* why) {
    return SaveBytesFile(name, EncodeTextFile(lines, encoding, AppendAnsi), mode, why);
}

}  // namespace platform
