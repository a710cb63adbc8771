// The OS half of the platform layer: what the program asks of the operating
// system. One backend per platform (platform/posix/, platform/win32/), chosen
// by the build. It is the part of the platform layer that the exchange
// layer's package carries: a command built on it has files, encodings and
// the Escape key without any window backend.
#pragma once

static_assert(__cplusplus >= 201703L, "Varulo's exchange layer needs C++17 or later (-std=c++17)");

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varulo::platform {

// Why a file operation failed, for a message: the OS's own words, or a
// short sentence of ours, in Japanese as every message of the command is
// ("通常のファイルではありません").
using FileError = std::u16string;
// The reason given for a folder, pipe or device where a file should be.
inline constexpr char16_t kNotARegularFile[] = u"通常のファイルではありません";

// Full path of the running executable; empty, with the reason in *why,
// when the system cannot say (on Linux a path longer than the system takes).
std::u16string ExecutablePath(FileError* why = nullptr);

// Whether the file exists (links followed); false for an empty name.
bool FileExists(const std::u16string& name);
// Deletes the file; false when the deletion is refused or the name is empty.
bool RemoveFile(const std::u16string& name);

// What stands at a name, links followed.
enum class FileKind {
    Missing,  // nothing: the name is free
    Regular,  // a plain file
    Other,    // a folder, a pipe, a device: never read or written as a file
    Unknown,  // the system cannot say (no permission, an I/O error)
};
struct FileProbe {
    FileKind kind = FileKind::Missing;
    // A regular file that this process may change: not read-only (the
    // user's choice, on every system) and not refused by its permissions.
    bool writable = false;
    FileError why;  // for Missing, Other and Unknown
};
FileProbe ProbeFile(const std::u16string& name);

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct LoadedText {
    std::u16string text;    // without the byte-order mark
    TextEncoding encoding;  // from the byte-order mark; Ansi when there is none
};

// Loads a whole text file, choosing its encoding by the byte-order mark
// (EF BB BF, FF FE, FE FF; none: the system's ANSI code page). Invalid byte
// sequences become U+FFFD. Only a regular file is read: a pipe, a device or
// a folder is refused at once. Nothing, with the reason in *why, when the
// file cannot be opened or read.
std::optional<LoadedText> LoadTextFile(const std::u16string& name, FileError* why = nullptr);

// A piece of a text file's text, and the shares of the file's bytes that
// lie before it and up to its end (0 when the size is not known). In the
// form AsciiBytes a piece of lines that are all ASCII, in an encoding that
// reads every ASCII byte as the code unit of its value (UTF-8, the ANSI code
// pages), comes as those bytes in `ascii`, and `text` is empty: a reader of
// such lines need not widen them.
struct TextPiece {
    std::u16string_view text;
    double from, to;
    std::string_view ascii = {};
};
enum class PieceForm { Text, AsciiBytes };
// Takes one piece; false stops the reading.
using TextPieceFn = std::function<bool(const TextPiece& piece)>;

// Reads a text file as LoadTextFile does, in blocks of about a megabyte,
// and hands its text to take piece by piece as it is read: each piece ends
// just after a line feed or at the end of the text, so that no line is
// split, and the whole file never stands in memory. The encoding, or
// nothing (the reason in *why) when the file cannot be opened or a read
// fails; after a failed read, take may have had some pieces already.
std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take,
                                                 FileError* why = nullptr,
                                                 PieceForm form = PieceForm::Text);

// How a file may be written when it cannot be replaced whole.
enum class SaveMode {
    // Replaced whole or not at all; a file that cannot be replaced is left
    // as it was.
    WholeOnly,
    // When the system refuses the replacement itself (a folder that may not
    // be written, where the file itself may), the file is written in place:
    // emptied, written and synced; a write that fails there leaves it empty,
    // never half written.
    InPlaceWhenRefused,
};

// Writes the lines, each followed by CR LF, as UTF-8 with a byte-order mark
// (encoding Utf8) or in the ANSI code page (any other encoding), so that the
// file is replaced whole or not at all: a new file beside the target is
// written, flushed and synced, then renamed over the target. Through a
// symbolic link, the link's target is replaced and the link stays. Only a
// regular file, or a free name, is written: anything else is refused. On
// any failure the new file is removed and false is returned, the reason in
// *why; the target is left as it was (callers decide whether to delete it),
// except as `mode` allows. A stale new file from a killed run is replaced.
bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding, SaveMode mode = SaveMode::WholeOnly,
                  FileError* why = nullptr);

