/*
 * Stores the input as a file in the sandbox's documents folder, loads it through its device path
 * and aborts if a returned bitmap is malformed; a null result counts as an ordinary refusal.
 */
#include "tests/fuzz/support/fuzz_image.h"

#include <cstdlib>
#include <string>

#include "platform/gdi.h"
#include "platform/image.h"
#include "platform/internal/image_decoders.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

void FuzzLoadImage(const char *name, const uint8_t *data, size_t size) {
    FuzzWriteFile(std::string("docs/") + name, data, size);
    const std::string narrow = std::string("\\My Documents\\") + name;
    const std::wstring path(narrow.begin(), narrow.end());
    HBITMAP bitmap = SHLoadImageFile(path.c_str());
    if (bitmap == nullptr) return;
    // A bitmap given back must be whole: its size inside the limits and every row readable.
    BITMAP bm{};
    if (GetObjectW(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm) || bm.bmWidth <= 0 ||
        bm.bmHeight <= 0 || !PlatformImageSizeAllowed(bm.bmWidth, bm.bmHeight) || bm.bmBits == nullptr)
        std::abort();
    const uint8_t *bits = static_cast<const uint8_t *>(bm.bmBits);
    volatile uint8_t sum = 0;
    // Reading the last byte of each row touches the far end of its stride, and the volatile sum
    // keeps the compiler from dropping the reads.
    for (int y = 0; y < bm.bmHeight; ++y) sum = sum + bits[static_cast<size_t>(y) * bm.bmWidthBytes + bm.bmWidthBytes - 1];
    DeleteObject(bitmap);
}
