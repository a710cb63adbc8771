// The command's folder for one run: the drawing goes in as JWC_TEMP.TXT,
// and afterwards the folder is as it was. An exchange file that was there
// before is moved aside under a name of its own (never copied, so it cannot
// be half-written) and moved back over whatever the command left.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TExchangeFolder {
public:
    explicit TExchangeFolder(const std::string& folder);
    // Restores the folder if Restore was not called (an early return).
    ~TExchangeFolder();
    TExchangeFolder(const TExchangeFolder&) = delete;
    TExchangeFolder& operator=(const TExchangeFolder&) = delete;

    std::string exchange;  // the folder's JWC_TEMP.TXT
    std::string saved;     // where an existing one waits during the run

    // Moves an existing exchange file aside and writes `bytes` in its place.
    // Refuses when a saved file is already there: it is the folder's own
    // exchange file, left by a run that was stopped, or another run's.
    bool Place(std::string_view bytes, std::string& error);
    // The bytes that the command left as JWC_TEMP.TXT, if any.
    std::optional<std::string> Returned() const;
    // Puts the saved file back, or removes what the run put there when there
    // was none. On failure `error` says where the saved file still is.
    bool Restore(std::string& error);

private:
    std::string commandTemporary_;  // the command's own new file while it writes
    bool placed_ = false;
    bool hadOriginal_ = false;
    bool hadTemporary_ = false;
};

// The whole file; nothing when it cannot be read (`error` says why).
std::optional<std::string> ReadWholeFile(const std::string& name, std::string& error);
