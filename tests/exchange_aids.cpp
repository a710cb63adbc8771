// The aids for commands built on the exchange layer: a document of new
// entities (StartFromHost), the views over the elements in use, the read
// report, the replay's own abort poll, and a second file read into one
// object.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "tests/support/exchange_file.h"
#include "tests/support/fresh_folder.h"

using varulo::TReadReport;

namespace {

using Strings = std::vector<std::string>;

Strings Lines(const TJGdata& d) {
    Strings lines;
    for (int i = 0; i < d.t_MemN; ++i) lines.push_back(varulo::platform::Utf16ToUtf8(d.t_Mem[i]));
    return lines;
}

void ReplayAll(TJGdata& d, bool polylines = false) {
    if (polylines)
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
}

// A host's file with something of every setting, table and current
// attribute, and a few entities.
const char* const kHostFile =
    "file=C:\\drawings\\plan.jww\n"
    "hk 0.5\n"
    "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
    "hzs 420 297\n"
    "hcw 1 2 3 4 5 6 7 8 9 10\n"
    "hcc 1 2 3 4 5 6 7 8 9 1\n"
    "hn -1 -2 3 4\n"
    "hrgb 1 2 3 4 5 6 7 8\n"
    "bz\n"
    "hp5ci 10 20\n"
    "lg3 2\n"
    "lgnGroup three\n"
    "ly4 1\n"
    "lynLayer four\n"
    "lc6\n"
    "lt2\n"
    "lw7\n"
    "cn0 2.5 3 0.5 4\n"
    "cn$Mincho\n"
    "ci 0 0 5\n"
    "lc1\n"
    "0 0 10 0\n"
    "ch 0 0 1 0 \"text\n";

class StartFromHost : public ::testing::Test {
protected:
    std::unique_ptr<TJGdata> host = exchange_file::Read(kHostFile);
};

void ExpectSameDrawing(const TJGdata& d, const TJGdata& host) {
    EXPECT_EQ(d.MojiCode, host.MojiCode);
    EXPECT_EQ(d.Jikukaku, host.Jikukaku);
    EXPECT_EQ(d.ZumenFile, host.ZumenFile);
    for (int g = 0; g < 16; ++g) EXPECT_EQ(d.LGrpScale[g], host.LGrpScale[g]) << g;
    EXPECT_EQ(d.ZumenXsize, host.ZumenXsize);
    EXPECT_EQ(d.ZumenYsize, host.ZumenYsize);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].mw, host.Mojisyu[k].mw) << k;
        EXPECT_EQ(d.Mojisyu[k].mc, host.Mojisyu[k].mc) << k;
    }
    for (int i = 0; i < 356; ++i) EXPECT_EQ(d.RGB[i], host.RGB[i]) << i;
    EXPECT_EQ(d.Zusun, host.Zusun);
    EXPECT_EQ(d.AreaX1, host.AreaX1);
    EXPECT_EQ(d.AreaY2, host.AreaY2);
    EXPECT_EQ(d.CurLGrp, host.CurLGrp);
    EXPECT_EQ(d.CurLay, host.CurLay);
    EXPECT_EQ(d.CurCol, host.CurCol);
    EXPECT_EQ(d.CurLtp, host.CurLtp);
    EXPECT_EQ(d.CurWid, host.CurWid);
    EXPECT_EQ(d.WidF, host.WidF);
    EXPECT_EQ(d.CurMjs, host.CurMjs);
    EXPECT_EQ(d.CurMjsW, host.CurMjsW);
    EXPECT_EQ(d.CurMjsH, host.CurMjsH);
    EXPECT_EQ(d.CurMjsD, host.CurMjsD);
    EXPECT_EQ(d.CurMjsC, host.CurMjsC);
    EXPECT_EQ(d.CurFont, host.CurFont);
    EXPECT_EQ(d.IPointN, host.IPointN);
    EXPECT_EQ(d.IPoints[5].flg, host.IPoints[5].flg);
    EXPECT_EQ(d.IPoints[5].sta, host.IPoints[5].sta);
    EXPECT_EQ(d.LGrpStat, host.LGrpStat);
    EXPECT_EQ(d.LGrpName, host.LGrpName);
    EXPECT_EQ(d.LayStat, host.LayStat);
    EXPECT_EQ(d.LayName, host.LayName);
}

