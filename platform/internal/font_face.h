// Platform-internal: realised fonts. A LOGFONTW becomes a FontInstance: a FreeType face found
// through fontconfig at the pixel size the description asks for, its metrics and a glyph cache.
// Instances are shared and cached, so making the same view font every paint is cheap.
#pragma once
#include "platform/text.h"

#include <memory>
#include <string>

struct FontMetrics {
    int height = 0;           // cell height = ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
};

// An antialiased glyph: coverage 0..255, `width` x `height`, its top-left at (pen x + left,
// baseline - top).
struct GlyphImage {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const uint8_t *coverage = nullptr;  // width * height bytes, row after row
};

struct FontInstance;

// Start-up: fontconfig reads its configuration and finds the default face on a thread of its
// own while the window opens. FontRealise waits for it; the backend's shutdown does too.
void FontStartWarmUp();
void FontFinishWarmUp();

// The font for a description; never null (a missing face falls back to the default face, and a
// machine without fonts gets an instance that measures but draws nothing).
std::shared_ptr<FontInstance> FontRealise(const LOGFONTW &font);

const FontMetrics &FontInstanceMetrics(const FontInstance *font);
// The family actually used ("DejaVu Sans").
const std::wstring &FontInstanceFace(const FontInstance *font);
// Advance of one character in pixels; control characters advance 0.
int FontAdvance(FontInstance *font, wchar_t ch);
// The glyph of a character (cached for the instance's life). False when it draws nothing.
bool FontGlyph(FontInstance *font, wchar_t ch, GlyphImage *glyph);
// Cell height in pixels that lfHeight asks for (0: the default GUI size).
int FontCellHeightFor(LONG lfHeight);
