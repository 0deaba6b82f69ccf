// Realised fonts: fontconfig finds the face file, FreeType renders it, glyphs are cached.
//
// Sizes follow the handheld's font description: a positive height is the cell height (the
// face's Windows ascent + descent scaled to it), a negative height the em height. Weights of 600
// and above ask for the bold face, lfItalic for the italic one; where the family has no such
// face, FreeType emboldens or slants the regular one.
#include "platform/internal/font_face.h"
#include "platform/internal/profile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <locale.h>

#include <cmath>
#include <cwctype>
#include <map>
#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>
#include "platform/internal/strings_host.h"

namespace {

const wchar_t kDefaultFace[] = L"DejaVu Sans";
const char kDefaultFaceFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FaceFile {
    std::string path;          // empty: no font could be found at all
    int index = 0;
    std::wstring family;
    bool emboldenNeeded = false;
    bool obliqueNeeded = false;
};

struct CachedGlyph {
    bool drawn = false;
    int advance = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// FreeType is used under one lock: FT_Library is not thread-safe, and the UI and other threads
// may measure text at the same time. Faces keep the library alive, so whichever of the caches
// and the fonts still selected somewhere goes last at exit, FreeType goes after it.
struct FreeTypeLibrary {
    std::recursive_mutex mutex;
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

struct FontEngine {
    std::shared_ptr<FreeTypeLibrary> ft = std::make_shared<FreeTypeLibrary>();
    bool fontconfigReady = false;
    std::map<std::tuple<std::wstring, bool, bool>, FaceFile> resolved;
    std::map<std::tuple<std::string, int, long, bool, bool>, std::shared_ptr<FontInstance>> instances;

