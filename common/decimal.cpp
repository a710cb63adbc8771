// A plain decimal as the quotient of two exact doubles.
#include "common/decimal.h"

#include <cstdint>

namespace varulo {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr uint64_t kExact = uint64_t(1) << 53;  // every integer up to here is a double
constexpr size_t kMostDigits = 19;              // their integer fits 64 bits

unsigned DigitAt(const char* p) { return static_cast<unsigned char>(*p) - unsigned('0'); }

// The digits from p on into m; the end of the run. Two at a time while two
// are left: half the steps, each of two independent tests.
const char* Digits(const char* p, const char* end, uint64_t& m) {
    for (; end - p >= 2; p += 2) {
        const unsigned d0 = DigitAt(p), d1 = DigitAt(p + 1);
        if (d0 >= 10 || d1 >= 10) break;
        m = m * 100 + (d0 * 10 + d1);
    }
    for (unsigned d; p < end && (d = DigitAt(p)) < 10; ++p) m = m * 10 + d;
    return p;
}

}  // namespace

bool ReadPlainDecimal(std::string_view s, double& v) {
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t m = 0;
    const char* const first = p;
    p = Digits(p, end, m);
    const size_t whole = static_cast<size_t>(p - first);
    size_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const f = ++p;
        p = Digits(p, end, m);
        fraction = static_cast<size_t>(p - f);
        if (fraction == 0) return false;
    }
    if (p != end || whole == 0 || whole + fraction > kMostDigits) return false;
    // Zeros at the end of the fraction change neither the value nor, once
    // dropped, the exactness of the quotient.
    while (m >= kExact && fraction > 0 && m % 10 == 0) {
        m /= 10;
        --fraction;
    }
    if (m >= kExact) return false;
    const double q = static_cast<double>(m) / kPow10[fraction];
    v = negative ? -q : q;
    return true;
}

}  // namespace varulo
