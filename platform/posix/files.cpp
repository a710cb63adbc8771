// File existence, deletion, emptying, and what stands at a name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/osname.h"
#include "platform/system.h"

namespace platform {

namespace {

// Whether this process may change the file. The permission bits are read
// as well as asked: a file without any write bit is read-only to the user
// even where the system would let this process write it (root).
bool Writable(const std::string& name, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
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

}  // namespace platform
