// Files on POSIX: existence, deletion, emptying, what stands at a name, and
// the calls below the text-file policy (platform/file_calls.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_calls.h"
#include "platform/posix/system_name.h"
#include "platform/system.h"

namespace varulo::platform {

namespace {

// Whether this process may change the file. The permission bits are read
// as well as asked: a file without any write bit is read-only to the user
// even where the system would let this process write it (root).
bool Writable(const std::string& name, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

int Descriptor(os::File file) { return static_cast<int>(file); }

// The call on the name as the OS takes it; a name without that form is
// missing to every call.
template <class Call>
os::File OnName(const std::u16string& name, Call call) {
    const auto os_name = posix::OsName(name);
    if (!os_name) {
        errno = ENOENT;
        return os::kNoFile;
    }
    const int fd = call(os_name->c_str());
    return fd < 0 ? os::kNoFile : fd;
}

bool SyncDescriptor(int fd) {
    int r;
    do {
        r = fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Makes a rename durable. Best effort: the file is in place either way.
void SyncFolder(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    SyncDescriptor(dir);
    close(dir);
}

}  // namespace

bool FileExists(const std::u16string& name) {
    const auto os_name = posix::OsName(name);
    struct stat st;
    // A folder is not a file: loading or replacing it would fail anyway.
    return os_name && stat(os_name->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::u16string& name) {
    const auto os_name = posix::OsName(name);
    return os_name && unlink(os_name->c_str()) == 0;
}

FileProbe ProbeFile(const std::u16string& name) {
    const auto os_name = posix::OsName(name);
    if (!os_name) return {FileKind::Unknown, false, u"この名前はシステムで扱えません"};
    struct stat st;
    if (stat(os_name->c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) return {FileKind::Missing, false, posix::ErrorText(error)};
        return {FileKind::Unknown, false, posix::ErrorText(error)};
    }
    if (!S_ISREG(st.st_mode)) return {FileKind::Other, false, kNotARegularFile};
    return {FileKind::Regular, Writable(*os_name, st), {}};
}

bool EmptyFile(const std::u16string& name) {
    const auto os_name = posix::OsName(name);
    if (!os_name) return false;
    const int fd = open(os_name->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool emptied = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) == 0 &&
                         fsync(fd) == 0;
    return close(fd) == 0 && emptied;
}

namespace os {

Failure LastFailure() {
    const int error = errno;
    // The system refuses the call as such, not the bytes: the folder may
    // not be written (or its sticky bit protects another user's file).
    return {posix::ErrorText(error), error == EACCES || error == EPERM};
}

// A pipe would wait for a writer and a device would never end, so neither
// is even read from: O_NONBLOCK opens a pipe at once, and fstat tells.
File OpenToRead(const std::u16string& name, FileError* why) {
    const File file = OnName(name, [](const char* n) {
        return open(n, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    if (file == kNoFile) {
        if (why) *why = LastFailure().why;
        return kNoFile;
    }
    struct stat st;
    if (fstat(Descriptor(file), &st) == 0 && S_ISREG(st.st_mode)) return file;
    if (why) *why = kNotARegularFile;
    close(Descriptor(file));
    return kNoFile;
}

std::ptrdiff_t ReadSome(File file, char* into, std::size_t size) {
    ssize_t n;
    do {
        n = read(Descriptor(file), into, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

std::optional<std::size_t> SizeOf(File file) {
    struct stat st;
    if (fstat(Descriptor(file), &st) != 0) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
}

bool Close(File file) { return close(Descriptor(file)) == 0; }

std::optional<std::u16string> SaveTarget(const std::u16string& name, FileError* why) {
    const auto os_name = posix::OsName(name);
    if (!os_name) {
        if (why) *why = posix::ErrorText(ENOENT);
        return std::nullopt;
    }
    int error = 0;
    const std::optional<std::string> target = posix::FollowLinks(*os_name, error);
    if (!target) {
        if (why) *why = posix::ErrorText(error);
        return std::nullopt;
    }
    struct stat st;
    if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (why) *why = kNotARegularFile;
        return std::nullopt;
    }
    return posix::FromOsName(*target);
}

File CreateNew(const std::u16string& name) {
    return OnName(name, [](const char* n) {
        unlink(n);
        return open(n, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

File OpenInPlace(const std::u16string& name) {
    return OnName(name, [](const char* n) {
        return open(n, O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    });
}

bool WriteAll(File file, std::string_view bytes) {
    while (!bytes.empty()) {
        // Linux writes at most about 2 GB per call.
        const ssize_t n = write(Descriptor(file), bytes.data(),
                                std::min<std::size_t>(bytes.size(), 1u << 30));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Sync(File file) { return SyncDescriptor(Descriptor(file)); }

void Cut(File file) {
    if (ftruncate(Descriptor(file), 0) == 0) SyncDescriptor(Descriptor(file));
}

bool MoveOver(const std::u16string& from, const std::u16string& to) {
    const auto os_from = posix::OsName(from);
    const auto os_to = posix::OsName(to);
    if (!os_from || !os_to) {
        errno = ENOENT;
        return false;
    }
    if (rename(os_from->c_str(), os_to->c_str()) != 0) return false;
    SyncFolder(FolderOf(*os_to));
    return true;
}

}  // namespace os

}  // namespace varulo::platform
