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
using varulo::platform::Utf16ToUtf8;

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
    TRunEnd RunWith(varulo::platform::Control TForm1::*button) {
        Show(form, [button](TForm1& f) {
            shownDistance = Utf16ToUtf8(f.Edit1.Text());
            f.Edit1.SetText(u"7");
            Click(f.*button);
        });
        return form.RunEnd();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : varulo::platform::headless::Messages()) out.push_back(Utf16ToUtf8(m));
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
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "設定ファイル " + DatName() + " を読めません（通常のファイルではあり"
                              "ません）。\n今回は初期値で動きます。設定ファイルは書き換えず、そのまま"
                              "残します。"});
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
    EXPECT_TRUE(messages[0].starts_with("設定を " + DatName() + " に保存できませんでした（"))
        << messages[0];
    EXPECT_TRUE(messages[0].ends_with("）。\n設定ファイルは今回の起動前のままです。"))
        << messages[0];
}

// The first run holds the folder (here the test does, as a run would):
// the second says so and ends, whatever it was asked to do.
TEST_F(Keep, ASecondRunInTheFolderTouchesNothing) {
    const std::string exchange = "ci 0 0 10\r\n";
    Write(ExchangePath(), exchange);
    const varulo::platform::FolderLock first(dir.u16string());
    ASSERT_EQ(first.state(), varulo::platform::FolderLock::State::Locked);
    bool shown = false;
    Show(form, [&](TForm1& f) {
        shown = f.IsOpen();
        Click(f.Button1);
    });
    EXPECT_FALSE(shown);
    EXPECT_EQ(form.RunEnd(), TRunEnd::FolderBusy);
    EXPECT_EQ(Messages(), std::vector<std::string>{"このフォルダでは、ほかの Varulo がすでに動いて"
                                                   "います。\n何も読み書きせずに終わります。"});
    EXPECT_EQ(Read(ExchangePath()), exchange);
    EXPECT_FALSE(fs::exists(DatPath()));
    EXPECT_EQ(form.JG, nullptr);
}

TEST_F(Keep, ARunThatCannotFindItsFolderTouchesNothing) {
    Write(ExchangePath(), "ci 0 0 10\r\n");
    form.ExePath.clear();
    form.ExePathWhy = u"File name too long";
    varulo::platform::headless::SetUser([](varulo::platform::Form& f) {
        Click(static_cast<TForm1&>(f).Button1);
    });
    EXPECT_EQ(varulo::platform::Application::Run(form), 0);
    EXPECT_EQ(form.RunEnd(), TRunEnd::CannotStart);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Varulo 自身のフォルダがわかりません（File name "
                                                   "too long）。\n何も読み書きせずに終わります。"});
    EXPECT_EQ(Read(ExchangePath()), "ci 0 0 10\r\n");
}

// What stands at JWC_TEMP.TXT when the run starts.
enum class TExchange { Drawing, Missing, Folder, Unwritable };

