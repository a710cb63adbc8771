// Reading text through OpenTempFile, as the command reads its exchange file:
// the bytes go to a file of their own in the temporary folder first.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/system.h"

namespace exchange_file {

inline std::string TempName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string("varulo_") + info->test_suite_name() + "_" + info->name() +
                       "_" + std::to_string(std::random_device{}()) + ".txt";
    for (char& c : file)
        if (c == '/') c = '_';
    return testing::TempDir() + file;
}

// Reads the bytes of a whole file into d; the result of OpenTempFile.
inline bool ReadBytes(TJGdata& d, std::string_view bytes) {
    const std::string name = TempName();
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const bool read = d.OpenTempFile(platform::Utf8ToUtf16(name));
    std::remove(name.c_str());
    return read;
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
