// What the user keeps: the settings file is never written over when it could
// not be read or is read-only, a failed save leaves it whole, its lines
// after the 27th stay; a second run in the folder, or a run that cannot find
// its folder, touches nothing; and each way a run ends has its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_folder.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;
using platform::Utf16ToUtf8;

// Slot 1 at distance 5, everything else as by default.
const std::string kSettings =
    "\xEF\xBB\xBF" "50\r\n50\r\n1\r\n5\r\n" + [] {
        std::string rest;
        for (int i = 0; i < 19; ++i) rest += "0\r\n";
        return rest + "0\r\n0\r\n0\r\n72\r\n";
    }();

class Keep : public AppFolder {
protected:
    // Shows the window, types 7 into slot 1 and presses `button`.
    TRunEnd RunWith(platform::Control TForm1::*button) {
        Show(form, [button](TForm1& f) {
            shownDistance = Utf16ToUtf8(f.Edit1.Text());
            f.Edit1.SetText(u"7");
            Click(f.*button);
        });
        return form.RunEnd();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : platform::headless::Messages()) out.push_back(Utf16ToUtf8(m));
        return out;
    }
    std::string DatName() const { return DatPath().string(); }

    TForm1 form;
    static inline std::string shownDistance;
};

TEST_F(Keep, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    fs::create_directory(DatPath());  // where the file should be
    EXPECT_EQ(RunWith(&TForm1::Button2), TRunEnd::NotDrawn);
    EXPECT_EQ(shownDistance, "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"The settings file " + DatName() +
                                                   " cannot be read (not a regular file): this "
                                                   "run uses the defaults and leaves the file as "
                                                   "it is."});
    EXPECT_TRUE(fs::is_directory(DatPath()));
    EXPECT_TRUE(fs::is_empty(DatPath()));
}

TEST_F(Keep, AReadOnlySettingsFileIsReadButNeverWritten) {
    Write(DatPath(), kSettings);
    fs::permissions(DatPath(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(RunWith(&TForm1::Button2), TRunEnd::NotDrawn);
    EXPECT_EQ(shownDistance, "5");
    EXPECT_EQ(Read(DatPath()), kSettings);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(Keep, LinesAfterTheTwentySeventhAreKeptAsTheyWere) {
    Write(DatPath(), kSettings + "a note of mine\r\n\r\n\xE5\x86\x86 28\r\n");
    EXPECT_EQ(RunWith(&TForm1::Button2), TRunEnd::NotDrawn);
    const std::vector<std::string> lines = Lines(DatPath());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[3], "5");  // Cancel keeps the distances read
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 27, lines.end()),
              (std::vector<std::string>{"a note of mine", "", "\xE5\x86\x86 28"}));
}

TEST_F(Keep, AFailedSaveLeavesThePreviousFileWhole) {
    Write(DatPath(), kSettings);
    // The new file cannot be made: a folder with a file in it holds its name.
    fs::create_directory(Path("varulo.dat.new"));
    Write(Path("varulo.dat.new") / "inside", "x");
    EXPECT_EQ(RunWith(&TForm1::Button2), TRunEnd::NotDrawn);
    EXPECT_EQ(Read(DatPath()), kSettings);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("The settings could not be saved in " + DatName() + " ("))
        << messages[0];
    EXPECT_TRUE(messages[0].ends_with("): the settings file is as it was before this run."))
        << messages[0];
}

// The first run holds the folder (here the test does, as a run would):
// the second says so and ends, whatever it was asked to do.
TEST_F(Keep, ASecondRunInTheFolderTouchesNothing) {
    const std::string exchange = "ci 0 0 10\r\n";
    Write(ExchangePath(), exchange);
    const platform::FolderLock first(dir.u16string());
    ASSERT_EQ(first.state(), platform::FolderLock::State::Locked);
    bool shown = false;
    Show(form, [&](TForm1& f) {
        shown = f.IsOpen();
        Click(f.Button1);
    });
    EXPECT_FALSE(shown);
    EXPECT_EQ(form.RunEnd(), TRunEnd::FolderBusy);
    EXPECT_EQ(Messages(), std::vector<std::string>{"another Varulo is running in this folder"});
    EXPECT_EQ(Read(ExchangePath()), exchange);
    EXPECT_FALSE(fs::exists(DatPath()));
    EXPECT_EQ(form.JG, nullptr);
}

TEST_F(Keep, ARunThatCannotFindItsFolderTouchesNothing) {
    Write(ExchangePath(), "ci 0 0 10\r\n");
    form.ExePath.clear();
    form.ExePathWhy = u"File name too long";
    platform::headless::SetUser([](platform::Form& f) {
        Click(static_cast<TForm1&>(f).Button1);
    });
    EXPECT_EQ(platform::Application::Run(form), 0);
    EXPECT_EQ(form.RunEnd(), TRunEnd::CannotStart);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Varulo cannot find its own folder (File name "
                                                   "too long): nothing was read or written."});
    EXPECT_EQ(Read(ExchangePath()), "ci 0 0 10\r\n");
}

TEST_F(Keep, EveryEndHasItsStatus) {
    struct Case {
        const char* what;
        const char* distance;
        platform::Control TForm1::*button;
        bool exchangeIsAFolder;
        TRunEnd end;
    } const cases[] = {
        {"OK", "2", &TForm1::Button1, false, TRunEnd::Drawn},
        {"Cancel", "2", &TForm1::Button2, false, TRunEnd::NotDrawn},
        {"OK refused, then Cancel", "0", &TForm1::Button1, false, TRunEnd::NotDrawn},
        {"OK, no exchange file can be written", "2", &TForm1::Button1, true, TRunEnd::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::headless::Reset();
        platform::headless::SetEcho(false);
        fs::remove_all(ExchangePath());
        if (c.exchangeIsAFolder) fs::create_directory(ExchangePath());
        TForm1 run;
        Show(run, [&c](TForm1& f) {
            f.Edit1.SetText(platform::Utf8ToUtf16(c.distance));
            Click(f.*c.button);
            Click(f.Button2);
        });
        EXPECT_EQ(run.RunEnd(), c.end);
        if (c.end != TRunEnd::NotWritten) continue;
        EXPECT_EQ(Messages(), std::vector<std::string>{ExchangePath().string() +
                                                       " could not be written: not a regular "
                                                       "file."});
        EXPECT_TRUE(fs::is_directory(ExchangePath()));
    }
}

}  // namespace
