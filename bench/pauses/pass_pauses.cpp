// How long a generation pass goes without looking at the Escape key: the
// command's own pass over a chain run (ARCS elliptic arcs divided into
// DIVISIONS lines each), OK pressed at once as varulo-batch does, with the
// key's state answered by a clock. Prints the number of polls, the longest
// time between two of them and where it fell, the gaps over 100 ms, and the
// pass's time. Not a test: a measurement, run by hand on each build.
//
//   pass_pauses FOLDER [ARCS [DIVISIONS]]      (1000 and 10000 by default)
//
// FOLDER, which must exist, receives the drawing, the settings and the
// output (about 700 MB for the defaults); under Wine, run the Windows
// build's pass_pauses.exe through tests/e2e/support/wine-run.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TPolls {
    long long count = 0;
    Clock::time_point first, last;
    Clock::duration longest{};
    long long longestAt = 0;
    std::vector<Clock::duration> over;  // the gaps longer than kSlow
};
constexpr auto kSlow = std::chrono::milliseconds(100);

TPolls& Polls() {
    static TPolls polls;
    return polls;
}

bool TimedEscapeKeyDown() {
    TPolls& p = Polls();
    const Clock::time_point now = Clock::now();
    if (p.count == 0) p.first = now;
    if (p.count > 0) {
        const Clock::duration gap = now - p.last;
        if (gap > p.longest) {
            p.longest = gap;
            p.longestAt = p.count;
        }
        if (gap > kSlow) p.over.push_back(gap);
    }
    p.last = now;
    ++p.count;
    return false;
}

std::string Text(long long v) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// Milliseconds with one decimal.
std::string Ms(Clock::duration d) {
    const long long tenths = std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 100;
    return Text(tenths / 10) + "." + Text(tenths % 10) + " ms";
}

long long Number(const char* arg, long long fallback) {
    if (!arg) return fallback;
    long long v = fallback;
    const std::string_view s(arg);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::string Drawing(long long arcs) {
    std::string out = "lg0\r\nly0\r\nlc2\r\nlt1\r\n";
    for (long long i = 0; i < arcs; ++i)
        out += "ci " + Text(3 * i) + " " + Text(2 * i) + " 100 0 90 0.5 " + Text(i % 90) + "\r\n";
    return out;
}

// Slot 1 holds the distance 2.5; the line option with the division count.
std::string Settings(long long divisions) {
    std::string out = "50\r\n50\r\n1\r\n2.5\r\n";
    for (int i = 0; i < 19; ++i) out += "0\r\n";
    return out + "0\r\n0\r\n1\r\n" + Text(divisions) + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: pass_pauses FOLDER [ARCS [DIVISIONS]]\n", stderr);
        return 2;
    }
    const std::u16string folder = varulo::platform::Utf8ToUtf16(argv[1]) + u"/";
    const long long arcs = Number(argc > 2 ? argv[2] : nullptr, 1000);
    const long long divisions = Number(argc > 3 ? argv[3] : nullptr, 10000);
    if (!varulo::platform::SaveBytesFile(folder + u"JWC_TEMP.TXT", Drawing(arcs)) ||
        !varulo::platform::SaveBytesFile(folder + u"pass_pauses.dat", Settings(divisions))) {
        std::fputs("pass_pauses: the folder cannot be written\n", stderr);
        return 2;
    }
    varulo::platform::headless::SetEcho(false);
    varulo::platform::SetEscapeKeyState(TimedEscapeKeyDown);
    TForm1 form;
    form.ExePath = folder + u"pass_pauses.exe";
    varulo::platform::Application::Run(form);
    const TPolls& p = Polls();
    std::printf("%s arcs x %s divisions: %s\n", Text(arcs).c_str(), Text(divisions).c_str(),
                form.Written ? "written" : "NOT WRITTEN");
    std::printf("polls of the Escape key:   %s\n", Text(p.count).c_str());
    std::printf("longest gap between two:   %s (before poll %s)\n", Ms(p.longest).c_str(),
                Text(p.longestAt).c_str());
    std::printf("gaps over 100 ms:          %s\n", Text(static_cast<long long>(p.over.size())).c_str());
    for (const Clock::duration gap : p.over) std::printf("  %s\n", Ms(gap).c_str());
    std::printf("first poll to last:        %s\n", Ms(p.last - p.first).c_str());
    return form.Written ? 0 : 1;
}
