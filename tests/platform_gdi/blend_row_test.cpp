// A row of glyph coverage blends exactly as each pixel blended on its own: groups of four,
// runs of 0 and 255 and the tail behind them take other ways through the row routine.
#include "platform/internal/gdi_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Coverage of every value, in lengths that leave each remainder behind groups of four, with
// whole groups of 0 and of 255 and groups where only one pixel is covered or uncovered.
std::vector<uint8_t> CoverageRow(int length, int seed) {
    std::vector<uint8_t> cov(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const int group = (i / 4 + seed) % 6;
        if (group == 0) cov[i] = 0;
        else if (group == 1) cov[i] = 255;
        else if (group == 2) cov[i] = i % 4 == 1 ? 0 : 255;
        else if (group == 3) cov[i] = i % 4 == 2 ? 255 : 0;
        else cov[i] = static_cast<uint8_t>((i * 37 + seed * 11) & 0xFF);
    }
    return cov;
}

TEST(GdiBlendRow, RowMatchesPixelByPixelBlendForEveryCoverage) {
    struct Case {
        uint32_t background, ink;  // the background's top byte must survive where nothing covers it
    };
    const Case cases[] = {{0x00FFFFFF, 0x000000}, {0x000A1B2C, 0xFFFFFF}, {0xFF0AF078, 0xC81E5A},
                          {0x80808080, 0xFF7F7F7F}, {0x00FF0001, 0x00FF00FF}};
    const int width = 40;
    for (const Case &c : cases) {
        for (int seed = 0; seed < 64; ++seed) {
            const int length = 1 + seed % 23, x0 = seed % 7;
            std::vector<uint8_t> cov = CoverageRow(length, seed);
            std::vector<uint32_t> rowPixels(width), eachPixels(width);
            for (int x = 0; x < width; ++x)
                rowPixels[x] = eachPixels[x] = c.background ^ static_cast<uint32_t>(x * 0x010305);
            Surface row, each;
            row.bits = reinterpret_cast<uint8_t *>(rowPixels.data());
            each.bits = reinterpret_cast<uint8_t *>(eachPixels.data());
            row.width = each.width = width;
            row.height = each.height = 1;
            row.strideBytes = each.strideBytes = width * 4;
            SurfaceBlendRow(row, 0, x0, cov.data(), length, c.ink);
            for (int i = 0; i < length; ++i) SurfaceBlend(each, x0 + i, 0, c.ink, cov[i]);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(rowPixels[x], eachPixels[x])
                    << std::hex << c.background << " under " << c.ink << std::dec << ", x " << x << ", seed " << seed;
        }
    }
    // Every coverage value over every grey, four pixels at a time.
    for (int a = 0; a < 256; ++a) {
        std::vector<uint32_t> rowPixels(256), eachPixels(256);
        std::vector<uint8_t> cov(256, static_cast<uint8_t>(a));
        for (int x = 0; x < 256; ++x) rowPixels[x] = eachPixels[x] = static_cast<uint32_t>(x) * 0x010101u;
        Surface row, each;
        row.bits = reinterpret_cast<uint8_t *>(rowPixels.data());
        each.bits = reinterpret_cast<uint8_t *>(eachPixels.data());
        row.width = each.width = 256;
        row.height = each.height = 1;
        row.strideBytes = each.strideBytes = 256 * 4;
        SurfaceBlendRow(row, 0, 0, cov.data(), 256, 0x3C96E1);
        for (int x = 0; x < 256; ++x) SurfaceBlend(each, x, 0, 0x3C96E1, a);
        for (int x = 0; x < 256; ++x) ASSERT_EQ(rowPixels[x], eachPixels[x]) << "coverage " << a << ", grey " << x;
    }
}

}  // namespace
