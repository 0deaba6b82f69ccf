// Every blit primitive's fast routine draws exactly what its plain reference draws, for every
// raster operation, over edge-case and random rectangles: the same bytes everywhere, and nothing
// changed outside the clipped destination (row padding and the spare bits of 1-bpp rows included).
#include "platform/gdi.h"
#include "platform/internal/gdi_blit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A surface in its own memory, each row padded by a few bytes the blits must never touch.
struct TestSurface {
    std::vector<uint8_t> memory;
    Surface s;
};

// Random pixels from a few colours (so a key colour turns up often), some with a stray top byte.
TestSurface MakeSurface(int width, int height, int bpp, bool bottomUp, bool monoDevice, std::mt19937 &rng) {
    static const uint32_t kColours[] = {0xFF00FF, 0x000000, 0xFFFFFF, 0x12A4C8, 0x00FF00, 0x808080};
    TestSurface t;
    t.s.width = width;
    t.s.height = height;
    t.s.bpp = bpp;
    t.s.bottomUp = bottomUp;
    t.s.monoDevice = monoDevice;
    if (bpp == 1 && !monoDevice) {
        t.s.palette[0] = 0x2040C0;
        t.s.palette[1] = 0xF0E010;
    }
    t.s.strideBytes = (bpp == 32 ? width * 4 : (width + 7) / 8) + 4;
    t.memory.resize(static_cast<size_t>(t.s.strideBytes) * height);
    for (auto &b : t.memory) b = static_cast<uint8_t>(rng());
    t.s.bits = t.memory.data();
    if (bpp == 32)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t v = kColours[rng() % 6];
                if (rng() % 4 == 0) v |= 0xFF000000u;
                *SurfacePixel32(t.s, x, y) = v;
            }
    return t;
}

TestSurface CopyOf(const TestSurface &from) {
    TestSurface t = from;
    t.s.bits = t.memory.data();
    return t;
}

struct Op {
    const char *name;
    DWORD rop;
    bool transparent;
};
// The program's operations (SRCCOPY, SRCAND, SRCPAINT, BLACKNESS, WHITENESS, the transparent
// copy), the other named ones, and two that take the general bitwise way.
const Op kOps[] = {
    {"SRCCOPY", SRCCOPY, false},       {"transparent", SRCCOPY, true},     {"SRCAND", SRCAND, false},
    {"SRCPAINT", SRCPAINT, false},     {"BLACKNESS", BLACKNESS, false},    {"WHITENESS", WHITENESS, false},
    {"PATCOPY", PATCOPY, false},       {"SRCINVERT", SRCINVERT, false},    {"SRCERASE", SRCERASE, false},
    {"NOTSRCCOPY", NOTSRCCOPY, false}, {"NOTSRCERASE", NOTSRCERASE, false}, {"MERGECOPY", MERGECOPY, false},
    {"MERGEPAINT", MERGEPAINT, false}, {"PATPAINT", PATPAINT, false},      {"PATINVERT", PATINVERT, false},
    {"DSTINVERT", DSTINVERT, false},   {"DPSxx 0x96", 0x00960000, false},  {"PDna 0x0A", 0x000A0000, false},
};

struct Rect {
    int x, y, width, height;
    int xSrc, ySrc, widthSrc, heightSrc;
};

std::string Describe(const Op &op, const Rect &r, const char *layout) {
    std::ostringstream s;
    s << op.name << " " << layout << ": dest " << r.x << "," << r.y << " " << r.width << "x" << r.height << " from "
      << r.xSrc << "," << r.ySrc << " " << r.widthSrc << "x" << r.heightSrc;
    return s.str();
}

constexpr int kTargetWidth = 37, kTargetHeight = 13, kSourceWidth = 19, kSourceHeight = 11;

// Edge cases on a 37 x 13 target (device offset 3, -2) from a 19 x 11 source (offset -1, 2).
const Rect kEdgeCases[] = {
    {4, 4, 10, 6, 2, 1, 10, 6},                      // inside, 1:1
    {-5, -3, 12, 9, 0, 0, 12, 9},                    // over the top-left corner
    {30, 10, 20, 20, 3, 3, 20, 20},                  // over the bottom-right corner
    {-3, 0, 60, 30, -4, -3, 60, 30},                 // beyond every edge of both
    {2, 2, 9, 7, 14, 8, 9, 7},                       // source partly beyond its image
    {2, 2, 9, 7, -12, -14, 9, 7},                    // source wholly outside
    {100, 2, 5, 5, 0, 0, 5, 5},                      // destination wholly outside
    {5, 5, 1, 1, 7, 7, 1, 1},                        // one pixel
    {5, 5, 1, 1, 0, 0, 19, 11},                      // a whole source onto one pixel
    {0, 0, 34, 13, 4, 4, 1, 1},                      // one pixel onto many
    {0, 0, 34, 15, 0, 0, 19, 11},                    // enlarged
    {1, -1, 7, 5, -2, -3, 23, 15},                   // shrunk, source beyond its image
    {2, 1, 29, 11, 3, 2, 7, 5},                      // enlarged by a fraction
    {0, 0, 37, 13, 0, 0, 19, 11},                    // odd factors both ways
    {3, 3, 0, 5, 0, 0, 4, 4},                        // empty
    {3, 3, 5, 0, 0, 0, 4, 4},                        // empty
    {3, 3, 5, 5, 0, 0, 0, 4},                        // empty source
    {3, 3, 5, 5, 0, 0, -4, 4},                       // mirrored: refused
    {3, 3, -5, 5, 0, 0, 4, 4},                       // mirrored: refused
    {3, 3, 5, 5, 0, 0, 4, -4},                       // mirrored: refused
    {INT_MIN + 10, 2, 40, 4, 0, 0, 40, 4},           // far off: no wrap onto the surface
    {INT_MAX - 10, 2, 40, 4, 0, 0, 40, 4},
    {-(1 << 30), -(1 << 30), INT_MAX, INT_MAX, 0, 0, 19, 11},  // a huge stretch over all of it
    {2, 2, 9, 7, INT_MAX - 4, 0, 9, 7},              // source far off
};

