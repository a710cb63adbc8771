// Private to platform/: the few calls on files that each backend supplies
// (posix/system_files.cpp, win32/system_files.cpp). The text-file policy
// above them (load, load in pieces, the new file beside the target, whole
// or not at all, in place when the folder refuses) is written once, in
// platform/textfile.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace varulo::platform::os {

// An open file: a descriptor or a handle.
using File = std::intptr_t;
inline constexpr File kNoFile = -1;

// What the last call that failed ran into: the system's words, and whether
// the system refused the call as such (the permissions, a folder that may
// not be written, on Windows also a file that another program holds)
// rather than failing at the bytes. Asked at once after the failing call.
struct Failure {
    FileError why;
    bool refused = false;
};
Failure LastFailure();

// Opens an existing file for reading, regular files only: a pipe, a device
// or a folder is refused before anything is read from it. kNoFile, with
// the reason in *why, when it cannot be opened.
File OpenToRead(const std::u16string& name, FileError* why);
// The count read into [into, into + size), 0 at the end, below 0 when the
// read fails.
std::ptrdiff_t ReadSome(File file, char* into, std::size_t size);
// The file's size in bytes; nothing when the system cannot say.
std::optional<std::size_t> SizeOf(File file);
// Closes the file; false when that fails (a full disk may show only here).
bool Close(File file);

// The file that a save of name replaces: its links followed, so that the
// link's target is replaced and the link stays. Nothing, with the reason in
// *why, when the name has no form for the system, its links go round, or
// what stands there may not be replaced: anything but a regular file, and
// on Windows a read-only file, which the system would refuse.
std::optional<std::u16string> SaveTarget(const std::u16string& name, FileError* why);
// Creates the file for writing, exclusively. A stale file of that name (a
// killed run's) is removed first, so that whatever it pointed at (a link, a
// second hard link) is never written through.
File CreateNew(const std::u16string& name);
// Opens an existing file for writing over it, emptied.
File OpenInPlace(const std::u16string& name);
bool WriteAll(File file, std::string_view bytes);
// Makes what was written durable.
bool Sync(File file);
// Cuts an open file to no bytes.
void Cut(File file);
// Renames from over to, durably. On Windows a target that another program
// holds for a moment (a virus scanner, an indexer) is tried again for a
// few seconds.
bool MoveOver(const std::u16string& from, const std::u16string& to);

}  // namespace varulo::platform::os
