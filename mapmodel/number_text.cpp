#include "mapmodel/number_text.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The leading decimal number of `text` as ASCII in `out`: sign, significant digits, exponent
// ("-125e-1" for "  -12.5xyz"); its length, or 0 when there is none. Leading zeros only move
// the exponent. Digits past what the buffer holds are dropped, a last 1 standing for any of
// them that was not 0, so the rounding to a double stays that of the whole text.
template <typename Char>
int LeadingDecimal(const Char *text, char *out, int size) {
    const Char *p = text;
    while (IsBlank(static_cast<wchar_t>(*p))) ++p;
    int n = 0;
    if (*p == '+' || *p == '-') {
        if (*p == '-') out[n++] = '-';
        ++p;
    }
    const int digitsFrom = n;
    const int room = size - 25;  // a last 1, an 'e' and the exponent always fit after the digits
    long long shift = 0;         // the power of ten the stored digits stand below
    bool anyDigit = false, droppedNonZero = false;
    for (; IsDigit(static_cast<wchar_t>(*p)); ++p) {
        anyDigit = true;
        if (*p == '0' && n == digitsFrom) continue;
        if (n < room) {
            out[n++] = static_cast<char>(*p);
        } else {
            ++shift;
            droppedNonZero = droppedNonZero || *p != '0';
        }
    }
    if (*p == '.' && (anyDigit || IsDigit(static_cast<wchar_t>(p[1])))) {
        for (++p; IsDigit(static_cast<wchar_t>(*p)); ++p) {
            anyDigit = true;
            if (*p == '0' && n == digitsFrom) {
                --shift;
            } else if (n < room) {
                out[n++] = static_cast<char>(*p);
                --shift;
            } else {
                droppedNonZero = droppedNonZero || *p != '0';
            }
        }
    }
    if (!anyDigit) return 0;
    if (n == digitsFrom) {
        out[n++] = '0';
        return n;
    }
    if (droppedNonZero) {
        out[n++] = '1';
        --shift;
    }
    long long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const Char *q = p + 1;
        const bool negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        for (; IsDigit(static_cast<wchar_t>(*q)); ++q)
            if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
        if (negative) exponent = -exponent;
    }
    exponent += shift;
    if (exponent != 0) {
        out[n++] = 'e';
        n = static_cast<int>(std::to_chars(out + n, out + size, exponent).ptr - out);
    }
    return n;
}

template <typename Char>
double ReadNumber(const Char *text) {
    if (text == nullptr) return 0.0;
    char digits[800];
    const int n = LeadingDecimal(text, digits, static_cast<int>(sizeof digits));
    if (n == 0) return 0.0;
    double value = 0.0;
    // Correctly rounded and independent of the C locale's decimal point; out of range reads 0.
    const std::from_chars_result r = std::from_chars(digits, digits + n, value, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

double TextToNumber(const char *text) { return ReadNumber(text); }

double WideTextToNumber(const wchar_t *text) { return ReadNumber(text); }
