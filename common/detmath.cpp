// Deterministic sine, cosine and arctangent: argument reduction by pi/2, then
// minimax polynomials on [-pi/4, pi/4]; the arctangent by reduction to a few
// reference angles. Only + - * /, comparisons and bit operations are used, so
// no library routine can make two builds disagree.
//
// The polynomial kernels, the three-part pi/2 and the arctangent follow the
// public-domain fdlibm routines (with the later refinements of its FreeBSD
// descendant), under this notice:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely
//   granted, provided that this notice is preserved.
// The reduction of large arguments is integer arithmetic of our own.
#include "common/detmath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace varulo {

namespace {

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// The biased exponent field, 0 for zero and subnormals.
int BiasedExp(double v) { return static_cast<int>((Bits(v) >> 52) & 0x7ff); }

// The exponent and the top fraction bits without the sign: the difference of
// two is their ratio's binary exponent, give or take one.
int32_t HighWord(double v) { return static_cast<int32_t>((Bits(v) >> 32) & 0x7fffffff); }

// 2^k for k in the normal range.
double Pow2(int k) { return std::bit_cast<double>(static_cast<uint64_t>(1023 + k) << 52); }

// ---- Kernels on [-pi/4, pi/4]; y is the tail of a reduced argument ---------

constexpr double kPio4 = 0x1.921fb54442d18p-1;

double KernelSin(double x, double y) {
    constexpr double S1 = -1.66666666666666324348e-01;
    constexpr double S2 = 8.33333333332248946124e-03;
    constexpr double S3 = -1.98412698298579493134e-04;
    constexpr double S4 = 2.75573137070700676789e-06;
    constexpr double S5 = -2.50507602534068634195e-08;
    constexpr double S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double w = z * z;
    const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double v = z * x;
    if (y == 0) return x + v * (S1 + z * r);
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double KernelCos(double x, double y) {
    constexpr double C1 = 4.16666666666666019037e-02;
    constexpr double C2 = -1.38888888888741095749e-03;
    constexpr double C3 = 2.48015872894767294178e-05;
    constexpr double C4 = -2.75573143513906633035e-07;
    constexpr double C5 = 2.08757232129817482790e-09;
    constexpr double C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z;
    const double one = 1.0 - hz;
    // 1 - hz loses the low bits of hz; they come back in the bracket.
    return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// ---- Argument reduction: x = n * pi/2 + (hi + lo), |hi + lo| <= pi/4 ------

struct TReduced {
    int n;
    double hi, lo;
};

// Below this, n * pi/2 is subtracted in up to three exact parts.
constexpr double kMediumLimit = 0x1.921fbp+20;

TReduced ReduceMedium(double x) {
    constexpr double kInvPio2 = 6.36619772367581382433e-01;
    // Each part has few enough bits that n times it is exact for n < 2^21.
    constexpr double kPio2_1 = 1.57079632673412561417e+00;
    constexpr double kPio2_1t = 6.07710050650619224932e-11;
    constexpr double kPio2_2 = 6.07710050630396597660e-11;
    constexpr double kPio2_2t = 2.02226624879595063154e-21;
    constexpr double kPio2_3 = 2.02226624871116645580e-21;
    constexpr double kPio2_3t = 8.47842766036889956997e-32;
    // Adding and removing 1.5 * 2^52 rounds to the nearest integer.
    constexpr double kToInt = 0x1.8p52;
    const double fn = (x * kInvPio2 + kToInt) - kToInt;
    const int exponent = BiasedExp(x);
    double r = x - fn * kPio2_1;
    double w = fn * kPio2_1t;
    double hi = r - w;
    // Cancellation of more than 16 (then 49) bits: subtract the next part.
    if (exponent - BiasedExp(hi) > 16) {
        double t = r;
        w = fn * kPio2_2;
        r = t - w;
        w = fn * kPio2_2t - ((t - r) - w);
        hi = r - w;
        if (exponent - BiasedExp(hi) > 49) {
            t = r;
            w = fn * kPio2_3;
            r = t - w;
            w = fn * kPio2_3t - ((t - r) - w);
            hi = r - w;
        }
    }
    return {static_cast<int>(fn), hi, (r - hi) - w};
}

// The fraction of 2/pi, 64 bits a word, after one word of zeros for its
// integer part: far enough for the largest double's exponent.
constexpr uint64_t kTwoOverPi[] = {
    0x0000000000000000, 0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041,
    0xFE5163ABDEBBC561, 0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E,
    0xE88235F52EBB4484, 0xE99C7026B45F7E41, 0x3991D639835339F4, 0x9C845F8BBDF9283B,
    0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7, 0x4F463F669E5FEA2D,
    0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB,
    0xF0CFBC209AF4361D,
};

// pi/2 * 2^127, truncated.
constexpr uint64_t kPio2High = 0xC90FDAA22168C234;
constexpr uint64_t kPio2Low = 0xC4C6628B80DC1CD1;

struct TU128 {
    uint64_t hi, lo;
};

TU128 Mul64(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xffffffff, a1 = a >> 32;
    const uint64_t b0 = b & 0xffffffff, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xffffffff)};
}

// a += b, returning the carry out.
uint64_t AddCarry(uint64_t& a, uint64_t b) {
    a += b;
    return a < b ? 1 : 0;
}

// The upper half of the 256-bit product of two 128-bit numbers.
TU128 MulHigh128(TU128 a, TU128 b) {
    const TU128 ll = Mul64(a.lo, b.lo), lh = Mul64(a.lo, b.hi);
    const TU128 hl = Mul64(a.hi, b.lo), hh = Mul64(a.hi, b.hi);
    uint64_t column = ll.hi;
    uint64_t carry = AddCarry(column, lh.lo) + AddCarry(column, hl.lo);
    TU128 r{hh.hi, lh.hi};
    uint64_t carryHigh = AddCarry(r.lo, hl.hi) + AddCarry(r.lo, hh.lo) + AddCarry(r.lo, carry);
    r.hi += carryHigh;
    return r;
}

// The 192 bits of 2/pi from bit position p of the table on.
void TwoOverPiWindow(int p, uint64_t w[3]) {
    const int word = p / 64, shift = p % 64;
    for (int j = 0; j < 3; ++j) {
        const uint64_t next = shift ? kTwoOverPi[word + j + 1] >> (64 - shift) : 0;
        w[j] = (kTwoOverPi[word + j] << shift) | next;
    }
}

// The 128-bit fraction f (value f * 2^-128) as hi + lo, times 2^scale.
void FixedToDouble(TU128 f, int scale, double& hi, double& lo) {
    if (f.hi == 0 && f.lo == 0) {
        hi = lo = 0;
        return;
    }
    const int lz = f.hi ? std::countl_zero(f.hi) : 64 + std::countl_zero(f.lo);
    if (lz >= 64) f = {f.lo << (lz - 64), 0};
    else if (lz > 0) f = {(f.hi << lz) | (f.lo >> (64 - lz)), f.lo << lz};
    // Two exact 53-bit pieces, then the sum renormalised.
    const double top = static_cast<double>(f.hi >> 11);
    const double next = static_cast<double>(((f.hi & 0x7ff) << 42) | (f.lo >> 22));
    const double a = top * Pow2(scale - lz - 53);
    const double b = next * Pow2(scale - lz - 106);
    hi = a + b;
    lo = b - (hi - a);
}

// |x| >= kMediumLimit, finite: x = m * 2^e with m an integer of 53 bits.
// Only the bits of 2/pi that can reach x * 2/pi mod 4 are multiplied, in
// integers; the quadrant is the top two bits of the product.
TReduced ReduceLarge(double x) {
    const uint64_t bits = Bits(x);
    const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    const int e = BiasedExp(x) - 1075;
    // Bit i of 2/pi (weight 2^-i) gives m * 2^(e-i), a multiple of 4 for
    // i <= e - 2; table position 63 + i holds bit i.
    uint64_t w[3];
    TwoOverPiWindow(e + 62, w);
    const TU128 p2 = Mul64(m, w[2]);
    const TU128 p1 = Mul64(m, w[1]);
    uint64_t mid = p1.lo;
    const uint64_t carry = p1.hi + AddCarry(mid, p2.hi);
    const uint64_t top = m * w[0] + carry;
    // top:mid:p2.lo is x * 2/pi mod 4 with 190 fraction bits.
    int n = static_cast<int>(top >> 62);
    TU128 f{(top << 2) | (mid >> 62), (mid << 2) | (p2.lo >> 62)};
    const bool negative = (f.hi >> 63) != 0;
    if (negative) {
        // A fraction of one half or more belongs to the next quadrant.
        ++n;
        f.lo = ~f.lo + 1;
        f.hi = ~f.hi + (f.lo == 0 ? 1 : 0);
    }
    const TU128 r = MulHigh128(f, {kPio2High, kPio2Low});
    double hi = 0, lo = 0;
    FixedToDouble(r, 1, hi, lo);
    if (negative != std::signbit(x)) {
        hi = -hi;
        lo = -lo;
    }
    return {std::signbit(x) ? -n : n, hi, lo};
}

TReduced Reduce(double x) {
    if (std::fabs(x) < kMediumLimit) return ReduceMedium(x);
    return ReduceLarge(x);
}

// ---- Arctangent -------------------------------------------------------------

// atan t = base + rest, base a reference angle held exactly and rest small,
// so that pi - atan t can be formed with a single rounding.
struct TAtanParts {
    double base, rest;
};

// atan(t + c) for t >= 0 and a small correction c, by reduction to atan(0.5),
// atan(1), atan(1.5) or pi/2, each given as a high part and the low part of
// its rounding error.
TAtanParts AtanOfPositive(double t, double c) {
    constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                  9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                  1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02,
    };
    if (t >= 0x1p66) return {kAtanHi[3], kAtanLo[3]};
    if (t < 0x1p-27) return {0, t};
    // Below 0.4375 the polynomial takes t itself.
    int id = -1;
    double x = t;
    if (t >= 2.4375) {
        id = 3;
        x = -1.0 / t;
    } else if (t >= 1.1875) {
        id = 2;
        x = (t - 1.5) / (1.0 + 1.5 * t);
    } else if (t >= 0.6875) {
        id = 1;
        x = (t - 1.0) / (t + 1.0);
    } else if (t >= 0.4375) {
        id = 0;
        x = (2.0 * t - 1.0) / (2.0 + t);
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 =
        z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) return {0, x - (x * (s1 + s2) - c)};
    return {kAtanHi[id], x - (x * (s1 + s2) - (kAtanLo[id] + c))};
}

