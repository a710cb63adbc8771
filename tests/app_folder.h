// A fresh folder that stands in for the executable's own, for the tests of
// the window and the command run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/headless/headless.h"
#include "tests/support/fresh_folder.h"

class AppFolder : public ::testing::Test {
protected:
    void SetUp() override {
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        dir = test_support::MakeFreshFolder("varulo-app");
        // As the host starts the command: with its exchange file, here one
        // with nothing selected.
        Write(ExchangePath(), "");
    }
    void TearDown() override { test_support::RemoveFolder(dir); }

    std::filesystem::path Path(const std::string& name) const { return dir / name; }
    std::filesystem::path DatPath() const { return Path("varulo.dat"); }
    std::filesystem::path ExchangePath() const { return Path("JWC_TEMP.TXT"); }

    void Write(const std::filesystem::path& p, const std::string& bytes) const {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Read(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The lines of a file written as UTF-8 with a byte-order mark and CR LF.
    std::vector<std::string> Lines(const std::filesystem::path& p) const {
        std::string bytes = Read(p);
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        if (bytes.size() >= 3) bytes.erase(0, 3);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < bytes.size()) {
            const size_t end = bytes.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "line without CR LF";
            if (end == std::string::npos) break;
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Shows a fresh window over this folder and lets `user` act on it;
    // returns the message loop's status.
    int Show(TForm1& form, std::function<void(TForm1&)> user) {
        form.ExePath = Path("varulo.exe").u16string();
        varulo::platform::headless::SetUser(
            [user](varulo::platform::Form& f) { user(static_cast<TForm1&>(f)); });
        return varulo::platform::Application::Run(form);
    }

    static void Click(varulo::platform::Control& button) { varulo::platform::headless::Click(button); }

    std::filesystem::path dir;
};
