// shift-lines: every selected line drawn once more, moved 10 mm to the right
// and 5 mm up, each copy in its line's own layer, colour, line type and
// width. A small external command built on Varulo's exchange layer, the way
// any other command would be (docs/EXCHANGE.md): the copies are built in a
// document of their own, which takes the host's settings but none of its
// entities (StartFromHost), and sent by the replay, so that the host gets
// the new lines and not its own selection back. Having no window, it gives
// the replay an abort poll of its own.
//
// The host writes JWC_TEMP.TXT beside the command and starts it; the command
// reads it and writes its drawing commands back into the same file, which
// the host reads once the command has ended.
#include <cstdio>
#include <string>

#include <varulo/exchange/JwwGaibu.h>
#include <varulo/platform/system.h>

namespace {

constexpr double kDx = 10, kDy = 5;

void Fail(const char* what, const std::u16string& name, const std::u16string& why) {
    std::fprintf(stderr, "shift-lines: %s %s: %s\n", what, varulo::platform::Utf16ToUtf8(name).c_str(),
                 varulo::platform::Utf16ToUtf8(why).c_str());
}

}  // namespace

int main() {
    varulo::platform::FileError why;
    const std::u16string exe = varulo::platform::ExecutablePath(&why);
    if (exe.empty()) {
        Fail("cannot find", u"its own folder", why);
        return 4;
    }
    const std::u16string exchange = exe.substr(0, exe.find_last_of(u"/\\") + 1) + u"JWC_TEMP.TXT";

    TJGdata in;
    std::u16string failure;
    if (!in.OpenTempFile(exchange, failure)) {
        Fail("cannot read", exchange, failure);
        return 1;
    }
    TJGdata out;
    out.StartFromHost(in);
    for (const TJwwEntLine& line : in.Lines())
        out.A_Line(line.att, line.x1 + kDx, line.y1 + kDy, line.x2 + kDx, line.y2 + kDy);
    // It has no window to be stopped from: an Escape pressed in another
    // program (on Windows the key is the system's) must not stop its replay.
    out.SetAbortPoll([] { return false; });
    out.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    if (!out.SaveTempFile(exchange, failure)) {
        Fail("cannot write", exchange, failure);
        return 2;
    }
    return 0;
}