void ExpectNoEntities(const TJGdata& d) {
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(d.EntCircN, 0);
    EXPECT_EQ(d.EntLineN, 0);
    EXPECT_EQ(d.EntTextN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_EQ(d.t_MemN, 0);
}

TEST_F(StartFromHost, TakesEverySettingAndNoEntity) {
    ASSERT_EQ(host->EntN, 3);
    ASSERT_TRUE(host->MojiCode);
    TJGdata out;
    out.A_Circle(0, 0, 1);
    out.SendMem(u"earlier");
    out.StartFromHost(*host);
    ExpectSameDrawing(out, *host);
    ExpectNoEntities(out);
}

// The reason for it: the new entities go out in the host's encoding, units,
// widths and layer, and nothing of the host's selection goes back.
TEST_F(StartFromHost, SendsOnlyTheNewEntitiesAsTheHostExpects) {
    TJGdata out;
    out.StartFromHost(*host);
    for (const TJwwEntLine& l : host->Lines()) out.A_Line(l.att, l.x1, l.y1 + 5, l.x2, l.y2 + 5);
    ReplayAll(out);
    EXPECT_EQ(Lines(out), (Strings{"bz", "lg3", "ly4", "lc1", "lt2", "lw7", "0 5 10 5"}));
    EXPECT_EQ(out.TempFileBytes().substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(StartFromHost, OnItselfDropsTheEntitiesOnly) {
    TJGdata copy;
    copy.StartFromHost(*host);
    host->StartFromHost(*host);
    ExpectSameDrawing(*host, copy);
    ExpectNoEntities(*host);
}

// The writer's memory starts afresh, so the first attribute commands are
// written whatever the object wrote before.
TEST_F(StartFromHost, PreparesTheWriter) {
    TJGdata out;
    out.S_Init();
    out.S_Col(1, 0);
    out.StartFromHost(*host);
    out.S_Col(1, 0);
    EXPECT_EQ(Lines(out), Strings{"lc1"});
}

// ---- views ----------------------------------------------------------------------

TEST(Views, VisitTheElementsInUseOnly) {
    TJGdata d;
    for (int r = 1; r <= 3; ++r) d.A_Circle(0, 0, r);
    ASSERT_EQ(d.EntCirc.size(), 1000u);
    std::vector<double> radii;
    for (const TJwwEntCircle& c : d.Circles()) radii.push_back(c.cr);
    EXPECT_EQ(radii, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(d.Order().size(), 3u);
    EXPECT_EQ(d.Order()[2].yn, 2);
    EXPECT_TRUE(d.Lines().empty());
    EXPECT_TRUE(d.Blocks().empty());
}

TEST(Views, ChangeTheRecordsInPlace) {
    TJGdata d;
    d.A_Line(0, 0, 1, 0);
    for (TJwwEntLine& l : d.Lines()) l.x2 = 7;
    EXPECT_EQ(d.EntLine[0].x2, 7);
}

// The counts are public fields; a view never reaches past its list.
TEST(Views, KeepWithinTheList) {
    TJGdata d;
    d.A_Arc(0, 0, 1, 0, 90, 1, 0);
    d.EntArcN = 5000;
    EXPECT_EQ(d.Arcs().size(), 1000u);
    d.EntArcN = -3;
    EXPECT_TRUE(d.Arcs().empty());
    d.EntLineN = 10;  // a count without a list
    EXPECT_TRUE(d.Lines().empty());
}

TEST(Views, OfEveryKind) {
    TJGdata d;
    d.A_Line(0, 0, 1, 0);
    d.A_Circle(0, 0, 1);
    d.A_Arc(0, 0, 1, 0, 90, 1, 0);
    d.A_Text(0, 0, 0, 1, 0, u"A");
    d.A_Ten(0, 0);
    d.A_Mark(0, 0, 1, 0, 1);
    d.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"1");
    d.A_Solid2(0, 0, 1, 1);
    d.A_Solid3(0, 0, 1, 0, 0, 1);
    d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
    d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 0);
    d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0);
    d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
    d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
    const TJGdata& c = d;
    const size_t sizes[] = {c.Lines().size(),   c.Circles().size(), c.Arcs().size(),
                            c.Texts().size(),   c.Points().size(),  c.Marks().size(),
                            c.Dims().size(),    c.Blocks().size(),  c.Solids2().size(),
                            c.Solids3().size(), c.Solids4().size(), c.SolidsC().size(),
                            c.SolidsE().size(), c.SolidsO().size(), c.SolidsG().size()};
    const size_t expected[] = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    for (size_t k = 0; k < std::size(sizes); ++k)
        EXPECT_EQ(sizes[k], expected[k]) << "kind " << k + 1;
    EXPECT_EQ(c.Order().size(), 14u);
}

// ---- the read report --------------------------------------------------------------

struct TReportRead {
    bool read;
    TReadReport report;
    std::unique_ptr<TJGdata> data = std::make_unique<TJGdata>();
};

TReportRead ReadWithReport(const std::string& bytes) {
    const test_support::FreshFolder folder("varulo-read-report");
    const std::u16string name = (folder / "JWC_TEMP.TXT").u16string();
    std::ofstream(folder / "JWC_TEMP.TXT", std::ios::binary) << bytes;
    TReportRead r;
    std::u16string failure;
    r.read = r.data->OpenTempFile(name, failure, r.report);
    return r;
}

TEST(ReadReport, NamesTheLinesNoRecordTook) {
    const auto r = ReadWithReport(
        "ci 0 0 5\r\n"   // 1: a circle
        "xyz 1\r\n"      // 2: no such keyword
        "ci 1 2\r\n"     // 3: a count that fits no record of "ci"
        "\r\n"           // 4: empty
        "   \r\n"        // 5: blanks
        "a b c d\r\n"    // 6: four fields are a line
        "hq\r"           // 7: the writer's, never read
        "lg1\n");        // 8
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.report.lines, 8);
    EXPECT_EQ(r.report.ignored, (std::vector<int32_t>{2, 3, 7}));
    EXPECT_FALSE(r.report.endedAtNul);
    EXPECT_EQ(r.data->EntCircN, 1);
    EXPECT_EQ(r.data->EntLineN, 1);
}

