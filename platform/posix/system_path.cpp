// The running executable's path.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/system_name.h"
#include "platform/system.h"

namespace varulo::platform {

std::u16string ExecutablePath(FileError* why) {
    // readlink does not say how long the link is: grow until it fits.
    for (std::size_t size = 256; size <= (1u << 20); size *= 2) {
        std::string buffer(size, '\0');
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            if (why) *why = posix::ErrorText(errno);
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return posix::FromOsName(buffer);
        }
    }
    if (why) *why = posix::ErrorText(ENAMETOOLONG);
    return {};
}

}  // namespace varulo::platform
