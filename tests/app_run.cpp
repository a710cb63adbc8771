// The command run through the headless backend: the progress texts, the
// Escape abort, and what reaches the exchange file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_folder.h"
#include "platform/system.h"

namespace {

using varulo::platform::Utf16ToUtf8;

// Distance 5 in slot 1 and the given options (full circle, auxiliary
// colour, line segments) and division count.
std::string Settings(int cb1, int cb2, int cb3, int sep) {
    std::string s = "50\r\n50\r\n1\r\n5\r\n";
    for (int i = 0; i < 19; ++i) s += "0\r\n";
    for (int v : {cb1, cb2, cb3, sep}) s += std::to_string(v) + "\r\n";
    return s;
}

std::vector<std::string> Split(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class Run : public AppFolder {
protected:
    // Shows the window over the exchange file, presses OK, and returns the
    // status texts repainted and the lines written back.
    std::vector<std::string> Ok(const std::string& exchange, const std::string& settings) {
        Write(ExchangePath(), exchange);
        Write(DatPath(), settings);
        varulo::platform::headless::RecordRepaints(true);
        Show(form, [](TForm1& f) { Click(f.Button1); });
        std::vector<std::string> texts;
        for (const auto& t : varulo::platform::headless::Repaints()) texts.push_back(Utf16ToUtf8(t));
        return texts;
    }
    std::vector<std::string> Written() const { return Split(Read(ExchangePath())); }

    TForm1 form;
};

const std::string kThreeCirclesTwoArcs =
    "lc3\r\nci 0 0 10\r\nci 0 0 20\r\nci 0 0 30\r\n"
    "ci 0 0 100 0 90 0.5 0\r\nci 0 0 100 0 360 0.5 0\r\n";

TEST_F(Run, ProgressIsShownPerRecordAndEndsOnDone) {
    const auto texts = Ok(kThreeCirclesTwoArcs, Settings(0, 0, 0, 72));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "作図処理中です", "円データ処理中です(1/3)", "円データ処理中です(2/3)",
                         "円データ処理中です(3/3)", "円弧楕円データ処理中です(1/2)",
                         "円弧楕円データ処理中です(2/2)", "完了"}));
    EXPECT_EQ(Utf16ToUtf8(form.LabelM.Text()), "完了");
    EXPECT_TRUE(form.Written);
    EXPECT_EQ(form.JG, nullptr);
}

TEST_F(Run, EscapeAmongTheCirclesKeepsWhatCameBefore) {
    // Poll 0 and 1 for the first two circles; Escape is down at the third.
    varulo::platform::headless::HoldEscapeFromPoll(2);
    const auto texts = Ok(kThreeCirclesTwoArcs, Settings(0, 0, 0, 72));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "作図処理中です", "円データ処理中です(1/3)", "円データ処理中です(2/3)",
                         "円データ処理中です(3/3)", "円弧楕円データ処理中です(1/2)", "中断"}));
    EXPECT_EQ(Written(), (std::vector<std::string>{"lg0", "ly0", "lc3", "lt1", "ci 0 0 15",
                                                   "ci 0 0 25"}));
}

TEST_F(Run, EscapeInsideAChainEndsItAndStopsTheArcs) {
    // Poll 0 for the arc, polls 1 and 2 for two steps; down at the third:
    // the first arc ends as a chain of those two chords, two lines.
    varulo::platform::headless::HoldEscapeFromPoll(3);
    const auto texts =
        Ok("ci 0 0 100 0 90 0.5 0\r\nci 0 0 100 0 90 0.5 0\r\n", Settings(0, 1, 1, 6));
    EXPECT_EQ(texts, (std::vector<std::string>{"作図処理中です", "円弧楕円データ処理中です(1/2)",
                                               "円弧楕円データ処理中です(2/2)", "中断"}));
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 4u + 2u + 1u);
    EXPECT_EQ(lines[2], "lc9");
    EXPECT_EQ(lines.back(), "lc1") << "the colour is restored after an abort too";
}

TEST_F(Run, CancelLeavesTheExchangeFileAsTheHostWroteIt) {
    const std::string exchange = "hq\r\nci 0 0 10\r\n\x82\xa0\r\n";
    Write(ExchangePath(), exchange);
    Show(form, [](TForm1& f) { Click(f.Button2); });
    EXPECT_EQ(Read(ExchangePath()), exchange);
    EXPECT_EQ(form.JG, nullptr);
    EXPECT_FALSE(form.OKflag);
}

TEST_F(Run, PaperScaleShowsItsHintAndComesFirst) {
    std::u16string hint;
    Write(ExchangePath(), "bz\r\nlc4\r\nci 1 2 3\r\n");
    Show(form, [&](TForm1& f) {
        hint = f.Label3.Text();
        f.Edit1.SetText(u"1");
        Click(f.Button1);
    });
    EXPECT_EQ(Utf16ToUtf8(hint), "（図寸mm値入力；20個まで登録可）");
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"bz", "lg0", "ly0", "lc4", "lt1", "ci 1 2 4"}));
}

// The status line says 完了 once everything is drawn, and then, when the
// file cannot be written, says that before the message explains it.
TEST_F(Run, AnUnwritableExchangeFileIsShownOnTheStatusLine) {
    // The new file cannot be made: a folder with a file in it holds its name.
    std::filesystem::create_directory(Path("JWC_TEMP.TXT.new"));
    Write(Path("JWC_TEMP.TXT.new") / "inside", "x");
    const auto texts = Ok("ci 0 0 10\r\n", Settings(0, 0, 0, 72));
    EXPECT_EQ(texts, (std::vector<std::string>{"作図処理中です", "円データ処理中です(1/1)", "完了",
                                               "JWC_TEMP.TXT に書き込めませんでした"}));
    EXPECT_TRUE(form.OKflag);
    EXPECT_FALSE(form.Written);
    EXPECT_EQ(form.RunEnd(), TRunEnd::NotWritten);
    ASSERT_EQ(varulo::platform::headless::Messages().size(), 1u);
    EXPECT_TRUE(Utf16ToUtf8(varulo::platform::headless::Messages()[0])
                    .starts_with(ExchangePath().string() + " に書き込めませんでした（"));
}

}  // namespace