TEST(ReadReport, SaysWhereANulEndedTheText) {
    const std::string cut = std::string("ci 0 0 5\r\nci 0 0") + '\0' + "6\r\nci 0 0 7\r\n";
    const auto r = ReadWithReport(cut);
    EXPECT_TRUE(r.read);
    EXPECT_TRUE(r.report.endedAtNul);
    EXPECT_EQ(r.report.lines, 2);
    EXPECT_EQ(r.report.ignored, (std::vector<int32_t>{2}));
    EXPECT_EQ(r.data->EntCircN, 1);
}

// The object reads the same with a report as without one.
TEST(ReadReport, ReadsAsTheReaderDoes) {
    const auto with = ReadWithReport(std::string("\xEF\xBB\xBF") + kHostFile);
    const auto without = exchange_file::Read(kHostFile);
    EXPECT_TRUE(with.report.ignored.empty());
    EXPECT_EQ(with.data->EntN, without->EntN);
    ExpectSameDrawing(*with.data, *without);
}

TEST(ReadReport, IsEmptyWhenNothingWasRead) {
    const test_support::FreshFolder folder("varulo-read-report");
    TJGdata d;
    std::u16string failure;
    TReadReport report;
    report.lines = 9;
    report.ignored = {1};
    EXPECT_FALSE(d.OpenTempFile((folder / "missing.txt").u16string(), failure, report));
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(report.lines, 0);
    EXPECT_TRUE(report.ignored.empty());
}

