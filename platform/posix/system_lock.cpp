// The lock on a folder: flock on the folder itself, which the kernel drops
// with the process's last descriptor of it, however the process ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/system_name.h"
#include "platform/system.h"

namespace varulo::platform {

FolderLock::FolderLock(const std::u16string& folder) {
    const auto os_name = posix::OsName(folder);
    if (!os_name) return;
    const int fd = open(os_name->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        state_ = State::Locked;
        handle_ = fd;
        return;
    }
    if (errno == EWOULDBLOCK) state_ = State::Held;
    close(fd);
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace varulo::platform
