// Reading text through OpenTempFile, as the command reads its exchange file:
// the bytes go to a file of their own in the temporary folder first.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"
#include "tests/support/fresh_folder.h"

namespace exchange_file {

// Reads the bytes of a whole file into d; the result of OpenTempFile.
inline bool ReadBytes(TJGdata& d, std::string_view bytes) {
    const test_support::FreshFolder folder("varulo-exchange-file");
    const std::filesystem::path name = folder / "JWC_TEMP.TXT";
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return d.OpenTempFile(name.u16string());
}

// A fresh object that has read the text (UTF-8 with the mark, CR LF breaks).
inline std::unique_ptr<TJGdata> Read(std::string_view utf8) {
    std::string bytes = "\xEF\xBB\xBF";
    for (char c : utf8) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    auto d = std::make_unique<TJGdata>();
    EXPECT_TRUE(ReadBytes(*d, bytes));
    return d;
}

}  // namespace exchange_file
