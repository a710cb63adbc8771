// File existence and deletion, through the OS half of the platform layer.
#include "common/MyFunc.h"

#include "platform/system.h"

bool FileThere(const std::u16string& name) {
    return !name.empty() && varulo::platform::FileExists(name);
}

bool FileKill(const std::u16string& name) {
    return !name.empty() && varulo::platform::RemoveFile(name);
}
