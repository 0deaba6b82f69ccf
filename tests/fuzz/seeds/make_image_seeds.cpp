// Writes the image seed corpora with the encoders the image tests use (not built by CMake):
//   g++ -std=c++20 -I. tests/fuzz/seeds/make_image_seeds.cpp tests/platform_devices/image_encoders.cpp \
//       -lpng -ljpeg -lgif -o /tmp/make_image_seeds && /tmp/make_image_seeds tests/fuzz/corpus
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform_devices/image_encoders.h"

namespace {

// The folder must already exist, because ofstream creates a file but not its directories. A file
// of the same name is overwritten.
void Put(const std::string &folder, const std::string &name, const std::string &bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// Twelve ARGB pixels in rows of four. The first three of the last row have alpha 0x80, 0x40 and
// 0x00, so the image holds partly and fully transparent pixels as well as opaque ones.
TestImage Small() {
    return {4, 3, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0xFF00FFFF,
                   0xFFFF00FF, 0x80808080, 0x40FF8000, 0x00000080, 0xFF808000}};
}

TestImage Quadrants() {
    TestImage image{16, 8, std::vector<uint32_t>(16 * 8)};
    // Each quadrant is 8 by 4 pixels: x = 8, y = 4 gives index 4 * 16 + 8 = 72, the first white
    // pixel.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.argb[y * 16 + x] = y < 4 ? (x < 8 ? 0xFFFF0000 : 0xFF00FF00) : (x < 8 ? 0xFF0000FF : 0xFFFFFFFF);
    return image;
}

// The width is fixed at 4, so a height of 3 or -3 matches the 12 pixels passed along with it; a
// negative height marks a top-down bitmap. Depths up to 8 bits get four palette colours, so their
// indexes must stay in 0..3.
BmpFields Fields(uint16_t bits, int32_t height, uint32_t compression = 0, uint32_t header = 40) {
    BmpFields f;
    f.width = 4;
    f.height = height;
    f.bitCount = bits;
    f.compression = compression;
    f.headerSize = header;
    if (bits <= 8) f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    return f;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string top = argc > 1 ? argv[1] : "tests/fuzz/corpus";
    Put(top + "/image_png", "rgb.png", EncodePng(Small(), false));
    Put(top + "/image_png", "alpha.png", EncodePng(Small(), true));
    Put(top + "/image_png", "quadrants.png", EncodePng(Quadrants(), false));
    Put(top + "/image_jpeg", "baseline.jpg", EncodeJpeg(Quadrants(), 90, false));
    Put(top + "/image_jpeg", "progressive.jpg", EncodeJpeg(Quadrants(), 75, true));
    Put(top + "/image_gif", "plain.gif", EncodeGif(Quadrants(), -1, false));
    Put(top + "/image_gif", "interlaced.gif", EncodeGif(Small(), 0xFF00FF, true));
    const std::vector<uint32_t> indexes = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    std::vector<uint32_t> rgb;
    // Masking drops the alpha byte: 0x40FF8000 becomes 0xFF8000.
    for (uint32_t p : Small().argb) rgb.push_back(p & 0xFFFFFF);
    Put(top + "/image_bmp", "bits24.bmp", EncodeBmp(Fields(24, 3), rgb));
    Put(top + "/image_bmp", "bits32_top_down.bmp", EncodeBmp(Fields(32, -3), rgb));
    BmpFields masks = Fields(16, 3, 3);
    // The masks split the 16 bits into 5 red, 6 green and 5 blue without overlap.
    masks.masks[0] = 0xF800, masks.masks[1] = 0x07E0, masks.masks[2] = 0x001F;
    Put(top + "/image_bmp", "bits16_565.bmp", EncodeBmp(masks, rgb));
    BmpFields v5 = Fields(32, -3, 3, 124);
    v5.masks[0] = 0x00FF0000, v5.masks[1] = 0x0000FF00, v5.masks[2] = 0x000000FF;
    Put(top + "/image_bmp", "bits32_fields_v5.bmp", EncodeBmp(v5, rgb));
    Put(top + "/image_bmp", "bits8.bmp", EncodeBmp(Fields(8, 3), indexes));
    Put(top + "/image_bmp", "bits4.bmp", EncodeBmp(Fields(4, -3), indexes));
    // One bit holds only 0 or 1, so the shared indexes, which reach 3, cannot be used here.
    Put(top + "/image_bmp", "bits1.bmp", EncodeBmp(Fields(1, 3), {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1}));
    Put(top + "/image_bmp", "core_header.bmp", EncodeBmp(Fields(8, 3, 0, 12), indexes));
    return 0;
}
