// File existence and deletion.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/osname.h"
#include "platform/system.h"

namespace platform {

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

}  // namespace platform
