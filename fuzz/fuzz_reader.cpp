// The reader on arbitrary bytes, as the command reads JWC_TEMP.TXT: no
// crash, and a TJGdata whose lists and numbers are sound.
#include <cstddef>
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "exchange_checks.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string file = fuzz::ScratchFile("JWC_TEMP.TXT");
    fuzz::WriteScratch(file, fuzz::AsBytes(data, size));
    TJGdata d;
    fuzz::Require(d.OpenTempFile(file), "a file that exists was not read");
    fuzz::CheckRead(d);
    return 0;
}
