// A fresh folder for one test (tests/support/fresh_folder.h), removed with
// everything in it afterwards, and the files in it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/support/fresh_folder.h"

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test_support::MakeFreshFolder("varulo-system"); }
    void TearDown() override { test_support::RemoveFolder(folder_); }

    // The path of a name inside the folder, for the OS and for the program.
    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
    std::u16string Name(const std::string& name) const {
        return varulo::platform::Utf8ToUtf16(Path(name).string());
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the folder, sorted, joined by blanks.
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

    std::filesystem::path folder_;
};
