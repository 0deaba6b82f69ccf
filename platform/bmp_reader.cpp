// A strict reader of Windows bitmap files.
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size (not trusted: many writers get it wrong)
//   10      4     offset of the pixel rows
//   14      4     info header size: 12 (core), 40, 52, 56, 108 or 124
//   18      4/2   width, height (height < 0: rows stored top-down); 16-bit in a core header
//   26      2     planes (1), bits per pixel (1, 4, 8, 16, 24, 32)
//   30      4     compression: 0 plain, 3 bit fields (16 and 32 bits only)
//   46      4     colours used (0: 2^bits for palette images)
// then the bit-field masks (for a 40-byte header with compression 3), the palette (4 bytes an
// entry, 3 in a core file), and at the pixel offset the rows, each padded to 4 bytes.
//
// Every size and offset is checked against the file length in 64-bit arithmetic before it is
// used. Run-length compressed files are refused.
#include <cstring>

#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"

namespace {

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionAlphaBitfields = 6;

uint16_t Le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the lowest set bit, then counts the ones above it: 0x03E0 gives shift 5 and bits 5. A
    // zero mask is accepted and makes the channel read as 0.
    bool Set(uint32_t m) {
        mask = m;
        shift = 0;
        bits = 0;
        // Must come before the scan below, which needs a set bit to stop at.
        if (m == 0) return true;
        while (((m >> shift) & 1u) == 0) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u) != 0) ++bits;
        // The set bits must be one run.
        uint64_t run = ((1ull << bits) - 1) << shift;
        // A gap leaves a bit outside the rebuilt run: 0x05 rebuilds as 0x01 and is refused. The
        // run is 64-bit because a mask of 32 ones needs 1 << 32.
        return run == m;
    }
    // Scales with rounding to the nearest value: in a 5-bit channel 16 becomes (16 * 255 + 15) /
    // 31 = 132, and 31 becomes 255.
    uint32_t Get(uint32_t pixel) const {
        // With no bits, max would be 0 and the division below would fail.
        if (bits == 0) return 0;
        uint32_t v = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, so the full-width case is separate.
        uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
    }
};

}  // namespace