double Atan(double x) {
    if (x != x) return x + x;
    const TAtanParts p = AtanOfPositive(std::fabs(x), 0);
    const double a = p.base + p.rest;
    return std::signbit(x) ? -a : a;
}

// Veltkamp's split: hi holds the top 26 bits of a, lo the rest, exactly.
void Split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// The rounding error of the quotient t = y / x (y, x > 0, at most 2^61
// apart), as a correction to atan t: with t x formed exactly (Dekker's
// product), y - t x is the remainder, and atan moves by
// remainder / x / (1 + t^2). Very large or small pairs are first scaled by a
// power of two, which keeps t and keeps the pieces of the product normal.
double QuotientCorrection(double y, double x, double t) {
    constexpr double kLow = 0x1p-500, kHigh = 0x1p500;
    if (x < kLow || y < kLow) {
        x *= 0x1p600;
        y *= 0x1p600;
    } else if (x > kHigh || y > kHigh) {
        x *= 0x1p-600;
        y *= 0x1p-600;
    }
    double th = 0, tl = 0, xh = 0, xl = 0;
    Split(t, th, tl);
    Split(x, xh, xl);
    const double p = t * x;
    const double err = ((th * xh - p) + th * xl + tl * xh) + tl * xl;
    const double remainder = (y - p) - err;  // y - p is exact: p is within 2x of y
    return remainder / x / (1.0 + t * t);
}

