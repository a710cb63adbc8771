// The text-file policy, the same on every system: files loaded whole or in
// pieces, and replaced whole or not at all through a new file beside the
// target, in place where the folder refuses. The backends supply the calls
// below it (platform/file_calls.h).
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/encoding.h"
#include "platform/file_calls.h"
#include "platform/system.h"

namespace varulo::platform {

namespace {

// What the new file written beside a target adds to its name.
constexpr char16_t kNewSuffix[] = u".new";

// The copy of a new file in place of its target goes by blocks of this size.
constexpr std::size_t kCopyBlock = std::size_t(1) << 20;

// Closes the file when the scope ends, for the paths that give up.
class OpenFile {
public:
    explicit OpenFile(os::File file) : file_(file) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (Open()) os::Close(file_);
    }
    bool Open() const { return file_ != os::kNoFile; }
    os::File Get() const { return file_; }
    // Closes now and tells whether that worked.
    bool Close() {
        return os::Close(std::exchange(file_, os::kNoFile));
    }

private:
    os::File file_;
};

void Tell(FileError* why, FileError reason) {
    if (why) *why = std::move(reason);
}

// The whole content, read in bulk: one read for a file whose size is known,
// more when it is still growing.
std::optional<std::string> ReadWhole(os::File file) {
    const std::optional<std::size_t> size = os::SizeOf(file);
    if (!size) return std::nullopt;
    std::string data(std::max<std::size_t>(*size + 1, 65536), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() * 2);
        const std::ptrdiff_t n = os::ReadSome(file, data.data() + have, data.size() - have);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return data;
}

// Writes over the target itself: emptied first, so that a write that fails
// leaves it empty (it is cut again), never half written. `write` writes the
// bytes into the open target; false when a step failed, its reason in *why.
bool WriteInPlace(const std::u16string& target, const std::function<bool(os::File)>& write,
                  FileError* why) {
    OpenFile file(os::OpenInPlace(target));
    if (!file.Open()) {
        Tell(why, os::LastFailure().why);
        return false;
    }
    bool written = write(file.Get()) && os::Sync(file.Get());
    FileError error = written ? FileError() : os::LastFailure().why;
    if (!written) os::Cut(file.Get());
    if (!file.Close() && written) {
        written = false;
        error = os::LastFailure().why;
    }
    if (!written) Tell(why, std::move(error));
    return written;
}

// Copies the file from, block by block, into the open file to.
bool CopyInto(const std::u16string& from, os::File to) {
    OpenFile source(os::OpenToRead(from, nullptr));
    if (!source.Open()) return false;
    std::string block(kCopyBlock, '\0');
    for (;;) {
        const std::ptrdiff_t n = os::ReadSome(source.Get(), block.data(), block.size());
        if (n < 0) return false;
        if (n == 0) return true;
        if (!os::WriteAll(to, std::string_view(block.data(), static_cast<std::size_t>(n))))
            return false;
    }
}

}  // namespace

// ---- loading --------------------------------------------------------------------

std::optional<LoadedText> LoadTextFile(const std::u16string& name, FileError* why) {
    OpenFile file(os::OpenToRead(name, why));
    if (!file.Open()) return std::nullopt;
    const std::optional<std::string> bytes = ReadWhole(file.Get());
    if (!bytes) {
        Tell(why, os::LastFailure().why);
        return std::nullopt;
    }
    return DecodeTextFile(*bytes, AnsiToUtf16);
}

std::optional<TextEncoding> LoadTextFileInPieces(const std::u16string& name,
                                                 const TextPieceFn& take, FileError* why,
                                                 PieceForm form) {
    OpenFile file(os::OpenToRead(name, why));
    if (!file.Open()) return std::nullopt;
    const std::size_t total = os::SizeOf(file.Get()).value_or(0);
    const ReadFn read = [&file](char* into, std::size_t size) -> std::ptrdiff_t {
        return os::ReadSome(file.Get(), into, size);
    };
    const std::optional<TextEncoding> encoding =
        DecodeFileInPieces(read, total, AnsiToUtf16, take, kPieceSize, form);
    if (!encoding) Tell(why, os::LastFailure().why);
    return encoding;
}

