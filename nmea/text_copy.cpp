/*
 * Gives narrow and wide text the same bounded copy by passing both overloads to one template.
 */
#include "nmea/text_copy.h"

namespace {

template <typename Char>
size_t CopyBounded(Char *dest, size_t width, const Char *src, size_t srcLength) {
    if (dest == nullptr || width == 0) return 0;
    size_t n = 0;
    if (src != nullptr) {
        // One place is kept for the terminator: width 4 copies at most 3 characters. srcLength is
        // tested before src[n] is read.
        while (n + 1 < width && n < srcLength && src[n] != 0) {
            dest[n] = src[n];
            ++n;
        }
    }
    dest[n] = 0;
    return n;
}

}  // namespace

size_t CopyText(char *dest, size_t width, const char *src, size_t srcLength) {
    return CopyBounded(dest, width, src, srcLength);
}

size_t CopyText(wchar_t *dest, size_t width, const wchar_t *src, size_t srcLength) {
    return CopyBounded(dest, width, src, srcLength);
}
