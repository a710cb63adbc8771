// The command's folder for one run.
#include "host/exchange_folder.h"

#include "platform/host_files.h"
#include "platform/system.h"

std::optional<std::string> ReadWholeFile(const std::string& name, std::string& error) {
    varulo::platform::ReadFailure why = varulo::platform::ReadFailure::Missing;
    std::optional<std::string> bytes = varulo::platform::ReadFileBytes(name, why);
    if (bytes) return bytes;
    switch (why) {
        case varulo::platform::ReadFailure::Missing: error = "no such file"; break;
        case varulo::platform::ReadFailure::Folder: error = "it is a folder"; break;
        case varulo::platform::ReadFailure::Unreadable: error = "it cannot be read"; break;
    }
    return std::nullopt;
}

TExchangeFolder::TExchangeFolder(const std::string& folder)
    : exchange(varulo::platform::NameInFolder(folder, "JWC_TEMP.TXT")),
      saved(exchange + ".saved-by-varulo-host"),
      commandTemporary_(
          varulo::platform::Utf16ToUtf8(varulo::platform::TemporaryNameFor(varulo::platform::Utf8ToUtf16(exchange)))) {}

TExchangeFolder::~TExchangeFolder() {
    std::string ignored;
    Restore(ignored);
}

bool TExchangeFolder::Place(std::string_view bytes, std::string& error) {
    // Links count as present even when they lead nowhere: they are the
    // folder's too.
    if (varulo::platform::NameTaken(saved)) {
        error = saved +
                " is there already: either another run of varulo-host uses this folder, or a "
                "run was stopped and that file is the folder's own JWC_TEMP.TXT; put it back "
                "by hand";
        return false;
    }
    hadTemporary_ = varulo::platform::NameTaken(commandTemporary_);
    if (varulo::platform::NameTaken(exchange)) {
        std::string why;
        if (!varulo::platform::RenameFile(exchange, saved, why)) {
            error = "cannot move " + exchange + " aside: " + why;
            return false;
        }
        hadOriginal_ = true;
    }
    placed_ = true;
    if (!varulo::platform::SaveBytesFile(varulo::platform::Utf8ToUtf16(exchange), bytes)) {
        std::string ignored;
        Restore(ignored);
        error = "cannot write " + exchange;
        return false;
    }
    return true;
}

std::optional<std::string> TExchangeFolder::Returned() const {
    std::string ignored;
    return ReadWholeFile(exchange, ignored);
}

bool TExchangeFolder::Restore(std::string& error) {
    if (!placed_) return true;
    std::string why;
    if (hadOriginal_) {
        if (!varulo::platform::RenameFile(saved, exchange, why)) {
            error = "the folder's own JWC_TEMP.TXT is still at " + saved + ": " + why;
            return false;
        }
    } else if (!varulo::platform::RemoveName(exchange, why)) {
        error = "cannot remove " + exchange + ", which the run left there: " + why;
        return false;
    }
    if (!hadTemporary_) varulo::platform::RemoveName(commandTemporary_, why);
    placed_ = hadOriginal_ = false;
    return true;
}
