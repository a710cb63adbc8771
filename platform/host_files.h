// The file handling of varulo-host, the stand-in host: the names, files and
// folders of a run, asked about, moved, removed and read. The command itself
// never asks for these; its two files go through system.h. Names are UTF-8
// on every system, as the host's command line gives them, and so are the
// reasons (the system's own words). One backend per system:
// platform/posix/host_files.cpp, platform/win32/host_files.cpp.
#pragma once

#include <optional>
#include <string>

namespace varulo::platform {

// ---- names --------------------------------------------------------------------

// `leaf` in `folder`, joined by the system's separator; `leaf` alone when
// the folder is "".
std::string NameInFolder(const std::string& folder, const std::string& leaf);
// The folder part of a full name: "/a/b" of "/a/b/c", the root of a name
// in the root; "" when the name has no folder part.
std::string FolderOfName(const std::string& name);
// Whether the name has a folder part ("dir/x", "/x"; on Windows also
// "dir\x" and "C:x").
bool HasFolderPart(const std::string& name);
// The name made absolute from the working folder, with ".", ".." and
// doubled separators taken out: the same text however the name was
// written. The name itself when the working folder is unknown.
std::string FullName(const std::string& name);
// The full name with every link in the part of it that exists followed:
// two names of the same file, or of the same place for a new one, give the
// same text.
std::string ResolvedName(const std::string& name);

// ---- what stands at a name ------------------------------------------------------

// Whether anything stands at the name, a link that leads nowhere included.
bool NameTaken(const std::string& name);
// Whether the name reaches a regular file, links followed.
bool IsRegularFile(const std::string& name);
// Whether the two names reach the same existing file, however each is
// written (another spelling, a link).
bool SameFile(const std::string& a, const std::string& b);

// ---- changes --------------------------------------------------------------------

// Renames a file within its file system, replacing whatever file stands
// at `to`. False, with the reason in `why`, when the system refuses.
bool RenameFile(const std::string& from, const std::string& to, std::string& why);
// Removes what stands at the name (a link itself, not its target). True
// when it was removed or nothing stood there; false, with the reason in
// `why`, when the system refuses.
bool RemoveName(const std::string& name, std::string& why);
// Makes the folder and every folder above it that is missing; true when
// the folder is there afterwards.
bool MakeFolders(const std::string& folder);

// ---- reading ----------------------------------------------------------------------

enum class ReadFailure {
    Missing,     // nothing at the name (or nothing the system lets us see)
    Folder,      // a folder stands there
    Unreadable,  // it cannot be opened or read
};
// The bytes of the file that the name reaches, links followed: whatever
// stands there that is no folder (a pipe is read to its end). Nothing, with
// the reason in `why`, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& name, ReadFailure& why);

}  // namespace varulo::platform
