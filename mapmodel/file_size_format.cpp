/*
 * Picks the unit by comparing the byte count with inclusive upper limits, scales it by a power of
 * two, then lets the size of the scaled value decide the decimals.
 */
#include "mapmodel/file_size_format.h"

#include <cmath>
#include <cwchar>

void FormatFileSize(uint64_t bytes, wchar_t out[FILE_SIZE_TEXT_CHARS]) {
    if (bytes <= 1024) {
        std::swprintf(out, FILE_SIZE_TEXT_CHARS, L"%lluB", static_cast<unsigned long long>(bytes));
        return;
    }
    const double n = static_cast<double>(bytes);
    double v;
    wchar_t unit;
    // The limit itself stays in the smaller unit: 1048576 bytes give v = 1024 and print as
    // "1024K".
    if (bytes <= 1048576ull) {
        v = n * std::ldexp(1.0, -10);
        unit = L'K';
    } else if (bytes <= 1073741824ull) {
        v = n * std::ldexp(1.0, -20);
        unit = L'M';
    } else {
        v = n * std::ldexp(1.0, -30);
        unit = L'G';
    }
    if (v >= 100) std::swprintf(out, FILE_SIZE_TEXT_CHARS, L"%lld%lc", static_cast<long long>(v), unit);
    else if (v >= 10) std::swprintf(out, FILE_SIZE_TEXT_CHARS, L"%.1f%lc", v, unit);
    else std::swprintf(out, FILE_SIZE_TEXT_CHARS, L"%.2f%lc", v, unit);
}
