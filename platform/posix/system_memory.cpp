// Large pages for large blocks: transparent huge pages, where the system
// gives them to a range that asks (the setting "madvise").
#include <sys/mman.h>

#include <cstdint>

#include "platform/system.h"

namespace varulo::platform {

void PreferLargePages(void* p, std::size_t bytes) {
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    // Only whole large pages inside the block: the advice applies to the
    // pages it covers, and nothing outside the block may change.
    const auto first = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t begin = (first + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t end = (first + bytes) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace varulo::platform