// Writes one 0x00RRGGBB word a pixel, top row first. A failure found before the rows are decoded
// leaves out untouched; a bad palette index found during decoding empties it.
PlatformImageResult PlatformDecodeBmp(const uint8_t *bytes, size_t size, PlatformImage *out) {
    const uint64_t fileSize = size;
    // 26 bytes hold the file header and the smallest info header, so the fixed reads just below
    // stay in range.
    if (fileSize < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') return PlatformImageResult::Invalid;
    const uint64_t pixelOffset = Le32(bytes + 10);
    const uint64_t headerSize = Le32(bytes + 14);
    const bool core = headerSize == 12;
    if (!(core || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
          headerSize == 108 || headerSize == 124))
        return PlatformImageResult::Invalid;
    // From here on each header field read through h lies inside the file.
    if (14 + headerSize > fileSize) return PlatformImageResult::Invalid;
    const uint8_t *h = bytes + 14;

    int64_t width, height;
    unsigned planes, bitCount;
    uint32_t compression = kCompressionRgb, coloursUsed = 0;
    if (core) {
        width = Le16(h + 4);
        height = Le16(h + 6);
        planes = Le16(h + 8);
        bitCount = Le16(h + 10);
    } else {
        // The signed cast turns a width with its top bit set into a negative number, which the
        // range check below refuses.
        width = static_cast<int32_t>(Le32(h + 4));
        height = static_cast<int32_t>(Le32(h + 8));
        planes = Le16(h + 12);
        bitCount = Le16(h + 14);
        compression = Le32(h + 16);
        coloursUsed = Le32(h + 32);
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;  // int64_t: -INT32_MIN is fine
    if (width <= 0 || height <= 0 || planes != 1) return PlatformImageResult::Invalid;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return PlatformImageResult::Invalid;
    if (core && (bitCount == 16 || bitCount == 32)) return PlatformImageResult::Invalid;
    const bool bitfields =
        compression == kCompressionBitfields || compression == kCompressionAlphaBitfields;
    if (compression != kCompressionRgb && !bitfields) return PlatformImageResult::Invalid;
    if (bitfields && bitCount != 16 && bitCount != 32) return PlatformImageResult::Invalid;
    // Tested on the 64-bit values, before they are narrowed to int and before the pixel buffer is
    // allocated.
    if (!PlatformImageSizeAllowed(width, height)) return PlatformImageResult::TooLarge;

    // Colour masks.
    uint64_t afterHeader = 14 + headerSize;
    Channel red, green, blue;
    if (bitfields) {
        const uint8_t *m;
        // Headers this long hold the masks themselves, already covered by the header length check.
        // After a 40-byte header the masks are extra bytes, so they need their own check and push
        // the palette start along.
        if (headerSize >= 52) {
            m = h + 40;
        } else {
            // The fourth mask is stepped over but not read, as the output has no alpha.
            uint64_t maskBytes = compression == kCompressionAlphaBitfields ? 16 : 12;
            if (afterHeader + maskBytes > fileSize) return PlatformImageResult::Invalid;
            m = bytes + afterHeader;
            afterHeader += maskBytes;
        }
        if (!red.Set(Le32(m)) || !green.Set(Le32(m + 4)) || !blue.Set(Le32(m + 8)))
            return PlatformImageResult::Invalid;
        // No pixel bit may feed two channels.
        if ((red.mask & green.mask) || (red.mask & blue.mask) || (green.mask & blue.mask))
            return PlatformImageResult::Invalid;
        if (bitCount == 16 && ((red.mask | green.mask | blue.mask) >> 16) != 0)
            return PlatformImageResult::Invalid;
    } else if (bitCount == 16) {
        // Plain 16-bit pixels hold five bits a channel, with the top bit unused.
        red.Set(0x7C00);
        green.Set(0x03E0);
        blue.Set(0x001F);
    }

    // Palette.
    uint32_t palette[256];
    uint32_t paletteCount = 0;
    if (bitCount <= 8) {
        const uint32_t maxColours = 1u << bitCount;
        paletteCount = coloursUsed == 0 ? maxColours : coloursUsed;
        // Also keeps the fill loop inside the array, since maxColours is at most 256.
        if (paletteCount > maxColours) return PlatformImageResult::Invalid;
        const uint64_t entrySize = core ? 3 : 4;
        const uint64_t paletteEnd = afterHeader + paletteCount * entrySize;
        if (paletteEnd > fileSize || paletteEnd > pixelOffset) return PlatformImageResult::Invalid;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint8_t *e = bytes + afterHeader + i * entrySize;
            // Entries are stored blue, green, red; a fourth byte is ignored.
            palette[i] = (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[0];
        }
    }

    // Pixel rows.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    // Must precede the next check, whose unsigned subtraction would wrap if pixelOffset lay past
    // the end.
    if (pixelOffset < afterHeader || pixelOffset > fileSize) return PlatformImageResult::Invalid;
    if (stride * static_cast<uint64_t>(height) > fileSize - pixelOffset)
        return PlatformImageResult::Invalid;

    const int w = static_cast<int>(width), hgt = static_cast<int>(height);
    out->width = w;
    out->height = hgt;
    out->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(hgt), 0);
    for (int row = 0; row < hgt; ++row) {
        const uint8_t *src = bytes + pixelOffset + stride * static_cast<uint64_t>(row);
        const int y = topDown ? row : hgt - 1 - row;
        uint32_t *dst = out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            uint32_t rgb;
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                const unsigned bitPos = static_cast<unsigned>(x) * bitCount;
                const unsigned byte = src[bitPos / 8];
                // The leftmost pixel sits in the highest bits. With 4 bits a pixel, x = 2 has
                // bitPos 8 and shift 4, the high half of byte 1; x = 3 has shift 0, the low half.
                const unsigned shift = 8 - bitCount - (bitPos % 8);
                const uint32_t index = (byte >> shift) & ((1u << bitCount) - 1);
                // A file may declare fewer colours than its pixel size can address. The rows
                // decoded so far are dropped so that no partial image is returned.
                if (index >= paletteCount) {
                    out->pixels.clear();
                    out->width = out->height = 0;
                    return PlatformImageResult::Invalid;
                }
                rgb = palette[index];
                break;
            }
            case 16: {
                const uint32_t p = Le16(src + x * 2);
                rgb = (red.Get(p) << 16) | (green.Get(p) << 8) | blue.Get(p);
                break;
            }
            case 24: {
                const uint8_t *p = src + x * 3;
                rgb = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                break;
            }
            default: {  // 32: the fourth byte is not used, as on the device's screen
                const uint32_t p = Le32(src + x * 4);
                rgb = bitfields ? ((red.Get(p) << 16) | (green.Get(p) << 8) | blue.Get(p))
                                : (p & 0x00FFFFFFu);
                break;
            }
            }
            dst[x] = rgb;
        }
    }
    return PlatformImageResult::Ok;
}
