// The one bounded copy for fixed-width, NUL-terminated text fields.
//
// Every field of a fixed-size record is filled through CopyText: it copies at most width - 1
// characters, stops early at the source's NUL or after srcLength characters, and always writes
// the terminator. Nothing is ever written at or past dest[width]. A width of 0 writes nothing.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns the number of characters copied (without the terminator). A null src copies nothing
// and leaves dest empty. Inline: the NMEA parser fills every field through it.
template <typename Char>
inline size_t CopyBoundedText(Char *dest, size_t width, const Char *src, size_t srcLength) {
    if (dest == nullptr || width == 0) return 0;
    size_t n = 0;
    if (src != nullptr) {
        while (n + 1 < width && n < srcLength && src[n] != 0) {
            dest[n] = src[n];
            ++n;
        }
    }
    dest[n] = 0;
    return n;
}
inline size_t CopyText(char *dest, size_t width, const char *src, size_t srcLength = SIZE_MAX) {
    return CopyBoundedText(dest, width, src, srcLength);
}
inline size_t CopyText(wchar_t *dest, size_t width, const wchar_t *src, size_t srcLength = SIZE_MAX) {
    return CopyBoundedText(dest, width, src, srcLength);
}

// The same, with the width taken from the array itself so it cannot be given wrong.
template <size_t Width>
inline size_t CopyText(char (&dest)[Width], const char *src, size_t srcLength = SIZE_MAX) {
    return CopyText(dest, Width, src, srcLength);
}
template <size_t Width>
inline size_t CopyText(wchar_t (&dest)[Width], const wchar_t *src, size_t srcLength = SIZE_MAX) {
    return CopyText(dest, Width, src, srcLength);
}
