// Colour and line-type numbers as callers give them, and the RGB value of
// a colour number.
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"

namespace {

// Adds without the undefined behaviour of a signed overflow: a number that
// large is no colour or line type anyway, and it wraps as a 32-bit host would.
int32_t Shifted(int32_t v, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
}

struct TColourRGB {
    int32_t col, r, g, b;
};

const TColourRGB kColours[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},         {3, 0, 192, 0},       {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},       {7, 0, 128, 128},     {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},       {102, 255, 0, 0},     {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0},   {106, 255, 0, 255},   {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128},   {110, 192, 128, 64},  {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255},   {114, 128, 64, 255},  {115, 192, 192, 192},
    {116, 128, 128, 128},
};

}  // namespace

int32_t TJGdata::MapCol(int32_t col) const {
    if (col <= 0) return CurCol;
    if (col <= 9) return col;
    return Shifted(col, 91);
}

int32_t TJGdata::MapLtp(int32_t ltp) const {
    if (ltp <= 0) return CurLtp;
    if (ltp <= 9) return ltp;
    if (ltp <= 18) return ltp + 1;
    return Shifted(ltp, 12);
}

int32_t TJGdata::ColToRGB(int32_t col) const {
    for (const TColourRGB& c : kColours)
        if (c.col == col) return RGBColor(c.r, c.g, c.b);
    return 0;
}
