// The file handling of varulo-host on POSIX. A UTF-8 name is already the
// bytes that the OS takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host_files.h"

namespace varulo::platform {

namespace {

// A name that the OS would read as another one (cut at a NUL) names nothing.
bool Usable(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

std::string Reason(int error) { return std::strerror(error); }

std::string WorkingFolder() {
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string Absolute(const std::string& name) {
    if (name.starts_with('/')) return name;
    const std::string here = WorkingFolder();
    return here.empty() ? name : NameInFolder(here, name);
}

// The parts between the slashes, without "." and the empty ones, each ".."
// taking back the part before it; `absolute` keeps ".." at the root.
std::vector<std::string> Parts(const std::string& name, bool absolute) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);
        }
    }
    return parts;
}

std::string Normal(const std::string& name) {
    const bool absolute = name.starts_with('/');
    std::string out = absolute ? "/" : "";
    for (const std::string& part : Parts(name, absolute)) {
        if (!out.empty() && out.back() != '/') out.push_back('/');
        out += part;
    }
    return out.empty() ? "." : out;
}

// The canonical name of an existing file or folder.
std::optional<std::string> RealName(const std::string& name) {
    char* real = realpath(name.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

bool IsFolder(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string NameInFolder(const std::string& folder, const std::string& leaf) {
    if (folder.empty()) return leaf;
    return folder.back() == '/' ? folder + leaf : folder + "/" + leaf;
}

std::string FolderOfName(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : name.substr(0, slash);
}

bool HasFolderPart(const std::string& name) { return name.find('/') != std::string::npos; }

std::string FullName(const std::string& name) { return Normal(Absolute(name)); }

// The longest leading part of the name that exists is made canonical, the
// rest is put after it as written: links and ".." in the existing part go
// where the system takes them.
std::string ResolvedName(const std::string& name) {
    if (!Usable(name)) return name;
    const std::string full = Absolute(name);
    for (size_t end = full.size(); end != std::string::npos && end > 0;
         end = full.find_last_of('/', end - 1)) {
        if (const auto real = RealName(full.substr(0, end)))
            return Normal(*real + "/" + full.substr(end));
    }
    return Normal(full);
}

bool NameTaken(const std::string& name) {
    struct stat st;
    return Usable(name) && lstat(name.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& name) {
    struct stat st;
    return Usable(name) && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return Usable(a) && Usable(b) && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool RenameFile(const std::string& from, const std::string& to, std::string& why) {
    if (!Usable(from) || !Usable(to)) {
        why = Reason(ENOENT);
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    why = Reason(errno);
    return false;
}

bool RemoveName(const std::string& name, std::string& why) {
    if (!Usable(name) || std::remove(name.c_str()) == 0 || errno == ENOENT) return true;
    why = Reason(errno);
    return false;
}

bool MakeFolders(const std::string& folder) {
    if (!Usable(folder)) return false;
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (IsFolder(name)) return true;
    const std::string above = FolderOfName(name);
    if (!above.empty() && above != name) MakeFolders(above);
    return mkdir(name.c_str(), 0777) == 0 || IsFolder(name);
}

std::optional<std::string> ReadFileBytes(const std::string& name, ReadFailure& why) {
    struct stat st;
    if (!Usable(name) || stat(name.c_str(), &st) != 0) {
        why = ReadFailure::Missing;
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        why = ReadFailure::Folder;
        return std::nullopt;
    }
    why = ReadFailure::Unreadable;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return n == 0 ? std::optional(bytes) : std::nullopt;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
}

}  // namespace varulo::platform