    FontEngine() { fontconfigReady = FcInit() == FcTrue; }
    // Fontconfig keeps its configuration where the leak checker cannot see it; hand it back.
    ~FontEngine() {
        if (fontconfigReady) FcFini();
    }
};

FontEngine &Engine() {
    static FontEngine engine;
    return engine;
}

std::string ToUtf8(const std::wstring &w) { return PlatformWideToUtf8(w); }

std::wstring FromUtf8(const char *s) { return PlatformUtf8ToWide(s); }

std::wstring Lower(std::wstring s) {
    for (wchar_t &c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

// Asks fontconfig for `family`; empty result when the family is not installed (fontconfig
// would otherwise hand back whatever it likes best).
FaceFile MatchFamily(const std::wstring &family, bool bold, bool italic) {
    FaceFile out;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return out;
    std::string name = ToUtf8(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return out;
    bool familyFound = false;
    std::wstring wanted = Lower(family);
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        std::wstring f = FromUtf8(reinterpret_cast<const char *>(value));
        if (Lower(f) == wanted) {
            familyFound = true;
            out.family = f;
            break;
        }
    }
    FcChar8 *file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (familyFound && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        out.path = reinterpret_cast<const char *>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.emboldenNeeded = bold && weight < FC_WEIGHT_DEMIBOLD;
        out.obliqueNeeded = italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    if (out.path.empty()) out.family.clear();
    return out;
}

FaceFile Resolve(FontEngine &e, const std::wstring &family, bool bold, bool italic) {
    auto key = std::make_tuple(Lower(family), bold, italic);
    auto it = e.resolved.find(key);
    if (it != e.resolved.end()) return it->second;
    FaceFile f;
    if (e.fontconfigReady && !family.empty()) f = MatchFamily(family, bold, italic);
    if (f.path.empty() && e.fontconfigReady) f = MatchFamily(kDefaultFace, bold, italic);
    if (f.path.empty()) {
        // No fontconfig, or it does not know the default face: try the usual file.
        f.path = kDefaultFaceFile;
        f.family = kDefaultFace;
        f.emboldenNeeded = bold;
        f.obliqueNeeded = italic;
    }
    e.resolved[key] = f;
    return f;
}

int RoundToInt(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

struct FontInstance {
    std::shared_ptr<FreeTypeLibrary> ft;  // outlives the face
    FT_Face face = nullptr;
    FontMetrics metrics;
    std::wstring family;
    bool embolden = false;
    bool oblique = false;
    FT_Pos emboldenStrength = 0;         // 26.6
    std::unordered_map<uint32_t, CachedGlyph> glyphs;
    // ASCII glyphs once loaded, read without the lock: map nodes never move or go while the
    // instance lives, and each slot is published after its glyph is complete.
    std::atomic<const CachedGlyph *> ascii[128] = {};

    ~FontInstance() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Fills the metrics of a face set to `ppem` for a description of height `lfHeight`.
void ComputeMetrics(FontInstance &fi, LONG lfHeight, int cellHeight, double ppem) {
    FT_Face face = fi.face;
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double winAscent = face->ascender, winDescent = -face->descender;
    double avgWidth = 0;
    auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
        avgWidth = os2->xAvgCharWidth;
    }
    FontMetrics &m = fi.metrics;
    if (lfHeight >= 0) {
        m.height = cellHeight;
        m.ascent = RoundToInt(cellHeight * winAscent / (winAscent + winDescent));
        m.descent = m.height - m.ascent;
    } else {
        m.ascent = RoundToInt(winAscent * ppem / upem);
        m.descent = RoundToInt(winDescent * ppem / upem);
        m.height = m.ascent + m.descent;
    }
    m.internalLeading = m.height - RoundToInt(ppem);
    if (m.internalLeading < 0) m.internalLeading = 0;
    double lineGap = face->height - (winAscent + winDescent);
    m.externalLeading = lineGap > 0 ? RoundToInt(lineGap * ppem / upem) : 0;
    int extra = static_cast<int>((fi.emboldenStrength + 32) >> 6);
    m.aveCharWidth = avgWidth > 0 ? RoundToInt(avgWidth * ppem / upem) + extra : 0;
    m.maxCharWidth = RoundToInt(face->max_advance_width * ppem / upem) + extra;
}

// A stand-in when no font file can be opened: it measures like a font, and draws nothing.
std::shared_ptr<FontInstance> NullInstance(const std::shared_ptr<FreeTypeLibrary> &ft, int cell,
                                           bool bold, bool italic) {
    auto fi = std::make_shared<FontInstance>();
    fi->ft = ft;
    fi->family = kDefaultFace;
    FontMetrics &m = fi->metrics;
    m.height = cell;
    m.ascent = cell * 4 / 5;
    m.descent = cell - m.ascent;
    m.aveCharWidth = cell / 2;
    m.maxCharWidth = cell;
    m.weight = bold ? FW_BOLD : FW_NORMAL;
    m.italic = italic;
    return fi;
}

}  // namespace

namespace {

std::mutex gWarmUpMutex;
// Never destroyed: it is joined before exit, and a static destructor must not meet it running.
std::thread *gWarmUp = nullptr;

}  // namespace

void FontStartWarmUp() {
    std::lock_guard<std::mutex> lock(gWarmUpMutex);
    if (gWarmUp) return;
    gWarmUp = new std::thread([] {
        // The display opens meanwhile, and opening its input method switches the process
        // locale: this thread reads its own, so fontconfig's parsing never sees it change.
        locale_t own = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        locale_t before = own ? uselocale(own) : static_cast<locale_t>(0);
        {
            FontEngine &engine = Engine();
            std::lock_guard<std::recursive_mutex> ftLock(engine.ft->mutex);
            Resolve(engine, kDefaultFace, false, false);
            Resolve(engine, kDefaultFace, true, false);
        }
        if (own) {
            uselocale(before);
            freelocale(own);
        }
    });
}

void FontFinishWarmUp() {
    std::lock_guard<std::mutex> lock(gWarmUpMutex);
    if (gWarmUp && gWarmUp->joinable()) gWarmUp->join();
}

const wchar_t *PlatformDefaultFontFace() { return kDefaultFace; }

int PlatformDefaultFontHeight() {
    int dpi = PlatformProfile().dpi;
    if (dpi <= 0) dpi = 96;
    return (13 * dpi + 48) / 96;
}

int FontCellHeightFor(LONG lfHeight) {
    if (lfHeight == 0) return PlatformDefaultFontHeight();
    return lfHeight > 0 ? lfHeight : -lfHeight;
}

std::shared_ptr<FontInstance> FontRealise(const LOGFONTW &lf) {
    FontFinishWarmUp();
    FontEngine *engine = &Engine();
    std::shared_ptr<FreeTypeLibrary> ft = engine->ft;
    std::lock_guard<std::recursive_mutex> lock(ft->mutex);
    bool bold = lf.lfWeight >= 600;
    bool italic = lf.lfItalic != 0;
    std::wstring family;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) family += lf.lfFaceName[i];
    // Absurd sizes are brought into a range FreeType and the cell arithmetic handle.
    LONG height = lf.lfHeight;
    if (height > 2048) height = 2048;
    if (height < -2048) height = -2048;
    int cell = FontCellHeightFor(height);

    FaceFile file = Resolve(*engine, family, bold, italic);
    auto key = std::make_tuple(file.path, file.index, static_cast<long>(height == 0 ? cell : height),
                               bold, italic);
    auto it = engine->instances.find(key);
    if (it != engine->instances.end()) return it->second;
    // Keep the cache small: drop instances nobody holds any more.
    if (engine->instances.size() >= 64) {
        for (auto i = engine->instances.begin(); i != engine->instances.end();) {
            if (i->second.use_count() == 1) i = engine->instances.erase(i);
            else ++i;
        }
    }

    FT_Face face = nullptr;
    if (!ft->library ||
        FT_New_Face(ft->library, file.path.c_str(), file.index, &face) != 0 || !face ||
        !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        auto fi = NullInstance(ft, cell, bold, italic);
        engine->instances[key] = fi;
        return fi;
    }
    auto fi = std::make_shared<FontInstance>();
    fi->ft = ft;
    fi->face = face;
    fi->family = file.family.empty() ? FromUtf8(face->family_name ? face->family_name : "")
                                     : file.family;
    fi->embolden = file.emboldenNeeded;
    fi->oblique = file.obliqueNeeded;

    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double winAscent = face->ascender, winDescent = -face->descender;
    auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    double ppem = height < 0 ? static_cast<double>(-height)
                             : cell * upem / (winAscent + winDescent);
    if (ppem < 1) ppem = 1;
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
    if (fi->embolden) fi->emboldenStrength = static_cast<FT_Pos>(std::lround(ppem * 64 / 24));
    ComputeMetrics(*fi, height, cell, ppem);
    fi->metrics.weight = bold ? FW_BOLD : FW_NORMAL;
    fi->metrics.italic = italic;
    if (fi->metrics.aveCharWidth == 0) fi->metrics.aveCharWidth = FontAdvance(fi.get(), L'x');
    engine->instances[key] = fi;
    return fi;
}

const FontMetrics &FontInstanceMetrics(const FontInstance *font) { return font->metrics; }
const std::wstring &FontInstanceFace(const FontInstance *font) { return font->family; }

namespace {

bool IsInvisible(uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

const CachedGlyph &LoadGlyph(FontInstance *fi, uint32_t c) {
    auto it = fi->glyphs.find(c);
    if (it != fi->glyphs.end()) return it->second;
    CachedGlyph &g = fi->glyphs[c];
    if (!fi->face) {
        g.advance = IsInvisible(c) ? 0 : fi->metrics.aveCharWidth;
        return g;
    }
    if (IsInvisible(c)) return g;
    FT_Face face = fi->face;
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (fi->embolden) FT_Outline_Embolden(&slot->outline, fi->emboldenStrength);
        if (fi->oblique) FT_GlyphSlot_Oblique(slot);
    }
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (fi->embolden) g.advance += static_cast<int>((fi->emboldenStrength + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.drawn = true;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char *row = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(g.height - 1 - y) * -bm.pitch;
        for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = row[x];
    }
    return g;
}

}  // namespace

namespace {

const CachedGlyph &GlyphOf(FontInstance *font, wchar_t ch) {
    const uint32_t c = static_cast<uint32_t>(ch);
    if (c < 128) {
        if (const CachedGlyph *g = font->ascii[c].load(std::memory_order_acquire)) return *g;
    }
    std::lock_guard<std::recursive_mutex> lock(font->ft->mutex);
    const CachedGlyph &g = LoadGlyph(font, c);
    if (c < 128) font->ascii[c].store(&g, std::memory_order_release);
    return g;
}

}  // namespace

int FontAdvance(FontInstance *font, wchar_t ch) { return GlyphOf(font, ch).advance; }

bool FontGlyph(FontInstance *font, wchar_t ch, GlyphImage *glyph) {
    const CachedGlyph &g = GlyphOf(font, ch);
    glyph->advance = g.advance;
    glyph->left = g.left;
    glyph->top = g.top;
    glyph->width = g.width;
    glyph->height = g.height;
    glyph->coverage = g.drawn ? g.coverage.data() : nullptr;
    return g.drawn;
}
