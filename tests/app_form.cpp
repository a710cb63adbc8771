// The window's logic through the headless backend: the settings file, what
// the controls show, and what OK and Cancel accept, refuse and keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app_folder.h"
#include "platform/system.h"

namespace {

using varulo::platform::Utf16ToUtf8;

// What the window shows once it has been shown.
struct Shown {
    int left = 50, top = 50;
    // The checked slot, 1 to 20; Capture puts 0 for none and -1 for more than one, so either state
    // differs from every slot a test expects.
    int slot = 1;
    std::array<std::string, 20> edits;
    std::array<bool, 3> checks = {false, false, false};
    std::string divisions = "72";

    Shown() { edits.fill("0"); }
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints both sides with it when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << "at (" << s.left << ", " << s.top << ") slot " << s.slot << " edits";
    for (const auto& e : s.edits) os << " [" << e << "]";
    return os << " checks " << s.checks[0] << s.checks[1] << s.checks[2] << " divisions ["
              << s.divisions << "]";
}

Shown Capture(TForm1& f) {
    Shown s;
    s.left = f.Left();
    s.top = f.Top();
    // Cleared first, because the default of 1 would hide a window in which no radio button is
    // checked.
    s.slot = 0;
    for (int k = 1; k <= 20; ++k) {
        if (f.SlotRadio(k).Checked()) s.slot = s.slot == 0 ? k : -1;  // -1: two checked
        s.edits[k - 1] = Utf16ToUtf8(f.SlotEdit(k).Text());
    }
    s.checks = {f.CheckBox1.Checked(), f.CheckBox2.Checked(), f.CheckBox3.Checked()};
    s.divisions = Utf16ToUtf8(f.Edit21.Text());
    return s;
}

// The 27 lines of the settings file in order: left, top, slot, the 20 distances, the three options
// and the division count. Counted from 0, slot k is at index 2 + k, the options are at 23 to 25
// and the count is at 26; the tests below index the file by this.
std::vector<std::string> DefaultLines() {
    std::vector<std::string> lines = {"50", "50", "1"};
    lines.insert(lines.end(), 20, "0");
    lines.insert(lines.end(), {"0", "0", "0", "72"});
    return lines;
}

// What a refused OK says: it asks the user not to give 0 as the distance. Compared as UTF-8.
const std::string kRefusal = "複線間隔に「0」を指定しないで下さい。";

class Window : public AppFolder {
protected:
    // Shows the window, records what it shows and cancels.
    Shown ShownFor(const std::string* settings) {
        // Without settings, the file is left as an earlier window saved it, or absent. Cancel
        // saves too, so the file is rewritten after each call and a test that needs certain
        // content must pass it again.
        if (settings) Write(DatPath(), *settings);
        TForm1 form;
        Shown s;
        Show(form, [&](TForm1& f) {
            s = Capture(f);
            Click(f.Button2);
        });
        return s;
    }
};

TEST_F(Window, WithoutSettingsFileShowsTheDefaultsAndRefusesOk) {
    TForm1 form;
    bool openAfterOk = false;
    const int status = Show(form, [&](TForm1& f) {
        EXPECT_EQ(Capture(f), Shown());
        EXPECT_EQ(f.LabelM.Text(), u"");
        EXPECT_EQ(f.Label3.Text(), u"（実寸mm値入力；20個まで登録可）");
        // Slot 1 is selected and holds 0, so this OK is refused. The window stays open, and only
        // the Cancel below ends the run.
        Click(f.Button1);
        // Taken while the user's turn is running: once Show has returned, the window is closed
        // either way.
        openAfterOk = f.IsOpen();
        Click(f.Button2);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(openAfterOk);
    EXPECT_FALSE(form.OKflag);
    EXPECT_EQ(varulo::platform::headless::Beeps(), 1);
    ASSERT_EQ(varulo::platform::headless::Messages().size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(varulo::platform::headless::Messages()[0]), kRefusal);
    // Cancel writes all 27 lines even though there was no file before.
    EXPECT_EQ(Lines(DatPath()), DefaultLines());
    EXPECT_EQ(Read(ExchangePath()), "") << "Cancel wrote the exchange file";
    EXPECT_EQ(form.JG, nullptr);
}

struct SettingsCase {
    const char* what;
    std::string file;
    Shown shown;
};

Shown With(std::function<void(Shown&)> change) {
    Shown s;
    change(s);
    return s;
}

TEST_F(Window, SettingsFileFillsTheControls) {
    // Exactly 27 lines, one for each value. The options are 1, 5 and -1 to show that whatever is
    // not zero checks the box.
    const std::string full =
        "10\r\n20\r\n4\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n"
        "13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n20.25\r\n1\r\n5\r\n-1\r\n10000\r\n";
    const Shown fullShown = With([](Shown& s) {
        s.left = 10;
        s.top = 20;
        s.slot = 4;
        for (int k = 1; k <= 19; ++k) s.edits[k - 1] = std::to_string(k);
        s.edits[19] = "20.25";
        s.checks = {true, true, true};
        s.divisions = "10000";
    });
    // Lines are matched to controls by position, so a short file sets the first ones and the rest
    // keep their defaults: ten lines reach slot 7. The byte strings are split after a hex escape,
    // since a digit behind it would be read as part of it, and the UTF-16 one gives its length of
    // 10 because it holds zero bytes.
    const SettingsCase cases[] = {
        {"ten lines", "120\r\n80\r\n3\r\n1.5\r\n-2\r\n1E-5\r\n4\r\n5\r\n6\r\n7\r\n",
         With([](Shown& s) {
             s.left = 120;
             s.top = 80;
             s.slot = 3;
             s.edits[0] = "1.5";
             s.edits[1] = "-2";
             s.edits[2] = "1E-5";
             for (int k = 4; k <= 7; ++k) s.edits[k - 1] = std::to_string(k);
         })},
        {"all lines, any non-zero option on", full, fullShown},
        {"a line past the 27th", full + "999\r\n", fullShown},
        {"byte-order mark, LF only", "\xEF\xBB\xBF" "7\n8\n2\n", With([](Shown& s) {
             s.left = 7;
             s.top = 8;
             s.slot = 2;
         })},
        {"UTF-16", std::string("\xFF\xFE" "5\0\r\0\n\0" "6\0", 10), With([](Shown& s) {
             s.left = 5;
             s.top = 6;
         })},
        {"lines that are no number keep their defaults",
         "abc\r\n 12\r\n2 \r\n1,5\r\n0x10\r\n\r\n$A\r\n", With([](Shown& s) {
             // The unreadable first line still uses up its place: left stays 50 and the 12 goes to
             // top, not to left.
             s.top = 12;
             s.slot = 2;
         })},
        {"numbers as typed into the window", "\xEF\xBB\xBF\xEF\xBC\x91\xEF\xBC\x92\r\n"  // "１２"
         "\xE3\x80\x80" "34\r\n" "\xEF\xBC\x93\r\n"                                 // "　34", "３"
         "\xE3\x83\xBC\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95\r\n",                     // "ー２．５"
         With([](Shown& s) {
             s.left = 12;
             s.top = 34;
             s.slot = 3;
             s.edits[0] = "-2.5";
         })},
        {"empty file", "", Shown()},
    };
    for (const SettingsCase& k : cases) {
        SCOPED_TRACE(k.what);
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        EXPECT_EQ(ShownFor(&k.file), k.shown);
    }
}

TEST_F(Window, StoredSlotOutsideOneToTwentyShowsSlotOne) {
    const std::pair<const char*, int> cases[] = {{"0", 1},  {"1", 1},   {"2", 2}, {"20", 20},
                                                 {"21", 1}, {"25", 1}, {"-3", 1}};
    for (const auto& [stored, slot] : cases) {
        SCOPED_TRACE(stored);
        // The slot is the third line, so two positions must stand before it.
        const std::string file = std::string("50\r\n50\r\n") + stored + "\r\n";
        EXPECT_EQ(ShownFor(&file).slot, slot);
    }
}

TEST_F(Window, StoredDivisionCountOutsideRangeShows72) {
    const std::pair<const char*, const char*> cases[] = {
        {"2", "72"}, {"3", "3"}, {"10000", "10000"}, {"10001", "72"}, {"-5", "72"}, {"x", "72"}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        std::string file;
        // Fills the 26 lines before the division count. Their zeros also give slot 0, which falls
        // back to slot 1, but only the count is compared here.
        for (int i = 0; i < 26; ++i) file += "0\r\n";
        file += std::string(stored) + "\r\n";
        EXPECT_EQ(ShownFor(&file).divisions, shown);
    }
}

struct OkCase {
    const char* text;  // of the selected slot's edit box
    bool accepted;
};

TEST_F(Window, OkRefusesADistanceBelowTheTolerance) {
    // The limit is on the size of the distance, whatever its sign, and 1e-10 itself passes. Text
    // that cannot be read counts as 0, so it is refused in the same way as a typed zero.
    const OkCase cases[] = {{"0", false},    {"1e-11", false}, {"-9.9e-11", false},
                            {"abc", false},  {"", false},      {"1,5", false},
                            {"1e-10", true}, {"-5", true},     {"  2.5", true}};
    for (const OkCase& k : cases) {
        SCOPED_TRACE(k.text);
        // Beeps and messages are expected per case, so those of the case before must be gone. The
        // exchange file is emptied for the same reason: what an accepted OK left there would make
        // the next case look written.
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        Write(ExchangePath(), "");
        TForm1 form;
        bool open = false;
        Show(form, [&](TForm1& f) {
            f.SlotRadio(6).SetChecked(true);
            // Widens each char to one UTF-16 unit, which is right only because these texts are
            // plain ASCII.
            f.Edit6.SetText(std::u16string(k.text, k.text + std::strlen(k.text)));
            Click(f.Button1);
            open = f.IsOpen();
            // Needed to end the run after a refusal. After an accepted OK the window is already
            // closed, and this click must not take back OKflag.
            Click(f.Button2);
        });
        EXPECT_EQ(form.OKflag, k.accepted);
        EXPECT_EQ(open, !k.accepted);
        EXPECT_EQ(varulo::platform::headless::Beeps(), k.accepted ? 0 : 1);
        EXPECT_EQ(varulo::platform::headless::Messages().size(), k.accepted ? 0u : 1u);
        EXPECT_EQ(Read(ExchangePath()).empty(), !k.accepted) << "only an accepted OK writes";
        // The slot is taken from the radio buttons even when its distance is refused.
        EXPECT_EQ(form.rm, 6);
        EXPECT_EQ(form.Edit6.Text(), std::u16string(k.text, k.text + std::strlen(k.text)))
            << "the edit box keeps its text";
    }
}

TEST_F(Window, OkTakesTheCheckedSlotAndReplacesABadDivisionCount) {
    // 3 and 10000 are the ends of the accepted range. Unlike a bad distance, a bad count does not
    // stop OK: 72 takes its place.
    const std::pair<const char*, int> cases[] = {
        {"2", 72}, {"x", 72}, {"10001", 72}, {"3", 3}, {"10000", 10000}, {" 500", 500}};
    for (const auto& [typed, sep] : cases) {
        SCOPED_TRACE(typed);
        TForm1 form;
        Show(form, [&](TForm1& f) {
            f.Edit1.SetText(u"3");
            f.Edit17.SetText(u"-4.5");
            f.RadioButton17.SetChecked(true);
            f.CheckBox3.SetChecked(true);
            f.Edit21.SetText(std::u16string(typed, typed + std::strlen(typed)));
            Click(f.Button1);
        });
        EXPECT_TRUE(form.OKflag);
        EXPECT_EQ(form.rm, 17);
        EXPECT_EQ(form.r, -4.5);
        EXPECT_EQ(form.sep, sep);
        // A replaced count shows in the box as 72, while an accepted one stays as typed: \" 500\"
        // keeps its space here, and the file below gets the plain number 500.
        EXPECT_EQ(Utf16ToUtf8(form.Edit21.Text()), sep == 72 ? "72" : typed);
        const auto lines = Lines(DatPath());
        ASSERT_EQ(lines.size(), 27u);
        // Index 19 is slot 17, by 2 + 17. The distance of slot 1 is saved as well, though that
        // slot is not selected.
        EXPECT_EQ(lines[2], "17");
        EXPECT_EQ(lines[3], "3");
        EXPECT_EQ(lines[19], "-4.5");
        EXPECT_EQ(lines[25], "1");
        EXPECT_EQ(lines[26], std::to_string(sep));
    }
}

// What the user typed with a Japanese input method on, or pasted: the value
// OK takes from it. The box keeps the text as typed.
struct TypedCase {
    std::u16string text;
    double value;  // 0: refused as a zero distance
};

TEST_F(Window, FullWidthAndPastedDistancesAreReadAsMeant) {
    // Four different dashes and the long vowel mark's look-alikes serve as the minus sign, and the
    // ideographic full stop as the decimal point. Spaces are dropped at the ends only, so one
    // between two digits makes the text unreadable, as a comma does. Full-width exponents work
    // too: １．５Ｅ２ is 1.5E2, or 150.
    const TypedCase cases[] = {
        {u"２．５", 2.5},        {u"－２．５", -2.5},   {u"ー３", -3},
        {u"−１", -1},           {u"‐４", -4},         {u"＋７", 7},
        {u"２。５", 2.5},        {u"１．５Ｅ２", 150},   {u"１ｅ－２", 0.01},
        {u"２.5", 2.5},          {u"-２．２５", -2.25}, {u"2.5 ", 2.5},
        {u"\u3000２．５\u3000", 2.5}, {u" 　1.25　 ", 1.25}, {u"1e1", 10},
        {u"２，５", 0},          {u"二", 0},            {u"２ ５", 0},
        {u"ー", 0},              {u"　", 0},            {u"．", 0},
        {u"１．５ｘ", 0},
    };
    for (const TypedCase& k : cases) {
        SCOPED_TRACE(Utf16ToUtf8(k.text));
        varulo::platform::headless::Reset();
        varulo::platform::headless::SetEcho(false);
        TForm1 form;
        Show(form, [&](TForm1& f) {
            f.SlotRadio(6).SetChecked(true);
            f.Edit6.SetText(k.text);
            Click(f.Button1);
            Click(f.Button2);
        });
        // A refused text leaves 0 in the slot's value, so the same comparison serves for both
        // outcomes.
        EXPECT_EQ(form.r06, k.value);
        EXPECT_EQ(form.OKflag, k.value != 0);
        EXPECT_EQ(varulo::platform::headless::Messages().size(), k.value != 0 ? 0u : 1u);
        EXPECT_EQ(form.Edit6.Text(), k.text);
    }
}

TEST_F(Window, FullWidthDivisionCountIsReadAsMeant) {
    // The full-width forms obey the same range of 3 to 10000. A numeral written as a character, or
    // a comma between the digits, is not read and gives 72.
    const std::pair<std::u16string, int> cases[] = {
        {u"１０００", 1000}, {u"３", 3}, {u"１００００", 10000}, {u"　５００ ", 500},
        {u"＋１２", 12},     {u"１０００１", 72}, {u"２", 72}, {u"－５", 72},
        {u"千", 72},         {u"１，０００", 72},
    };
    for (const auto& [typed, sep] : cases) {
        SCOPED_TRACE(Utf16ToUtf8(typed));
        TForm1 form;
        Show(form, [&, typed = typed](TForm1& f) {
            // Slot 1 needs a distance, because its default of 0 would have OK refused before the
            // count could matter.
            f.Edit1.SetText(u"1");
            f.Edit21.SetText(typed);
            Click(f.Button1);
        });
        EXPECT_TRUE(form.OKflag);
        EXPECT_EQ(form.sep, sep);
        EXPECT_EQ(form.Edit21.Text(), sep == 72 ? u"72" : typed) << "the box keeps what was typed";
    }
}

TEST_F(Window, CancelAfterARefusedOkSavesTheAttempt) {
    TForm1 form;
    Show(form, [&](TForm1& f) {
        f.Edit3.SetText(u"7.5");
        // Slot 2, the selected one, is 0, so OK is refused although slot 3 holds a usable
        // distance.
        f.Edit2.SetText(u"0");
        f.RadioButton2.SetChecked(true);
        f.CheckBox2.SetChecked(true);
        f.Edit21.SetText(u"100");
        Click(f.Button1);
        Click(f.Button2);
    });
    EXPECT_EQ(varulo::platform::headless::Beeps(), 1);
    // Only what the user changed differs from the defaults: the slot at index 2, slot 3 at 5, the
    // second option at 24 and the count at 26.
    auto expected = DefaultLines();
    expected[2] = "2";
    expected[5] = "7.5";
    expected[24] = "1";
    expected[26] = "100";
    EXPECT_EQ(Lines(DatPath()), expected);
    EXPECT_EQ(Read(ExchangePath()), "");
}

TEST_F(Window, WindowPositionIsSavedWhereTheUserLeftItAndUsedUnchanged) {
    TForm1 first;
    Show(first, [](TForm1& f) {
        f.left = -4000;  // off every screen: kept as it is here
        f.top = 321;
        Click(f.Button2);
    });
    const auto lines = Lines(DatPath());
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "-4000");
    EXPECT_EQ(lines[1], "321");
    // Passing no settings makes the second window read the file that the first one saved.
    EXPECT_EQ(ShownFor(nullptr), With([](Shown& s) {
                  s.left = -4000;
                  s.top = 321;
              }));
}

TEST_F(Window, SettingsFileIsNamedAfterTheExecutable) {
    // Inside the test's folder, so that whatever is saved there goes with it.
    const std::u16string base = dir.u16string() + u"/sub";
    // Only a dot after the last separator starts an extension, so /a.b/varulo keeps its folder's
    // dot and gets .dat added. Both kinds of slash count as separators.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/a/b/varulo.exe", u"/a/b/varulo.dat"},
        {u"/a/b/varulo-batch", u"/a/b/varulo-batch.dat"},
        {u"/a.b/varulo", u"/a.b/varulo.dat"},
        {u"\\x.y\\Varulo.exe", u"\\x.y\\Varulo.dat"},
    };
    for (const auto& [exe, dat] : cases) {
        TForm1 form;
        // Runs the form directly, because Show would put this folder's varulo.exe in ExePath.
        form.ExePath = base + exe;
        varulo::platform::headless::SetUser([](varulo::platform::Form& f) { f.Close(); });
        varulo::platform::Application::Run(form);
        EXPECT_EQ(form.DatFile, base + dat);
        // The folder keeps its closing separator, hence the + 1.
        EXPECT_EQ(form.AppPath, base + exe.substr(0, exe.find_last_of(u"/\\") + 1));
    }
}

// The fixed layout: the panels fill the client area, every control lies
// inside its panel, and Tab visits each slot's radio button and then its
// edit box.
TEST_F(Window, LayoutFitsAndTabbingFollowsTheSlots) {
    TForm1 f;
    EXPECT_EQ(f.caption, u"Varulo - 円楕円の複線を作図");
    EXPECT_EQ(f.Panel1.height + f.Panel2.height, f.clientHeight);
    EXPECT_EQ(f.Panel2.top, f.Panel1.height);
    std::vector<varulo::platform::Control*> panel1;
    for (varulo::platform::Control* c : f.controls) {
        if (!c->parent) continue;
        SCOPED_TRACE(c->name);
        EXPECT_GE(c->left, 0);
        EXPECT_GE(c->top, 0);
        EXPECT_LE(c->left + c->width, c->parent->width);
        EXPECT_LE(c->top + c->height, c->parent->height);
        // This reads the tabStop field, not IsTabStop(), which is true for just one radio button
        // of the group and would leave the other 19 out of the order.
        if (c->parent == &f.Panel1 && c->tabStop) panel1.push_back(c);
    }
    // The place in f.controls need not be the tab order, so the list is sorted before the names
    // are compared.
    std::sort(panel1.begin(), panel1.end(),
              [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<std::string> order, expected;
    for (auto* c : panel1) order.push_back(c->name);
    for (int k = 1; k <= 20; ++k) {
        expected.push_back("RadioButton" + std::to_string(k));
        expected.push_back("Edit" + std::to_string(k));
    }
    expected.insert(expected.end(), {"CheckBox1", "CheckBox2", "CheckBox3", "Edit21"});
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(f.Button1.isDefault);
    EXPECT_TRUE(f.Button2.isCancel);
}

// The keyboard starts on the selected slot's radio button, and that one is
// the only radio button that Tab stops at; every other control that takes
// the focus is a tab stop, the labels and panels are not.
TEST_F(Window, KeysStartOnTheSelectedSlotTheGroupsOneTabStop) {
    // The last two are no valid slots: the focus must follow the fallback to slot 1, not the
    // stored number.
    const std::pair<const char*, int> cases[] = {{"7", 7}, {"1", 1}, {"20", 20}, {"0", 1}, {"25", 1}};
    for (const auto& [stored, slot] : cases) {
        SCOPED_TRACE(stored);
        Write(DatPath(), std::string("50\r\n50\r\n") + stored + "\r\n");
        TForm1 form;
        Show(form, [slot = slot](TForm1& f) {
            EXPECT_EQ(f.FirstFocus(), &f.SlotRadio(slot));
            for (const varulo::platform::Control* c : f.controls) {
                const bool radio = c->kind == varulo::platform::ControlKind::RadioButton;
                // Radio buttons are held to the selected slot alone; for the other kinds, taking
                // the focus and being a tab stop must agree.
                const bool expected = radio ? c == &f.SlotRadio(slot) : c->TakesFocus();
                EXPECT_EQ(c->IsTabStop(), expected) << c->name;
            }
            EXPECT_FALSE(f.LabelM.TakesFocus());
            EXPECT_FALSE(f.Panel1.TakesFocus());
            EXPECT_TRUE(f.Edit21.TakesFocus());
            Click(f.Button2);
        });
    }
}

// Without a control to start on, the focus starts on the first tab stop in
// tab order: slot 1's box when another slot is selected. A group with no
// radio button checked keeps a tab stop, its first.
TEST_F(Window, FocusStartsOnTheFirstTabStopWithoutAStartingControl) {
    TForm1 f;
    // This form is never run, so no slot has been made its starting control.
    EXPECT_EQ(f.activeControl, nullptr);
    EXPECT_EQ(f.FirstFocus(), &f.RadioButton1);
    f.RadioButton5.SetChecked(true);
    // With slot 5 checked, RadioButton1 is no longer a tab stop, and Edit1 is the next in tab
    // order.
    EXPECT_EQ(f.FirstFocus(), &f.Edit1);
    f.RadioButton5.SetChecked(false);
    EXPECT_TRUE(f.RadioButton1.IsTabStop());
    EXPECT_FALSE(f.RadioButton5.IsTabStop());
    EXPECT_EQ(f.FirstFocus(), &f.RadioButton1);
}

// The arrow keys select the next or the previous slot, from one column into
// the other and round from either end.
TEST_F(Window, ArrowKeysSelectTheNextOrPreviousSlotWrapping) {
    struct {
        int from;
        bool forward;
        int to;
    } const cases[] = {{7, true, 8}, {7, false, 6}, {10, true, 11}, {11, false, 10}, {20, true, 1}, {1, false, 20}};
    TForm1 f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " forward" : " back"));
        // One form serves all cases, so the slot reached before is still checked here: 8 when the
        // second case starts from 7. The loop below makes sure that it does not stay checked.
        f.SlotRadio(c.from).SetChecked(true);
        // The addresses are compared: the call must return the very button that it selected.
        EXPECT_EQ(&f.SlotRadio(c.from).SelectNextRadio(c.forward), &f.SlotRadio(c.to));
        for (int k = 1; k <= 20; ++k) EXPECT_EQ(f.SlotRadio(k).Checked(), k == c.to) << k;
        EXPECT_TRUE(f.SlotRadio(c.to).IsTabStop());
    }
}

}  // namespace