Rect RandomRect(std::mt19937 &rng) {
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    Rect r{in(-12, 40), in(-8, 16), in(0, 45), in(0, 20), in(-8, 22), in(-6, 14), 0, 0};
    if (rng() % 2 == 0) {  // 1:1
        r.widthSrc = r.width;
        r.heightSrc = r.height;
    } else {
        r.widthSrc = in(1, 30);
        r.heightSrc = in(1, 20);
    }
    return r;
}

struct Layout {
    const char *name;
    int targetBpp;
    bool targetMonoDevice;
    bool bottomUp;  // both surfaces
    RECT clip;      // device pixels
};
// Only 32-bit surfaces have fast copies; fills have a fast way on 1 bpp too.
const Layout kLayouts[] = {
    {"32-bit", 32, false, false, {0, 0, kTargetWidth, kTargetHeight}},
    {"32-bit bottom-up, clipped", 32, false, true, {5, 2, 30, 11}},
    {"1-bpp device", 1, true, false, {0, 0, kTargetWidth, kTargetHeight}},
    {"1-bpp coloured, clipped", 1, false, true, {1, 3, 36, 12}},
};

// Runs the fast routine and the plain reference on copies of one target.
void CompareOne(const Op &op, const Rect &r, const Layout &layout, std::mt19937 &rng, int compared[kBlitKinds]) {
    const std::string what = Describe(op, r, layout.name);
    TestSurface target = MakeSurface(kTargetWidth, kTargetHeight, layout.targetBpp, layout.bottomUp,
                                     layout.targetMonoDevice, rng);
    const TestSurface source = MakeSurface(kSourceWidth, kSourceHeight, 32, layout.bottomUp, false, rng);
    BlitTarget t;
    t.surface = &target.s;
    t.offset = POINT{3, -2};
    t.clip = layout.clip;
    t.hasBrush = true;
    t.brushRgb = 0x3355AA;
    t.textRgb = 0xFF0000;
    t.bkRgb = 0x0000FF;
    const uint32_t rop = RopIndex(op.rop);
    BlitSource src;
    if (op.transparent || RopUsesSource(rop)) src = BlitSource{&source.s, POINT{-1, 2}, 0x12A4C8};
    BlitRequest q{r.x, r.y, r.width, r.height, r.xSrc, r.ySrc, r.widthSrc, r.heightSrc, rop, op.transparent, 0xFF00FF};
    BlitJob job;
    const BlitPlan plan = BlitClip(t, q, src, &job);
    const bool mirrored = r.width < 0 || r.height < 0 || r.widthSrc < 0 || r.heightSrc < 0;
    EXPECT_EQ(plan == BlitPlan::kFailed, mirrored) << what;
    if (plan != BlitPlan::kDraw) return;

    // The clipped destination lies in the destination rectangle, the clip and the surface.
    const RECT &v = job.visible;
    const int64_t left = int64_t{r.x} + t.offset.x, top = int64_t{r.y} + t.offset.y;
    EXPECT_TRUE(v.left < v.right && v.top < v.bottom) << what;
    EXPECT_TRUE(v.left >= left && v.top >= top && v.right <= left + r.width && v.bottom <= top + r.height) << what;
    EXPECT_TRUE(v.left >= layout.clip.left && v.top >= layout.clip.top && v.right <= layout.clip.right &&
                v.bottom <= layout.clip.bottom)
        << what;

    const BlitKind kind = BlitKindOf(job);
    if (!BlitFastFits(job)) return;  // drawn by the plain routine alone
    const BlitRoutines &routines = kBlitRoutines[kind];
    TestSurface fast = CopyOf(target), plain = CopyOf(target);
    BlitJob fastJob = job, plainJob = job;
    fastJob.target = &fast.s;
    plainJob.target = &plain.s;
    routines.fast(fastJob);
    routines.plain(plainJob);
    EXPECT_EQ(fast.memory, plain.memory) << routines.name << ": " << what;

    // Outside the clipped destination every byte is as it was.
    TestSurface expected = CopyOf(target);
    for (int y = v.top; y < v.bottom; ++y)
        for (int x = v.left; x < v.right; ++x) {
            if (layout.targetBpp == 32) *SurfacePixel32(expected.s, x, y) = *SurfacePixel32(plain.s, x, y);
            else SurfaceSetBit(expected.s, x, y, SurfaceBit(plain.s, x, y));
        }
    EXPECT_EQ(plain.memory, expected.memory) << routines.name << " wrote outside: " << what;
    ++compared[kind];
}

