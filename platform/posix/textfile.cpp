// Text files loaded whole and replaced whole.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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

// Writes the bytes into a file of that name that this call creates, and
// removes it again when any step fails.
bool WriteNewFile(const std::string& name, std::string_view bytes) {
    // A stale file from a killed run is removed first and the new one created
    // exclusively, so that whatever that name pointed at (a link, a second
    // hard link) is never written through.
    unlink(name.c_str());
    FileDescriptor file(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.fd < 0) return false;
    const bool written = WriteAll(file.fd, bytes) && SyncFile(file.fd);
    if (file.Close() && written) return true;
    unlink(name.c_str());
    return false;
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

}  // namespace

std::optional<LoadedText> LoadTextFile(const std::u16string& name) {
    const auto os_name = posix::OsName(name);
    if (!os_name) return std::nullopt;
    FileDescriptor file(open(os_name->c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(file.fd);
    if (!bytes) return std::nullopt;
    return DecodeTextFile(*bytes, AnsiToUtf16);
}

std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take) {
    const auto os_name = posix::OsName(name);
    if (!os_name) return std::nullopt;
    FileDescriptor file(open(os_name->c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    struct stat st;
    const std::size_t total = fstat(file.fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    const ReadFn read = [&file](char* into, std::size_t size) -> std::ptrdiff_t {
        return ReadSome(file.fd, into, size);
    };
    return DecodeFileInPieces(read, total, AnsiToUtf16, take);
}

std::u16string TemporaryNameFor(const std::u16string& name) { return name + u".new"; }

bool SaveBytesFile(const std::u16string& name, std::string_view bytes) {
    const auto target = posix::OsName(name);
    const auto temporary = posix::OsName(TemporaryNameFor(name));
    if (!target || !temporary) return false;
    if (!WriteNewFile(*temporary, bytes)) return false;
    if (rename(temporary->c_str(), target->c_str()) != 0) {
        unlink(temporary->c_str());
        return false;
    }
    SyncFolder(FolderOf(*target));
    return true;
}

bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding) {
    return SaveBytesFile(name, EncodeTextFile(lines, encoding, AppendAnsi));
}

}  // namespace platform
