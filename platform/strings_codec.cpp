/*
 * Converts one character per call between UTF-8, wide text and code points. The decoders read from
 * the front of a non-empty buffer and report through `used` how far the caller must advance; it is
 * at least 1, so a loop over them always makes progress. Malformed input does not stop a
 * conversion but becomes kReplacementChar, and the UTF-8 decoder also raises a flag. Nothing is
 * remembered between calls.
 */
#include "platform/internal/strings_codec.h"

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

// Well-formed sequences (the lead byte fixes the range of the second byte):
//   00..7F
//   C2..DF 80..BF
//   E0 A0..BF 80..BF | E1..EC 80..BF 80..BF | ED 80..9F 80..BF | EE..EF 80..BF 80..BF
//   F0 90..BF 80..BF 80..BF | F1..F3 80..BF x2 | F4 80..8F 80..BF 80..BF
// Anything else is replaced by one U+FFFD per maximal prefix of a well-formed sequence.
char32_t DecodeUtf8(const unsigned char *src, size_t n, size_t *used, bool *invalid) {
    // Read before `n` is looked at, so `n` must be at least 1. `invalid` is set but never cleared:
    // the caller initialises it.
    const unsigned char b0 = src[0];
    *used = 1;
    if (b0 < 0x80) return b0;
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        // E0 with a second byte below A0 would be an overlong form of a value under U+0800; ED
        // with one above 9F would give a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        *invalid = true;
        return kReplacementChar;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) >= n) {
            *invalid = true;
            return kReplacementChar;
        }
        const unsigned char b = src[i];
        const bool ok = (i == 1) ? (b >= lo && b <= hi) : IsContinuation(b);
        // The offending byte is not consumed: E2 82 41 gives one U+FFFD with `used` 2, and the
        // next call reads 41 as 'A'.
        if (!ok) {
            *invalid = true;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
        *used = static_cast<size_t>(i) + 1;
    }
    return cp;
}

// `out` needs room for 4 bytes; no NUL is added.
int EncodeUtf8(char32_t cp, char *out) {
    if (cp > 0x10FFFF || IsSurrogate(cp)) cp = kReplacementChar;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

char32_t DecodeWide(const wchar_t *src, size_t n, size_t *used) {
    *used = 1;
    const char32_t c = static_cast<char32_t>(static_cast<uint32_t>(src[0]));
    if (c > 0x10FFFF) return kReplacementChar;
    if (c >= 0xD800 && c <= 0xDBFF && n > 1) {
        const char32_t d = static_cast<char32_t>(static_cast<uint32_t>(src[1]));
        if (d >= 0xDC00 && d <= 0xDFFF) {
            *used = 2;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        }
    }
    if (IsSurrogate(c)) return kReplacementChar;
    return c;
}