// ---- saving ---------------------------------------------------------------------

std::u16string TemporaryNameFor(const std::u16string& name) {
    return name + std::u16string(std::begin(kNewSuffix), std::end(kNewSuffix) - 1);
}

NewFile::NewFile(const std::u16string& name, SaveMode mode) : mode_(mode) {
    const std::optional<std::u16string> target = os::SaveTarget(name, &why_);
    if (!target) {
        failed_ = true;
        return;
    }
    target_ = *target;
    temporary_ = TemporaryNameFor(target_);
    file_ = os::CreateNew(temporary_);
    if (file_ != os::kNoFile) {
        made_ = true;
        return;
    }
    const os::Failure failure = os::LastFailure();
    if (InPlaceAllowed(failure.refused)) {
        waiting_ = true;
    } else {
        Fail(failure.why);
    }
}

NewFile::~NewFile() {
    if (file_ != os::kNoFile) os::Close(file_);
    if (made_) RemoveFile(temporary_);
}

// The system refuses the replacement itself, not the bytes (a folder that
// may not be written), while the file itself may be: in place, if allowed.
bool NewFile::InPlaceAllowed(bool refused) const {
    return mode_ == SaveMode::InPlaceWhenRefused && refused && FileExists(target_);
}

// Gives up: the reason is kept for Finish, and the new file goes at once.
void NewFile::Fail(FileError why) {
    failed_ = true;
    why_ = std::move(why);
    if (file_ != os::kNoFile) os::Close(std::exchange(file_, os::kNoFile));
    if (made_) RemoveFile(temporary_);
    made_ = false;
}

void NewFile::Write(std::string_view bytes) {
    if (failed_ || finished_) return;
    if (waiting_) {
        held_.append(bytes);
        return;
    }
    if (!os::WriteAll(file_, bytes)) Fail(os::LastFailure().why);
}

bool NewFile::Finish(FileError* why) {
    if (finished_) {
        Tell(why, why_);
        return false;
    }
    finished_ = true;
    if (failed_) {
        Tell(why, why_);
        return false;
    }
    if (waiting_) {
        const std::string held = std::move(held_);
        return WriteInPlace(
            target_, [&held](os::File file) { return os::WriteAll(file, held); }, why);
    }
    // A full disk may show only when the file is synced or closed.
    if (!os::Sync(file_) || !os::Close(std::exchange(file_, os::kNoFile))) {
        Fail(os::LastFailure().why);
        Tell(why, why_);
        return false;
    }
    return MoveIntoPlace(why);
}

// Renames the new file over the target; where only the rename is refused
// (a sticky folder keeps another user's file), the new file's bytes go
// into the target in place. The new file is gone afterwards either way.
bool NewFile::MoveIntoPlace(FileError* why) {
    if (os::MoveOver(temporary_, target_)) {
        made_ = false;
        return true;
    }
    const os::Failure failure = os::LastFailure();
    bool written = false;
    FileError error = failure.why;
    if (InPlaceAllowed(failure.refused)) {
        const std::u16string& from = temporary_;
        written = WriteInPlace(
            target_, [&from](os::File file) { return CopyInto(from, file); }, &error);
    }
    RemoveFile(temporary_);
    made_ = false;
    if (!written) Tell(why, std::move(error));
    return written;
}

bool SaveBytesFile(const std::u16string& name, std::string_view bytes, SaveMode mode,
                   FileError* why) {
    NewFile file(name, mode);
    file.Write(bytes);
    return file.Finish(why);
}

bool SaveTextFile(const std::u16string& name, const std::vector<std::u16string>& lines,
                  TextEncoding encoding, SaveMode mode, FileError* why) {
    return SaveBytesFile(name, EncodeTextFile(lines, encoding, AppendAnsi), mode, why);
}

}  // namespace varulo::platform