TEST_F(Keep, EveryEndHasItsStatusMessageAndStatusLine) {
    const std::string drawing = "ci 0 0 10\r\n";
    const std::string name = ExchangePath().string();
    const std::string notDrawn = "何も作図せずに終わります。";
    const std::string zero = "複線間隔に「0」を指定しないで下さい。";
    struct Case {
        const char* what;
        TExchange exchange;
        const char* distance;
        varulo::platform::Control TForm1::*button;
        TRunEnd end;
        std::vector<std::string> messages;
        std::string status;  // the status line at the end
    } const cases[] = {
        {"OK", TExchange::Drawing, "2", &TForm1::Button1, TRunEnd::Drawn, {}, "完了"},
        {"Cancel", TExchange::Drawing, "2", &TForm1::Button2, TRunEnd::NotDrawn, {}, ""},
        {"OK refused, then Cancel", TExchange::Drawing, "0", &TForm1::Button1, TRunEnd::NotDrawn,
         {zero}, ""},
        {"OK, the exchange file cannot be written", TExchange::Unwritable, "2", &TForm1::Button1,
         TRunEnd::NotWritten, {}, "JWC_TEMP.TXT に書き込めませんでした"},
        {"OK, not started by the host", TExchange::Missing, "2", &TForm1::Button1,
         TRunEnd::NoExchange,
         {name + " がありません。\nVarulo は CAD から起動してください。" +
          notDrawn},
         "CAD から起動してください"},
        {"OK with distance 0, not started by the host", TExchange::Missing, "0", &TForm1::Button1,
         TRunEnd::NoExchange,
         {name + " がありません。\nVarulo は CAD から起動してください。" +
          notDrawn},
         "CAD から起動してください"},
        {"Cancel, not started by the host", TExchange::Missing, "2", &TForm1::Button2,
         TRunEnd::NoExchange, {}, "CAD から起動してください"},
        {"OK, a folder in place of the exchange file", TExchange::Folder, "2", &TForm1::Button1,
         TRunEnd::NoExchange,
         {name + " を読めません（通常のファイルではありません）。\n" + notDrawn +
          "ファイルはそのまま残します。"},
         "JWC_TEMP.TXT を読めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        fs::remove_all(ExchangePath());
        fs::remove_all(Path("JWC_TEMP.TXT.new"));
        if (c.exchange != TExchange::Missing && c.exchange != TExchange::Folder)
            Write(ExchangePath(), drawing);
        if (c.exchange == TExchange::Folder) fs::create_directory(ExchangePath());
        if (c.exchange == TExchange::Unwritable) {
            // The new file cannot be made: a folder with a file in it holds its name.
            fs::create_directory(Path("JWC_TEMP.TXT.new"));
            Write(Path("JWC_TEMP.TXT.new") / "inside", "x");
        }
        TForm1 run;
        Show(run, [&c](TForm1& f) {
            f.Edit1.SetText(varulo::platform::Utf8ToUtf16(c.distance));
            Click(f.*c.button);
            if (f.IsOpen()) Click(f.Button2);
        });
        EXPECT_EQ(run.RunEnd(), c.end);
        EXPECT_EQ(Utf16ToUtf8(run.LabelM.Text()), c.status);
        switch (c.exchange) {
            case TExchange::Drawing:
                EXPECT_EQ(Messages(), c.messages);
                EXPECT_EQ(Read(ExchangePath()) == drawing, c.end != TRunEnd::Drawn);
                break;
            case TExchange::Missing:
                EXPECT_EQ(Messages(), c.messages);
                EXPECT_FALSE(fs::exists(ExchangePath())) << "a file the host never wrote";
                break;
            case TExchange::Folder:
                EXPECT_EQ(Messages(), c.messages);
                EXPECT_TRUE(fs::is_directory(ExchangePath()));
                EXPECT_TRUE(fs::is_empty(ExchangePath()));
                break;
            case TExchange::Unwritable: {
                // The reason is the system's; the host finds no file rather than its own.
                const std::vector<std::string> messages = Messages();
                ASSERT_EQ(messages.size(), 1u);
                const std::string& m = messages[0];
                EXPECT_TRUE(m.starts_with(name + " に書き込めませんでした（")) << m;
                EXPECT_TRUE(m.ends_with("）。\n元のファイルは削除しました。CAD には何も作図されま"
                                        "せん。")) << m;
                EXPECT_FALSE(fs::exists(ExchangePath()));
                break;
            }
        }
    }
}

// OK in a run that was not started by the host takes the choices as a
// refused OK does, and the run ends as Cancel would have ended then.
TEST_F(Keep, WithoutAnExchangeFileOkKeepsTheChoicesAsCancelWould) {
    fs::remove(ExchangePath());
    Write(DatPath(), kSettings);
    Show(form, [](TForm1& f) {
        f.Edit3.SetText(u"７．５");
        f.RadioButton3.SetChecked(true);
        f.CheckBox1.SetChecked(true);
        Click(f.Button1);
    });
    EXPECT_EQ(form.RunEnd(), TRunEnd::NoExchange);
    EXPECT_FALSE(form.OKflag);
    const std::vector<std::string> lines = Lines(DatPath());
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[2], "3");
    EXPECT_EQ(lines[3], "5");
    EXPECT_EQ(lines[5], "7.5");
    EXPECT_EQ(lines[23], "1");
    EXPECT_FALSE(fs::exists(ExchangePath()));
    EXPECT_EQ(form.JG, nullptr);
}

