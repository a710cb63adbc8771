// The command's folder for one run.
#include "host/exchange_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/paths.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

// Links count as present even when they lead nowhere: they are the
// folder's too.
bool Present(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathOf(name), ec));
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& name, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(PathOf(name), ec);
    if (!fs::exists(st)) {
        error = "no such file";
        return std::nullopt;
    }
    if (fs::is_directory(st)) {
        error = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(PathOf(name), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return bytes;
}

TExchangeFolder::TExchangeFolder(const std::string& folder)
    : exchange(Utf8Of(PathOf(folder) / "JWC_TEMP.TXT")),
      saved(exchange + ".saved-by-varulo-host"),
      commandTemporary_(
          platform::Utf16ToUtf8(platform::TemporaryNameFor(platform::Utf8ToUtf16(exchange)))) {}

TExchangeFolder::~TExchangeFolder() {
    std::string ignored;
    Restore(ignored);
}

bool TExchangeFolder::Place(std::string_view bytes, std::string& error) {
    if (Present(saved)) {
        error = saved +
                " is there already: either another run of varulo-host uses this folder, or a "
                "run was stopped and that file is the folder's own JWC_TEMP.TXT; put it back "
                "by hand";
        return false;
    }
    hadTemporary_ = Present(commandTemporary_);
    if (Present(exchange)) {
        std::error_code ec;
        fs::rename(PathOf(exchange), PathOf(saved), ec);
        if (ec) {
            error = "cannot move " + exchange + " aside: " + ec.message();
            return false;
        }
        hadOriginal_ = true;
    }
    placed_ = true;
    if (!platform::SaveBytesFile(platform::Utf8ToUtf16(exchange), bytes)) {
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
    std::error_code ec;
    if (hadOriginal_) {
        fs::rename(PathOf(saved), PathOf(exchange), ec);
        if (ec) {
            error = "the folder's own JWC_TEMP.TXT is still at " + saved + ": " + ec.message();
            return false;
        }
    } else if (!fs::remove(PathOf(exchange), ec) && ec) {
        error = "cannot remove " + exchange + ", which the run left there: " + ec.message();
        return false;
    }
    if (!hadTemporary_) fs::remove(PathOf(commandTemporary_), ec);
    placed_ = hadOriginal_ = false;
    return true;
}