constexpr double kPi = 3.1415926535897931160e+00;
constexpr double kPiLo = 1.2246467991473531772e-16;
constexpr double kPio2 = 1.5707963267948965580e+00;

// pi - (base + rest): pi - base exactly as a sum (Knuth's two-sum), then
// one rounding for the whole.
double PiMinus(TAtanParts a) {
    const double s = kPi - a.base;
    const double v = s - kPi;
    const double err = (kPi - (s - v)) + (-a.base - v);
    return s + ((err + kPiLo) - a.rest);
}

// The angle from a = atan|y/x| for the quadrant m (bit 0: y < 0, bit 1: x < 0).
double Quadrant(int m, TAtanParts a) {
    switch (m) {
        case 0: return a.base + a.rest;
        case 1: return -(a.base + a.rest);
        case 2: return PiMinus(a);
        default: return -PiMinus(a);
    }
}

}  // namespace

double DetSin(double x) {
    const double ax = std::fabs(x);
    if (ax <= kPio4) return ax < 0x1p-26 ? x : KernelSin(x, 0);
    if (!(ax <= std::numeric_limits<double>::max())) return x - x;
    const TReduced r = Reduce(x);
    switch (r.n & 3) {
        case 0: return KernelSin(r.hi, r.lo);
        case 1: return KernelCos(r.hi, r.lo);
        case 2: return -KernelSin(r.hi, r.lo);
        default: return -KernelCos(r.hi, r.lo);
    }
}

