// SHLoadImageFile and LoadBitmapW: the four formats give a 32-bit bitmap of the right size and
// colours; broken, hostile or foreign files give no bitmap.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_encoders.h"
#include "platform/gdi.h"
#include "platform/internal/gdi_surface.h"
#include "platform/image.h"
#include "platform/win.h"
#include "tests/support/profile_sandbox.h"

namespace {

// All twelve are 0x00RRGGBB with a zero top byte, the form Pixel() is compared in, so they can be
// matched directly. Grey, orange, navy and olive hold the half-level channel 0x80, which 5-bit
// fields cannot carry exactly.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kBlack = 0x000000, kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF,
                   kGrey = 0x808080, kOrange = 0xFF8000, kNavy = 0x000080, kOlive = 0x808000;

// 4 x 3, every pixel different, so a flipped or shifted row shows.
TestImage SmallImage() {
    // Rows from the top: red to white, black to magenta, grey to olive. A picture read upside down
    // would show grey at 0,0. The twelve colours also serve as the palette for the indexed BMP
    // cases.
    return {4, 3, {kRed, kGreen, kBlue, kWhite, kBlack, kYellow, kCyan, kMagenta, kGrey, kOrange, kNavy, kOlive}};
}

// 32 x 16 in four flat quadrants (JPEG keeps flat areas close to their colour).
TestImage Quadrants() {
    // The borders at x = 16 and y = 8 fall on the edges of JPEG's 8 x 8 blocks, so no brightness
    // block mixes two colours.
    TestImage image{32, 16, std::vector<uint32_t>(32 * 16)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.argb[y * 32 + x] = y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
    return image;
}

// Base of the loading tests. A test encodes a picture, passes the bytes to Load and compares the
// bitmap with the source pixels. Bitmaps stay alive until TearDown, so a test may hold several at
// once but must not delete one that Load returned.
class ImageLoad : public testing::Test {
protected:
    // Writes the file into My Documents and loads it by its device path.
    HBITMAP Load(const std::string &name, const std::string &bytes) {
        sandbox_.Write("docs/" + name, bytes);
        // Widening byte by byte is right for ASCII names, which the tests keep to.
        std::wstring path = L"\\My Documents\\" + std::wstring(name.begin(), name.end());
        HBITMAP bitmap = SHLoadImageFile(path.c_str());
        // A failed load gives null and leaves nothing to free. Nothing runs after the call in that
        // case that would disturb GetLastError for the test.
        if (bitmap) loaded_.push_back(bitmap);
        return bitmap;
    }
    void TearDown() override {
        for (HBITMAP b : loaded_) DeleteObject(b);
    }
    // A failed ASSERT here leaves this helper but not the test that called it, so the caller's
    // later checks still run.
    static void ExpectSize(HBITMAP bitmap, int width, int height) {
        BITMAP bm{};
        ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(bm.bmWidth, width);
        EXPECT_EQ(bm.bmHeight, height);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        DIBSECTION dib{};
        // GetObjectW fills a whole DIBSECTION just for a bitmap that is a DIB section. For a plain
        // bitmap the returned size would be smaller and this check would fail.
        ASSERT_EQ(GetObjectW(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
        EXPECT_GT(dib.dsBmih.biHeight, 0);  // a bottom-up DIB section
    }
    static uint32_t Pixel(HBITMAP bitmap, int x, int y) {
        // The start value has a non-zero top byte, so it equals no 24-bit colour. A call that
        // leaves it unset therefore also fails the caller's comparison.
        uint32_t rgb = 0xDEADBEEF;
        EXPECT_TRUE(PlatformBitmapPixel(bitmap, x, y, &rgb));
        return rgb;
    }
    // Row 0 is the top of the picture on both sides, even though the bitmap itself is stored
    // bottom-up. The mask drops the source alpha, which the loaded bitmap is not compared on.
    static void ExpectPixels(HBITMAP bitmap, const TestImage &image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                EXPECT_EQ(Pixel(bitmap, x, y), image.argb[y * image.width + x] & 0xFFFFFF) << x << "," << y;
    }
    // Channels are compared one by one, since a small change in red is a huge one in the whole
    // number. With tolerance 12, 0xFE0A00 passes for 0xFF0000: the differences are 1, 10 and 0.
    static void ExpectNear(uint32_t got, uint32_t want, int tolerance) {
        for (int shift : {16, 8, 0}) {
            int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
            EXPECT_LE(std::abs(g - w), tolerance) << std::hex << got << " vs " << want;
        }
    }

    // Every test gets its own sandbox, so files written by one are not there for the next.
    ProfileSandbox sandbox_;
    std::vector<HBITMAP> loaded_;
};

TEST_F(ImageLoad, Png) {
    HBITMAP b = Load("map.png", EncodePng(SmallImage(), false));
    ASSERT_NE(b, nullptr) << GetLastError();
    ExpectSize(b, 4, 3);
    ExpectPixels(b, SmallImage());
}

TEST_F(ImageLoad, PngAlphaIsCompositedOverWhite) {
    // The first pixel is red with alpha 0: its hidden colour must not leak into the result.
    TestImage image{3, 1, {0x00FF0000u, 0x80FF0000u, 0xFF0000FFu}};
    HBITMAP b = Load("alpha.png", EncodePng(image, true));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Pixel(b, 0, 0), kWhite);     // fully transparent
    // Alpha 0x80 is 128 of 255, so white keeps 127 of 255. Green and blue become 127 = 0x7F, while
    // red is 255 in both layers and stays 0xFF.
    EXPECT_EQ(Pixel(b, 1, 0), 0xFF7F7Fu);  // half red over white
    EXPECT_EQ(Pixel(b, 2, 0), kBlue);      // opaque
}

TEST_F(ImageLoad, PngOfEitherDepthPlainOrInterlacedGivesEveryRowInItsPlace) {
    // Two colours in a pattern unlike from any row to any other, in a size where every Adam7
    // pass is partly filled; full-scale channels read the same at any gamma.
    TestImage image{13, 11, std::vector<uint32_t>(13 * 11)};
    // For example, along the top row x = 0, 1 and 2 give blue and x = 3 gives red.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.argb[y * image.width + x] = (x <= y) != ((x + y) % 3 == 0) ? kRed : kBlue;
    const struct {
        int bitDepth;
        bool interlaced;
    } cases[] = {{8, false}, {8, true}, {16, false}, {16, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitDepth << " bits, interlaced " << c.interlaced);
        // The samples start empty and are filled below, three to a pixel in the order red, green,
        // blue. Gamma and transparency keep their defaults.
        PngRows png{image.width, image.height, 3, c.bitDepth, {}, c.interlaced};
        for (uint32_t rgb : image.argb)
            for (int shift : {16, 8, 0}) png.samples.push_back(static_cast<uint16_t>(((rgb >> shift) & 0xFF) * (c.bitDepth == 16 ? 257 : 1)));
        // The same file name is written again in each round; the bitmaps of earlier rounds stay
        // loaded until TearDown.
        HBITMAP b = Load("rows.png", EncodePngRows(png));
        ASSERT_NE(b, nullptr);
        ExpectSize(b, image.width, image.height);
        ExpectPixels(b, image);
    }
}

TEST_F(ImageLoad, InterlacedSixteenBitPngGivesThePixelsOfThePlainFile) {
    // Samples spread over the whole 16-bit range, in every colour type, with and without a gamma
    // of the file's own and a transparent colour.
    const struct {
        // The transparent colour is combined with 1 and 3 channels alone, because PNG forbids tRNS
        // in the types that have an alpha channel. Gamma is in hundred-thousandths: 45455 is
        // 0.45455 and 100000 is 1.0.
        int channels;
        int gamma;
        bool transparentFirst;
    } cases[] = {{1, 0, false}, {2, 0, false}, {3, 0, false}, {4, 0, false}, {3, 45455, false},
                 {4, -1, false}, {2, 100000, false}, {3, 0, true}, {1, 45455, true}};
    // A fixed seed gives the same samples on every run, and it carries on from case to case, so
    // the cases differ in content too.
    uint32_t seed = 12345;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, gamma " << c.gamma << ", tRNS " << c.transparentFirst);
        // 17 x 9 is one more than a multiple of 8 both ways, so the Adam7 tiles at the right and
        // bottom edges are incomplete.
        PngRows png{17, 9, c.channels, 16, {}, false, c.gamma, c.transparentFirst};
        for (int i = 0; i < png.width * png.height * c.channels; ++i) {
            // A linear congruential step that wraps at 32 bits. The sample is taken from bits 8 to
            // 23, as the lowest bits of such a generator repeat after very few steps.
            seed = seed * 1103515245u + 12345u;
            png.samples.push_back(static_cast<uint16_t>(seed >> 8));
        }
        HBITMAP plain = Load("plain.png", EncodePngRows(png));
        // The samples stay as they are and just the row order in the file changes. The plain
        // file's pixels are the reference, so no gamma or alpha result has to be worked out here.
        png.interlaced = true;
        HBITMAP interlaced = Load("adam7.png", EncodePngRows(png));
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(interlaced, nullptr);
        // Mismatches are counted, giving one failure for a case in place of up to 153.
        int differ = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) differ += Pixel(plain, x, y) != Pixel(interlaced, x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(ImageLoad, Jpeg) {
    for (bool progressive : {false, true}) {
        HBITMAP b = Load(progressive ? "p.jpg" : "b.jpg", EncodeJpeg(Quadrants(), 95, progressive));
        ASSERT_NE(b, nullptr) << GetLastError();
        ExpectSize(b, 32, 16);
        // The four points lie at least three pixels inside their quadrants, away from the borders
        // where JPEG blends colours. A flipped picture would swap red with blue and green with
        // white.
        ExpectNear(Pixel(b, 4, 4), kRed, 12);
        ExpectNear(Pixel(b, 27, 4), kGreen, 12);
        ExpectNear(Pixel(b, 4, 12), kBlue, 12);
        ExpectNear(Pixel(b, 27, 12), kWhite, 12);
    }
}

TEST_F(ImageLoad, GifFirstFrameWithTransparencyOverWhite) {
    for (bool interlaced : {false, true}) {
        // Nine rows are enough to put a row in all four GIF interlace passes: 0 and 8, then 4,
        // then 2 and 6, then the odd ones. The small picture repeats three times down the image.
        TestImage image = {4, 9, std::vector<uint32_t>(36)};
        for (int i = 0; i < 36; ++i) image.argb[i] = SmallImage().argb[i % 12];
        HBITMAP b = Load(interlaced ? "i.gif" : "n.gif", EncodeGif(image, kMagenta, interlaced));
        ASSERT_NE(b, nullptr) << GetLastError();
        ExpectSize(b, 4, 9);
        for (int i = 0; i < 36; ++i) {
            // Magenta was named transparent when encoding, so pixels 7, 19 and 31 must come out
            // white; the others keep their exact colour, as GIF palettes are lossless.
            const uint32_t want = image.argb[i] == kMagenta ? kWhite : image.argb[i];
            EXPECT_EQ(Pixel(b, i % 4, i / 4), want) << i;
        }
    }
}

TEST_F(ImageLoad, TheFormatIsToldByTheBytesNotTheName) {
    HBITMAP b = Load("really-a-png.bmp", EncodePng(SmallImage(), false));
    ASSERT_NE(b, nullptr);
    ExpectPixels(b, SmallImage());
}

// The test fills in width, palette and colour count itself, and uses just the sign of the height.
struct BmpCase {
    const char *name;
    BmpFields fields;
};

class BmpLayouts : public ImageLoad, public testing::WithParamInterface<BmpCase> {};

TEST_P(BmpLayouts, DecodeToTheSamePicture) {
    const BmpCase &c = GetParam();
    TestImage image = SmallImage();
    // From here `image` is the picture expected back and `data` is what the encoder is given:
    // palette indexes up to 8 bits, colours above that. The two must be changed together.
    std::vector<uint32_t> data = image.argb;
    BmpFields f = c.fields;
    f.width = 4;
    f.height = f.height < 0 ? -3 : 3;
    if (f.bitCount <= 8) {
        // Index of each colour in a palette of the twelve colours (two colours for 1 bit).
        if (f.bitCount == 1) {
            // White, yellow and cyan become white and the rest black, giving the rows 0001, 0110
            // and 0000. The indexes are taken after that, from the reduced picture.
            f.palette = {kBlack, kWhite};
            for (uint32_t &p : image.argb) p = (p == kWhite || p == kYellow || p == kCyan) ? kWhite : kBlack;
            for (size_t i = 0; i < data.size(); ++i) data[i] = image.argb[i] == kWhite ? 1 : 0;
        } else {
            // Pixel i has colour i of the palette, so its index is i; 0 to 11 fit in 4 bits. With
            // a 40-byte header the twelve entries are fewer than 16 or 256, so the count is stored
            // as 12. A 12-byte header gets black entries up to the full size.
            f.palette = SmallImage().argb;
            for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint32_t>(i);
        }
        // A core header has no colour count: its palette is always full.
        if (f.headerSize == 12) f.palette.resize(size_t{1} << f.bitCount, 0);
        else if (f.palette.size() < (size_t{1} << f.bitCount)) f.coloursUsed = static_cast<uint32_t>(f.palette.size());
    }
    // A half-level channel would not survive: 0x80 cut to 5 bits is 16, which scales back to about
    // 132, not 128.
    if (f.bitCount == 16) {
        // Saturated channels survive 5- and 6-bit fields exactly.
        image.argb = {kRed, kGreen, kBlue, kWhite, kBlack, kYellow, kCyan, kMagenta, kRed, kGreen, kBlue, kWhite};
        data = image.argb;
    }
    HBITMAP b = Load(std::string(c.name) + ".bmp", EncodeBmp(f, data));
    ASSERT_NE(b, nullptr) << c.name << " error " << GetLastError();
    ExpectSize(b, 4, 3);
    ExpectPixels(b, image);
}

// Width stays 0 and must be set by the user of the result. A negative height asks for top-down
// rows.
BmpFields Fields(uint16_t bits, int32_t height, uint32_t compression = 0, uint32_t header = 40) {
    BmpFields f;
    f.bitCount = bits;
    f.height = height;
    f.compression = compression;
    f.headerSize = header;
    return f;
}

// Works on its own copy, so the call can wrap Fields() inline. The masks count with compression 3.
BmpFields WithMasks(BmpFields f, uint32_t r, uint32_t g, uint32_t b) {
    f.masks[0] = r;
    f.masks[1] = g;
    f.masks[2] = b;
    return f;
}

// The first masked 32-bit case puts the channels in an unusual order, so a reader that ignored the
// masks would show wrong colours. The second has a 124-byte header. googletest accepts letters,
// digits and underscores in the case names.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpLayouts,
    testing::Values(BmpCase{"bits24_bottom_up", Fields(24, 3)}, BmpCase{"bits24_top_down", Fields(24, -3)},
                    BmpCase{"bits32", Fields(32, 3)},
                    BmpCase{"bits32_fields", WithMasks(Fields(32, 3, 3), 0x0000FF00, 0x00FF0000, 0xFF000000)},
                    BmpCase{"bits32_fields_v5", WithMasks(Fields(32, -3, 3, 124), 0x00FF0000, 0x0000FF00, 0x000000FF)},
                    BmpCase{"bits16_555", Fields(16, 3)},
                    BmpCase{"bits16_565", WithMasks(Fields(16, 3, 3), 0xF800, 0x07E0, 0x001F)},
                    BmpCase{"bits8", Fields(8, 3)}, BmpCase{"bits8_top_down", Fields(8, -3)},
                    BmpCase{"bits4", Fields(4, 3)}, BmpCase{"bits1", Fields(1, 3)},
                    BmpCase{"core_header_bits8", Fields(8, 3, 0, 12)},
                    BmpCase{"core_header_bits24", Fields(24, 3, 0, 12)}),
    [](const testing::TestParamInfo<BmpCase> &info) { return std::string(info.param.name); });

// ---- files that must not load ------------------------------------------------------------------

uint32_t Crc32(const std::string &bytes) {
    // The CRC that PNG uses, a bit at a time without a table: start at all ones, invert at the
    // end. For "IEND" it gives 0xAE426082.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0 - (crc & 1) is all ones when the bit about to be shifted out is 1 and zero otherwise,
        // so the polynomial is applied exactly when needed.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the high byte first: 100000 = 0x000186A0 becomes 00 01 86 A0.
std::string Be32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return s;
}

// A PNG signature, a well-formed IHDR claiming the size and an empty IDAT: a reader that
// allocated the pixels before looking at the size would try width x height.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
    // The explicit length keeps the zero bytes, which would otherwise end the literal. They follow
    // 8 bits a sample and colour type 2, RGB.
    std::string ihdr = "IHDR" + Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    // The length 13 covers the two sizes and five settings but not the chunk type, while the CRC
    // covers both. With correct CRCs the file cannot be refused for a bad checksum before its size
    // is looked at.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Be32(Crc32(ihdr)) + Be32(0) + "IDAT" +
           Be32(Crc32("IDAT")) + Be32(0) + "IEND" + Be32(Crc32("IEND"));
}

std::string CorruptJpegHeader() {
    std::string jpeg = EncodeJpeg(Quadrants(), 90, false);
    // FF C0 marks a baseline frame header, hence the non-progressive encoding above. The search
    // skips the two-byte start marker, and the two bytes after FF C0 are the segment length, high
    // byte first.
    size_t sof = jpeg.find("\xFF\xC0", 2);
    if (sof == std::string::npos) return "";
    jpeg[sof + 2] = 0;  // segment length 3: shorter than any frame header
    jpeg[sof + 3] = 3;
    return jpeg;
}

// GIF sizes are 16 bits, low byte first, so 65535 is the largest it can claim. The screen and its
// single image claim the same size.
std::string GifScreenClaiming(int width, int height) {
    std::string g = "GIF89a";
    g += static_cast<char>(width & 0xFF);
    g += static_cast<char>(width >> 8);
    g += static_cast<char>(height & 0xFF);
    g += static_cast<char>(height >> 8);
    g += std::string("\x80\x00\x00", 3);               // global map of 2 colours
    g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    g += std::string("\x2C\x00\x00\x00\x00", 5);      // image at 0,0
    g += static_cast<char>(width & 0xFF);
    g += static_cast<char>(width >> 8);
    g += static_cast<char>(height & 0xFF);
    g += static_cast<char>(height >> 8);
    // The image data is one block of two bytes, far too little for a large claim, followed by the
    // block terminator and the trailer byte.
    g += std::string("\x00\x02\x02\x4C\x01\x00\x3B", 7);
    return g;
}

struct BadCase {
    const char *name;
    std::string bytes;
};

// The length is rounded down: half of 101 bytes keeps 50.
std::string Cut(const std::string &s, double fraction) {
    return s.substr(0, static_cast<size_t>(static_cast<double>(s.size()) * fraction));
}

// 10,000,000,000 pixels do not fit in 32 bits; a 32-bit product would wrap to 1,410,065,408. The
// files made from this carry no pixels at all.
BmpFields Huge() {
    BmpFields f;
    f.width = 100000;
    f.height = 100000;
    return f;
}

// Each BMP variant starts from sound fields and breaks one thing. The tests refer to entries by
// position, so the list must come out in the same order on every call.
std::vector<BadCase> BadFiles() {
    const std::string png = EncodePng(Quadrants(), false);
    PngRows deep{16, 16, 3, 16, std::vector<uint16_t>(16 * 16 * 3, 0x1234), true};
    const std::string adam7 = EncodePngRows(deep);
    const std::string jpeg = EncodeJpeg(Quadrants(), 90, false);
    const std::string gif = EncodeGif(Quadrants(), -1, false);
    BmpFields small = Fields(24, 3);
    small.width = 4;
    const std::string bmp = EncodeBmp(small, SmallImage().argb);
    BmpFields farOffset = small;
    farOffset.pixelOffsetAdjust = 1000;
    BmpFields rle = Fields(8, 3, 1);
    rle.width = 4;
    rle.palette = SmallImage().argb;
    // Two palette entries against indexes 0 to 11: from index 2 on, the pixels point outside the
    // palette.
    BmpFields badIndex = Fields(8, 3);
    badIndex.width = 4;
    badIndex.palette = {kRed, kGreen};
    badIndex.coloursUsed = 2;
    // The green mask 0x00FFFF00 contains all of red's 0x00FF0000, so the two channels share bits.
    BmpFields overlapping = WithMasks(Fields(32, 3, 3), 0x00FF0000, 0x00FFFF00, 0x000000FF);
    overlapping.width = 4;
    std::vector<uint32_t> indexes(12);
    for (size_t i = 0; i < 12; ++i) indexes[i] = static_cast<uint32_t>(i);
    // 4097 x 4096 is one column more than the 4096 x 4096 pixel limit. 16385 x 1 is far below that
    // number of pixels, so it must be refused for its width. The 20-byte BMP ends 6 bytes into the
    // header that follows the 14-byte file header.
    return {
        {"zero_bytes", ""},
        {"text", "This is a reference point file, not a picture.\r\n"},
        {"truncated_png", Cut(png, 0.6)},
        {"truncated_16_bit_interlaced_png", Cut(adam7, 0.6)},
        {"png_16_bit_interlaced_cut_in_its_pixels", adam7.substr(0, adam7.size() - 20)},
        {"png_claiming_100000_square", PngHeaderClaiming(100000, 100000)},
        {"png_one_pixel_over_the_limit", PngHeaderClaiming(4097, 4096)},
        {"png_too_wide", PngHeaderClaiming(16385, 1)},
        {"jpeg_corrupt_header", CorruptJpegHeader()},
        {"truncated_jpeg", Cut(jpeg, 0.6)},
        {"jpeg_soi_only", std::string("\xFF\xD8\xFF", 3) + std::string(20, '\0')},
        {"truncated_gif", Cut(gif, 0.5)},
        {"gif_claiming_65535_square", GifScreenClaiming(65535, 65535)},
        {"bmp_claiming_100000_square", EncodeBmp(Huge(), {})},
        {"truncated_bmp", Cut(bmp, 0.8)},
        {"bmp_pixels_past_the_end", EncodeBmp(farOffset, SmallImage().argb)},
        {"bmp_run_length", EncodeBmp(rle, indexes)},
        {"bmp_index_outside_palette", EncodeBmp(badIndex, indexes)},
        {"bmp_overlapping_masks", EncodeBmp(overlapping, SmallImage().argb)},
        {"bmp_header_only", bmp.substr(0, 20)},
    };
}

// The parameter is a position in BadFiles(), not the case itself.
class BadImages : public ImageLoad, public testing::WithParamInterface<size_t> {};

TEST_P(BadImages, GiveNoBitmap) {
    // Copied, because the list is a temporary that is gone after this statement; a reference to
    // its element would dangle.
    const BadCase c = BadFiles()[GetParam()];
    EXPECT_EQ(Load(std::string(c.name) + ".img", c.bytes), nullptr) << c.name;
    EXPECT_NE(GetLastError(), 0u) << c.name;
}

// The range excludes its end, so new entries are picked up without a change here. The list is
// built while tests are being registered, before any fixture or sandbox exists.
INSTANTIATE_TEST_SUITE_P(Files, BadImages, testing::Range<size_t>(0, BadFiles().size()),
                         [](const testing::TestParamInfo<size_t> &info) {
                             return std::string(BadFiles()[info.param].name);
                         });

// Both files also lack their pixels, so this particular error shows that the size is judged before
// the missing data is noticed. Each error is read before the next load can replace it.
TEST_F(ImageLoad, OversizedHeadersAreRefusedAsTooLarge) {
    EXPECT_EQ(Load("huge.bmp", EncodeBmp(Huge(), {})), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(Load("huge.png", PngHeaderClaiming(100000, 100000)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST_F(ImageLoad, AMissingFileGivesNoBitmap) {
    // Called directly, since Load would create the file first.
    EXPECT_EQ(SHLoadImageFile(L"\\My Documents\\nowhere.jpg"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ImageLoad, AWideMapWithinTheLimitLoads) {
    TestImage strip{4096, 2, std::vector<uint32_t>(8192, kOlive)};
    // The last pixel of the top row. Its neighbour in the array, 4096, is pixel 0,1 and must stay
    // olive, so a row that ran on by one pixel would show.
    strip.argb[4095] = kRed;
    HBITMAP b = Load("strip.png", EncodePng(strip, false));
    ASSERT_NE(b, nullptr);
    ExpectSize(b, 4096, 2);
    EXPECT_EQ(Pixel(b, 4095, 0), kRed);
    EXPECT_EQ(Pixel(b, 0, 1), kOlive);
}

TEST_F(ImageLoad, NumberedBitmapsComeFromTheProgramFolder) {
    BmpFields f = Fields(24, 3);
    f.width = 4;
    sandbox_.Write("program/bitmaps/133.bmp", EncodeBmp(f, SmallImage().argb));
    HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCE(133));
    ASSERT_NE(b, nullptr);
    // This bitmap did not come through Load, so it has to be handed to TearDown by hand.
    loaded_.push_back(b);
    ExpectSize(b, 4, 3);
    ExpectPixels(b, SmallImage());
    // "#133" is the Windows text form of resource number 133, so it must find the same file as the
    // number does.
    HBITMAP byName = LoadBitmapW(nullptr, L"#133");
    ASSERT_NE(byName, nullptr);
    loaded_.push_back(byName);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(134)), nullptr);
    // Resource bitmaps are BMP files: another format in their place is not read.
    sandbox_.Write("program/bitmaps/135.bmp", EncodePng(SmallImage(), false));
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(135)), nullptr);
}

}  // namespace