// The same, for callers that hold the encoded bytes of the whole file.
bool SaveBytesFile(const std::u16string& name, std::string_view bytes,
                   SaveMode mode = SaveMode::WholeOnly, FileError* why = nullptr);

// Asks that the pages of a large block about to be filled, [p, p + bytes),
// be large ones where the system has them (on Linux, transparent huge
// pages): one first touch for 2 MB instead of one for every 4 KB. Nothing
// changes where it has none, or for a block too small.
void PreferLargePages(void* p, std::size_t bytes);

// A file saved as SaveBytesFile saves it, for bytes that come bit by bit
// and need not stand in memory whole: each Write goes at once into the new
// file beside the target (TemporaryNameFor; the target chosen when the
// object is made, through a symbolic link its target), and Finish syncs it
// and renames it over the target. Whole or not at all: until Finish, the
// target is as it was, and a new file that is not finished (a failure, the
// object destroyed first) is removed. Where the system refuses the new
// file itself and `mode` allows writing in place, the bytes wait in memory
// and Finish writes them in place; where it refuses only the rename, Finish
// copies the new file in place.
class NewFile {
public:
    explicit NewFile(const std::u16string& name, SaveMode mode = SaveMode::WholeOnly);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Appends the bytes. After a step that failed (the new file could not
    // be made, a write failed: a full disk) the bytes are dropped, and
    // Finish fails with that step's reason.
    void Write(std::string_view bytes);
    // Puts the file in place of the target: true when it is there whole;
    // false with the reason in *why, the new file removed and the target as
    // it was (written in place: emptied). Once only; the object is done.
    bool Finish(FileError* why = nullptr);

private:
    void Fail(FileError why);
    bool InPlaceAllowed(bool refused) const;
    bool MoveIntoPlace(FileError* why);

    SaveMode mode_;
    std::u16string target_, temporary_;
    std::intptr_t file_ = -1;  // the new file while it is written
    bool made_ = false;        // the new file exists and is ours to remove
    bool waiting_ = false;     // the bytes wait in memory for the in-place write
    std::string held_;
    bool failed_ = false;
    FileError why_;
    bool finished_ = false;
};

// Cuts a regular file to no bytes, in place; false when it cannot.
bool EmptyFile(const std::u16string& name);

// The name of the new file that SaveTextFile and NewFile write beside name.
std::u16string TemporaryNameFor(const std::u16string& name);

// An exclusive lock on a folder, from the OS's own locks: it is held until
// the object is destroyed or the process ends, however it ends, and leaves
// nothing behind in the folder.
class FolderLock {
public:
    enum class State {
        Locked,    // this process holds the folder
        Held,      // another process holds it
        Unlocked,  // the system cannot lock it (the folder cannot be opened)
    };
    explicit FolderLock(const std::u16string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    State state() const { return state_; }

private:
    State state_ = State::Unlocked;
    std::intptr_t handle_ = -1;
};

// The system's ANSI code page: on Windows the system's own, elsewhere code
// page 932 as Windows maps it. Characters it cannot represent become "?".
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);
// Appends the encoding of text to out (the writer's fast path).
void AppendAnsi(std::u16string_view text, std::string& out);

// UTF-8, independent of the system: a lone surrogate is written as U+FFFD;
// an invalid byte sequence is read as U+FFFD.
void AppendUtf8(std::u16string_view text, std::string& out);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view bytes);

// Makes standard output carry the bytes as they are written (Windows would
// otherwise write CR LF for each LF).
void UseBinaryStandardOutput();

// True while the Escape key is held down: the asynchronous key state, read
// however a window of the program, or none, is open. On Windows it is the
// system's own; on Linux the X display's, once a window backend that has
// one answers for it (until then, and without a display, false). The
// window backends also answer true for an Escape press that their queue
// holds (a tap between two polls), and from a close of their window asked
// for while the form closes (a pass that the user stops by closing it).
bool EscapeKeyDown();

// Where a window backend that knows the key state better answers for it:
// the Linux window (its X display), the headless backend (the test's
// script). The last one set answers; nullptr gives the system's back.
using KeyStateFn = bool (*)();
void SetEscapeKeyState(KeyStateFn state);

}  // namespace varulo::platform