double DetCos(double x) {
    const double ax = std::fabs(x);
    if (ax <= kPio4) return ax < 0x1p-27 ? 1.0 : KernelCos(x, 0);
    if (!(ax <= std::numeric_limits<double>::max())) return x - x;
    const TReduced r = Reduce(x);
    switch (r.n & 3) {
        case 0: return KernelCos(r.hi, r.lo);
        case 1: return -KernelSin(r.hi, r.lo);
        case 2: return -KernelCos(r.hi, r.lo);
        default: return KernelSin(r.hi, r.lo);
    }
}

void DetSinCos(double x, double& s, double& c) {
    const double ax = std::fabs(x);
    if (ax <= kPio4) {
        s = ax < 0x1p-26 ? x : KernelSin(x, 0);
        c = ax < 0x1p-27 ? 1.0 : KernelCos(x, 0);
        return;
    }
    if (!(ax <= std::numeric_limits<double>::max())) {
        s = c = x - x;
        return;
    }
    const TReduced r = Reduce(x);
    const double ks = KernelSin(r.hi, r.lo), kc = KernelCos(r.hi, r.lo);
    switch (r.n & 3) {
        case 0: s = ks, c = kc; break;
        case 1: s = kc, c = -ks; break;
        case 2: s = -ks, c = -kc; break;
        default: s = -kc, c = ks; break;
    }
}

double DetAtan2(double y, double x) {
    if (x != x || y != y) return x + y;
    if (x == 1.0) return Atan(y);
    const int m = (std::signbit(y) ? 1 : 0) | (std::signbit(x) ? 2 : 0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const bool xInf = std::fabs(x) == kInf, yInf = std::fabs(y) == kInf;
    // By quadrant: y zero, x infinite with y finite, both infinite.
    constexpr double kOnAxis[] = {0, -0.0, kPi, -kPi};
    constexpr double kCorner[] = {kPio4, -kPio4, 3.0 * kPio4, -3.0 * kPio4};
    if (y == 0) return m < 2 ? y : kOnAxis[m];
    if (x == 0 || (yInf && !xInf)) return m & 1 ? -kPio2 : kPio2;
    if (xInf) return yInf ? kCorner[m] : kOnAxis[m];
    // More than 2^60 apart in size: the y axis, pi, or y/x itself.
    const int k = (HighWord(y) - HighWord(x)) >> 20;
    if (k > 60) return m & 1 ? -(kPio2 + 0.5 * kPiLo) : kPio2 + 0.5 * kPiLo;
    if (k < -60) return m >= 2 ? Quadrant(m, {0, 0}) : Quadrant(m, {0, std::fabs(y / x)});
    const double ay = std::fabs(y), ax = std::fabs(x);
    const double t = ay / ax;
    return Quadrant(m, AtanOfPositive(t, QuotientCorrection(ay, ax, t)));
}

}  // namespace varulo
