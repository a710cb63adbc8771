// Splitting a command line into words and choosing the command's folder.
#include "host/process.h"

#include "platform/host_files.h"
#include "platform/process.h"

namespace {

std::string FolderOf(const std::string& file) {
    return varulo::platform::FolderOfName(varulo::platform::FullName(file));
}

// Reads one quoted stretch starting after its opening quote; false when
// the line ends first.
bool Quoted(const std::string& line, size_t& i, char quote, std::string& word) {
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == quote) return true;
        if (quote == '"' && c == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
        word.push_back(line[i]);
    }
    return false;
}

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'' || c == '"') {
            if (!Quoted(line, i, c, word)) {
                error = std::string("the command line leaves a quote (") + c + ") open";
                return {};
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word.push_back(line[++i]);
        } else {
            word.push_back(c);
        }
    }
    if (inWord) words.push_back(std::move(word));
    if (words.empty()) error = "the command line is empty";
    return words;
}

std::optional<TCommand> ResolveCommand(std::vector<std::string> words,
                                       const std::string& hostDir, std::string& error) {
    if (words.empty()) {
        error = "the command line is empty";
        return std::nullopt;
    }
    const std::string& program = words[0];
    const std::string beside = varulo::platform::NameInFolder(hostDir, program);
    std::optional<std::string> found;
    if (varulo::platform::HasFolderPart(program)) {
        if (varulo::platform::IsRegularFile(program)) found = varulo::platform::FullName(program);
    } else if (varulo::platform::IsRegularFile(beside)) {
        found = beside;
    } else {
        found = varulo::platform::FindOnSearchPath(words[0]);
    }
    if (!found) {
        error = words[0] + ": no such program";
        return std::nullopt;
    }
    TCommand c;
    c.folder = FolderOf(*found);
    for (size_t i = words.size(); i-- > 1;) {
        if (varulo::platform::IsRegularFile(words[i])) {
            c.folder = FolderOf(words[i]);
            break;
        }
    }
    words[0] = *found;
    c.argv = std::move(words);
    return c;
}
