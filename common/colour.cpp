// The colour packer. The components are not masked; unsigned arithmetic
// keeps out-of-range components from overflowing, the bits wrap to 32.
#include "common/MyFunc.h"

int32_t RGBColor(int32_t r, int32_t g, int32_t b) {
    return int32_t(uint32_t(r) + uint32_t(g) * 256u + uint32_t(b) * 65536u);
}