// Lines of a settings file as users edit it by hand: each is read as a
// number typed into the window is read; a line that is still no number
// keeps its default alone, the message names it, and the file is left
// byte for byte as it was.
TEST_F(Keep, HandEditedSettingsLinesAreReadAsTypedAndNeverLost) {
    struct Case {
        const char* what;
        int line;             // 1..27, the line replaced
        std::string text;     // its bytes
        std::string shown;    // slot 2's box, or the window's top for line 2
        bool understood;
    } const cases[] = {
        {"a trailing blank", 5, "2.5 ", "2.5", true},
        {"blanks around, half and full width", 5, " \xE3\x80\x80" "2.5\xE3\x80\x80", "2.5", true},
        {"full width", 5, "\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95", "2.5", true},
        {"a long-vowel mark for the minus", 5, "\xE3\x83\xBC\xEF\xBC\x93", "-3", true},
        {"an empty line", 5, "", "0", false},
        {"a line of text", 5, "two and a half", "0", false},
        {"a comma", 5, "2,5", "0", false},
        {"a NUL in the top edge", 2, std::string("6\0" "0", 3), "50", false},
        {"a NUL alone", 5, std::string(1, '\0'), "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        // Slot 1 at 5, slot 3 at 3; the case's line in its place.
        std::vector<std::string> lines = {"50", "50", "1", "5", "0", "3"};
        lines.resize(27, "0");
        lines[26] = "72";
        lines[c.line - 1] = c.text;
        std::string file = "\xEF\xBB\xBF";
        for (const std::string& l : lines) file += l + "\r\n";
        file += "my note\r\n";
        Write(DatPath(), file);
        TForm1 run;
        std::string shown, slot1, slot3;
        int top = 0;
        Show(run, [&](TForm1& f) {
            shown = Utf16ToUtf8(f.Edit2.Text());
            slot1 = Utf16ToUtf8(f.Edit1.Text());
            slot3 = Utf16ToUtf8(f.Edit3.Text());
            top = f.Top();
            f.Edit4.SetText(u"9");  // typed, then OK
            Click(f.Button1);
        });
        EXPECT_EQ(c.line == 2 ? std::to_string(top) : shown, c.shown);
        EXPECT_EQ(slot1, "5") << "the rest of the file is used";
        EXPECT_EQ(slot3, "3");
        EXPECT_EQ(run.RunEnd(), TRunEnd::Drawn);
        if (!c.understood) {
            EXPECT_EQ(Messages(), std::vector<std::string>{
                                      "設定ファイル " + DatName() + " の " +
                                      std::to_string(c.line) +
                                      " 行目を数値として読めません。\nその行の項目だけ初期値を"
                                      "使います。設定ファイルは書き換えず、そのまま残します。"});
            EXPECT_EQ(Read(DatPath()), file) << "the user's file is as it was";
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        const std::vector<std::string> saved = Lines(DatPath());
        ASSERT_EQ(saved.size(), 28u);
        EXPECT_EQ(saved[4], c.shown) << "saved as read";
        EXPECT_EQ(saved[6], "9");
        EXPECT_EQ(saved[27], "my note");
    }
}

TEST_F(Keep, EveryLineThatIsNoNumberIsNamed) {
    std::string file;
    for (int i = 1; i <= 27; ++i) file += i == 4 || i == 9 || i == 26 ? "x\r\n" : "1\r\n";
    Write(DatPath(), file);
    EXPECT_EQ(RunWith(&TForm1::Button2), TRunEnd::NotDrawn);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("設定ファイル " + DatName() + " の 4、9、26 行目を"))
        << messages[0];
    EXPECT_EQ(Read(DatPath()), file);
}

}  // namespace
