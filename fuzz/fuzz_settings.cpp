// The settings file reader on arbitrary bytes, through the window's own
// OpenDatFile and SaveDatFile with the headless backend: the fields come out
// in range and finite, the saved file is 27 numbers followed by the lines
// the file had after its 27th (or, when a line is no number, the file as it
// was), and loading and saving it once more gives the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Unit1.h"
#include "platform/headless/headless.h"
#include "harness.h"

namespace {

std::string ReadAll(const std::u16string& name) {
    std::ifstream in(varulo::platform::Utf16ToUtf8(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckFields(TForm1& form) {
    fuzz::Require(form.sep >= 3 && form.sep <= 10000, "a division count outside 3..10000");
    for (int k = 1; k <= 20; ++k)
        fuzz::Require(std::isfinite(form.SlotValue(k)), "a stored distance that is not finite");
}

// The lines after the mark, each ended by CR LF: the first 27 each a
// number alone, then the lines kept from the file read.
void CheckSaved(const std::string& bytes, size_t kept) {
    fuzz::Require(bytes.rfind("\xEF\xBB\xBF", 0) == 0, "the settings file has no byte-order mark");
    int lines = 0;
    for (size_t start = 3; start < bytes.size(); ++lines) {
        const size_t end = bytes.find("\r\n", start);
        fuzz::Require(end != std::string::npos, "a settings line without CR LF", bytes);
        if (lines >= 27) {
            start = end + 2;
            continue;
        }
        for (size_t k = start; k < end; ++k) {
            const char c = bytes[k];
            fuzz::Require((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E',
                          "a settings line that is not a number", bytes);
        }
        fuzz::Require(end > start, "an empty settings line", bytes);
        start = end + 2;
    }
    fuzz::Require(lines == static_cast<int>(27 + kept),
                  "the settings file does not have 27 lines and the kept ones", bytes);
}

// A file with a line that is no number is the user's to mend: it stays
// byte for byte as it was.
std::string LoadAndSave(TForm1& form, const std::string& before) {
    form.OpenDatFile();
    CheckFields(form);
    form.SaveDatFile();
    const std::string saved = ReadAll(form.DatFile);
    if (form.DatKept) {
        fuzz::Require(saved == before, "a settings file that is kept was changed", saved);
        return saved;
    }
    CheckSaved(saved, form.DatTail.size());
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string file = fuzz::ScratchFile("varulo.dat");
    static TForm1 form;  // OpenDatFile sets every field before it reads
    form.DatFile = file;
    varulo::platform::headless::SetEcho(false);  // the settings file's messages
    const std::string bytes(fuzz::AsBytes(data, size));
    fuzz::WriteScratch(file, bytes);
    const std::string first = LoadAndSave(form, bytes);
    const std::string second = LoadAndSave(form, first);
    if (second != first) fuzz::Finding("saving the saved settings changes them", second);
    return 0;
}