TEST(GdiBlitRoutines, EveryFastRoutineDrawsAsItsPlainReference) {
    std::mt19937 rng(20240611);
    int compared[kBlitKinds] = {};
    for (const Layout &layout : kLayouts)
        for (const Op &op : kOps) {
            for (const Rect &r : kEdgeCases) CompareOne(op, r, layout, rng, compared);
            // Copies, stretches and transparent copies have one operation each: more rectangles.
            const int randoms = RopIndex(op.rop) == 0xCC ? 600 : 100;
            for (int i = 0; i < randoms; ++i) CompareOne(op, RandomRect(rng), layout, rng, compared);
        }
    for (int kind = 0; kind < kBlitKinds; ++kind)
        EXPECT_GT(compared[kind], 100) << kBlitRoutines[kind].name << " was hardly compared: " << compared[kind];
}

// The kind each call takes, and that refused and empty requests draw nothing at all.
TEST(GdiBlitRoutines, EachRequestGoesToItsPrimitive) {
    Surface target;
    std::vector<uint32_t> pixels(16 * 16, 0x123456);
    target.bits = reinterpret_cast<uint8_t *>(pixels.data());
    target.width = target.height = 16;
    target.strideBytes = 64;
    BlitTarget t;
    t.surface = &target;
    t.clip = RECT{0, 0, 16, 16};
    t.hasBrush = true;
    const BlitSource src{&target, POINT{0, 0}, 0xFFFFFF};
    struct Case {
        const char *name;
        BlitRequest q;
        bool withSource, withBrush;
        BlitPlan plan;
        BlitKind kind;
    };
    const Case cases[] = {
        {"PatBlt PATCOPY", {0, 0, 4, 4, 0, 0, 4, 4, 0xF0}, false, true, BlitPlan::kDraw, kBlitFill},
        {"PatBlt WHITENESS", {0, 0, 4, 4, 0, 0, 4, 4, 0xFF}, false, true, BlitPlan::kDraw, kBlitFill},
        {"PatBlt PATCOPY, null brush", {0, 0, 4, 4, 0, 0, 4, 4, 0xF0}, false, false, BlitPlan::kNothing, kBlitFill},
        {"BLACKNESS, null brush", {0, 0, 4, 4, 0, 0, 4, 4, 0x00}, false, false, BlitPlan::kDraw, kBlitFill},
        {"PatBlt DSTINVERT", {0, 0, 4, 4, 0, 0, 4, 4, 0x55}, false, true, BlitPlan::kDraw, kBlitRop},
        {"BitBlt SRCCOPY", {0, 0, 4, 4, 2, 2, 4, 4, 0xCC}, true, true, BlitPlan::kDraw, kBlitCopy},
        {"StretchBlt SRCCOPY", {0, 0, 4, 4, 2, 2, 8, 4, 0xCC}, true, true, BlitPlan::kDraw, kBlitStretch},
        {"StretchBlt SRCAND", {0, 0, 4, 4, 2, 2, 8, 4, 0x88}, true, true, BlitPlan::kDraw, kBlitRop},
        {"TransparentImage 1:1", {0, 0, 4, 4, 2, 2, 4, 4, 0xCC, true, 0}, true, true, BlitPlan::kDraw, kBlitTransparent},
        {"TransparentImage scaled", {0, 0, 4, 4, 2, 2, 2, 2, 0xCC, true, 0}, true, true, BlitPlan::kDraw,
         kBlitTransparent},
        {"MERGECOPY, null brush", {0, 0, 4, 4, 2, 2, 4, 4, 0xC0}, true, false, BlitPlan::kNothing, kBlitRop},
        {"mirrored", {0, 0, 4, 4, 2, 2, -4, 4, 0xCC}, true, true, BlitPlan::kFailed, kBlitCopy},
        {"source outside", {0, 0, 4, 4, 16, 0, 4, 4, 0xCC}, true, true, BlitPlan::kNothing, kBlitCopy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.hasBrush = c.withBrush;
        BlitJob job;
        ASSERT_EQ(static_cast<int>(BlitClip(t, c.q, c.withSource ? src : BlitSource{}, &job)), static_cast<int>(c.plan));
        if (c.plan == BlitPlan::kDraw) {
            EXPECT_STREQ(kBlitRoutines[BlitKindOf(job)].name, kBlitRoutines[c.kind].name);
        }
    }
    for (uint32_t p : pixels) ASSERT_EQ(p, 0x123456u) << "clipping reads no pixels and writes none";
}

}  // namespace