// ---- the abort poll ---------------------------------------------------------------

class AbortPoll : public ::testing::Test {
protected:
    void SetUp() override {
        varulo::platform::headless::SetEcho(false);
        varulo::platform::headless::Reset();
        for (int r = 1; r <= 250; ++r) d.A_Circle(0, 0, r);
        d.S_Init();
    }
    void TearDown() override { varulo::platform::headless::Reset(); }
    TJGdata d;
};

// A command that gives its own poll is not stopped by an Escape that is
// not its own.
TEST_F(AbortPoll, OfTheCommandReplacesTheEscapeKey) {
    varulo::platform::headless::HoldEscapeFromPoll(0);
    int polls = 0;
    d.SetAbortPoll([&] { return ++polls > 10; });
    ReplayAll(d);
    const Strings lines = Lines(d);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.rfind("ci ", 0) == 0;
              }),
              250);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 0);
    EXPECT_FALSE(d.ReplayAborted());
}

TEST_F(AbortPoll, StopsTheReplayAndSaysSo) {
    int polls = 0;
    d.SetAbortPoll([&] { return ++polls == 2; });
    ReplayAll(d);
    EXPECT_TRUE(d.ReplayAborted());
    // Emptied; the closing layer commands write nothing, as the writer
    // remembers writing them with the first circle.
    EXPECT_EQ(Lines(d), Strings{});
    EXPECT_EQ(polls, 2);
    // The next replay starts without the mark.
    d.SetAbortPoll([] { return false; });
    d.StopJwwGaibu();
    ReplayAll(d);
    EXPECT_FALSE(d.ReplayAborted());
}

TEST_F(AbortPoll, IsAskedBeforeEachPolylineGroup) {
    const auto read = exchange_file::Read("pl\n0 0 1 0\n#\npl\n0 0 2 0\n#\npl\n0 0 3 0\n#\n");
    int polls = 0;
    read->SetAbortPoll([&] { return ++polls == 3; });
    read->S_Init();
    ReplayAll(*read, true);
    // One poll before the first entity, then one per group: the second group stops it.
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(read->ReplayAborted());
}

TEST_F(AbortPoll, WithoutOneIsTheEscapeKeyAgain) {
    d.SetAbortPoll([] { return false; });
    d.SetAbortPoll({});
    varulo::platform::headless::HoldEscapeFromPoll(0);
    ReplayAll(d);
    EXPECT_TRUE(d.ReplayAborted());
    EXPECT_EQ(varulo::platform::headless::EscapePolls(), 1);
}

TEST_F(AbortPoll, OutlivesDataInit) {
    d.SetAbortPoll([] { return true; });
    d.DataInit();
    d.A_Circle(0, 0, 1);
    ReplayAll(d);
    EXPECT_TRUE(d.ReplayAborted());
}

// ---- a second file --------------------------------------------------------------

// A second file read into one object adds to the first; DataInit first
// gives a fresh start.
TEST(SecondFile, AddsToTheFirstUnlessDataInitComesFirst) {
    const test_support::FreshFolder folder("varulo-second-file");
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).u16string();
    };
    const std::u16string first = write("first.txt", "lg2\r\nci 0 0 5\r\n");
    const std::u16string second = write("second.txt", "lg7\r\n0 0 1 0\r\n");
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(first));
    ASSERT_TRUE(d.OpenTempFile(second));
    EXPECT_EQ(d.EntN, 2);
    EXPECT_EQ(d.EntCircN, 1);
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.EntLine[0].att.LGrp, 7);

    d.DataInit();
    ASSERT_TRUE(d.OpenTempFile(second));
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntCircN, 0);
    EXPECT_EQ(d.CurLGrp, 7);
}

}  // namespace
