// The program's bitmaps and sounds: every file the program loads is there, with the size the
// program's layout relies on.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> ReadFile(const std::string &relative) {
    std::ifstream in(std::string(SATROVA_SOURCE_DIR) + "/resources/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le(const std::vector<uint8_t> &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

struct Bmp {
    bool ok = false;
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> bytes;
    // The colour of pixel (x, y), counted from the top, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const {
        const size_t offset = Le(bytes, 10, 4);
        const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
        const size_t row = offset + static_cast<size_t>(height - 1 - y) * stride;
        if (bits == 24) {
            const size_t at = row + static_cast<size_t>(x) * 3;
            return (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
        }
        const uint8_t pair = bytes[row + static_cast<size_t>(x) / 2];
        const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
        const size_t entry = 14 + Le(bytes, 14, 4) + static_cast<size_t>(index) * 4;
        return (bytes[entry + 2] << 16) | (bytes[entry + 1] << 8) | bytes[entry];
    }
};

Bmp ReadBmp(const std::string &relative) {
    Bmp bmp;
    bmp.bytes = ReadFile(relative);
    const std::vector<uint8_t> &b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 14, 4) < 40) return bmp;
    bmp.width = static_cast<int32_t>(Le(b, 18, 4));
    bmp.height = static_cast<int32_t>(Le(b, 22, 4));
    bmp.bits = static_cast<int>(Le(b, 28, 2));
    const size_t stride = ((static_cast<size_t>(bmp.width) * bmp.bits + 31) / 32) * 4;
    bmp.ok = Le(b, 30, 4) == 0 && bmp.width > 0 && bmp.height > 0 &&
             Le(b, 10, 4) + stride * static_cast<size_t>(bmp.height) <= b.size();
    return bmp;
}

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kStripKey = 0xD6E9FA;  // RGB(214, 233, 250)

struct BitmapCase {
    int id;
    int width, height;
    int bits;
    uint32_t corner;  // the colour of the top-right pixel: the key colour where there is one, else 0
};

TEST(ResourceFiles, EveryBitmapHasItsSize) {
    const BitmapCase cases[] = {
        {121, 153, 17, 24, kMagenta},   {181, 288, 32, 24, kMagenta},   // status icons, 9 cells
        {116, 32, 22, 24, 0},           {122, 44, 30, 24, 0},           // world thumbnail
        {119, 91, 52, 24, 0},           {123, 118, 67, 24, 0},          // world picture
        {124, 23, 23, 24, kMagenta},    {125, 32, 32, 24, kMagenta},    // zoom icon
        {190, 16, 101, 24, kMagenta},   {189, 30, 200, 24, kMagenta},   // map buttons
        {178, 240, 66, 24, kStripKey},  {188, 480, 129, 24, kStripKey}, // horizontal strip
        {175, 28, 168, 24, kStripKey},  {187, 52, 332, 24, kStripKey},  // view button column
        {176, 21, 169, 24, kStripKey},  {173, 42, 337, 24, kStripKey},  // alarm column
        {118, 22, 19, 24, kMagenta},    {180, 32, 32, 24, kMagenta},    // map icon
        {106, 32, 32, 24, kMagenta},                                    // program icon
        {120, 496, 16, 4, 0x245AFD},                                    // POI icons on blue
    };
    for (const BitmapCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "bitmap " << c.id);
        const Bmp bmp = ReadBmp("bitmaps/" + std::to_string(c.id) + ".bmp");
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
        EXPECT_EQ(bmp.bits, c.bits);
        if (c.corner != 0) {
            EXPECT_EQ(bmp.Pixel(c.width - 1, 0), c.corner);
        }
    }
    const Bmp small = ReadBmp("bitmaps/106_16.bmp");
    ASSERT_TRUE(small.ok);
    EXPECT_EQ(small.width, 16);
    EXPECT_EQ(small.height, 16);
}

// The highlight of a strip copies one cell opaque: the cells must sit where the layout takes
// them, each showing its key colour around its content.
TEST(ResourceFiles, StripCellsShowTheKeyWhereTheLayoutExpectsIt) {
    const Bmp strip = ReadBmp("bitmaps/178.bmp");
    ASSERT_TRUE(strip.ok);
    // The gap between the alarm row (23 high) and the buttons (from row 27) is key colour.
    for (int x = 0; x < 240; ++x) EXPECT_EQ(strip.Pixel(x, 25), kStripKey) << x;
    // The speed button (index 4, from x = 1 + 4 * 40) is an empty square: its middle is key.
    EXPECT_EQ(strip.Pixel(1 + 4 * 40 + 19, 27 + 19), kStripKey);
    const Bmp column = ReadBmp("bitmaps/175.bmp");
    ASSERT_TRUE(column.ok);
    EXPECT_EQ(column.Pixel(14, 4 * 28 + 14), kStripKey);
    // The POI strip's cell 0 is a plain white square on blue.
    const Bmp poi = ReadBmp("bitmaps/120.bmp");
    ASSERT_TRUE(poi.ok);
    EXPECT_EQ(poi.Pixel(8, 8), 0xFFFFFFu);
    EXPECT_EQ(poi.Pixel(0, 8), 0x245AFDu);
}

TEST(ResourceFiles, SoundsArePcmWaves) {
    for (const char *name : {"sounds/114.wav", "alarm.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> b = ReadFile(name);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(b, 34, 2), 16u);
        const uint32_t rate = Le(b, 24, 4);
        const uint32_t data = Le(b, 40, 4);
        EXPECT_EQ(b.size(), 44u + data);
        // Long enough to hear: at least 50 ms.
        EXPECT_GE(data / 2, rate / 20);
    }
}

}  // namespace
