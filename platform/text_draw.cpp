// Fonts in DCs, measuring and drawing text: CreateFontIndirectW, GetTextFaceW, GetTextMetricsW,
// GetTextExtentPoint32W, GetTextExtentExPointW, ExtTextOutW, TextOutW, DrawTextW.
#include "platform/internal/font_face.h"
#include "platform/internal/gdi_internal.h"
#include "platform/internal/text_layout.h"

#include <algorithm>
#include <cwchar>

// Realises the font on first use and keeps the result in the GdiFont, so measuring and drawing
// share one instance. The pointer is borrowed from `font->instance`, which a later call replaces
// when the default height has changed; fetch it anew for each operation instead of storing it.
FontInstance *GdiFontInstance(PlatformDc *dc) {
    GdiFont *font = dc->state.font;
    if (!font) font = GdiFontFrom(GetStockObject(DEFAULT_GUI_FONT));
    // A description without a height follows the profile's default size.
    if (!font->instance || (font->logfont.lfHeight == 0 &&
                            FontInstanceMetrics(font->instance.get()).height != PlatformDefaultFontHeight()))
        font->instance = FontRealise(font->logfont);
    return font->instance.get();
}

namespace {

// Draws one run of text with its cell's top-left at device (x, y), clipped to `clip`.
// `dx` (optional) gives each character's advance; otherwise it is the glyph's own, or the next
// tab stop for a DrawTextW line (`layoutLine`) laid out with DT_EXPANDTABS.
void DrawRun(PlatformDc *dc, Surface &s, const RECT &clip, int x, int y, const wchar_t *text,
             int count, const int *dx, bool opaque, int underline = -1,
             const TextLine *layoutLine = nullptr, UINT format = 0, int tabWidth = 0) {
    if (RectEmpty(clip)) return;
    FontInstance *fi = GdiFontInstance(dc);
    const FontMetrics &m = FontInstanceMetrics(fi);
    // `pen` counts from the start of the run, not from the device origin, so tab stops fall where
    // the layout measured them wherever the line is placed.
    auto step = [&](int i, int pen, int glyphAdvance) {
        if (dx) return dx[i];
        if (layoutLine && LayoutExpandsTab(text[i], format, tabWidth)) return LayoutTabAdvance(pen, tabWidth);
        return glyphAdvance;
    };

    // The whole background goes down before the first glyph. Filling cell by cell would erase the
    // parts of a glyph that reach into its neighbour's cell.
    if (opaque) {
        int width = 0;
        for (int i = 0; i < count; ++i) width += step(i, width, dx ? 0 : FontAdvance(fi, text[i]));
        RECT cell = RectIntersect(RECT{x, y, x + width, y + m.height}, clip);
        uint32_t bk = ColorRefToRgb(dc->state.bkColour);
        for (int row = cell.top; row < cell.bottom; ++row) SurfaceFillSpan(s, row, cell.left, cell.right, bk);
    }
    uint32_t ink = ColorRefToRgb(dc->state.textColour);
    int baseline = y + m.ascent;
    int pen = 0;
    for (int i = 0; i < count; ++i) {
        GlyphImage g;
        const bool drawn = FontGlyph(fi, text[i], &g);
        int a = step(i, pen, g.advance);
        if (drawn) {
            int gx = x + pen + g.left, gy = baseline - g.top;
            // The clip in the glyph's own columns and rows. With gx 8, a glyph 12 wide and a clip
            // from 10 to 15, c0 is 2 and c1 is 7, so columns 2 to 6 land on x 10 to 14.
            int c0 = std::max(0, static_cast<int>(clip.left) - gx);
            int c1 = std::min(g.width, static_cast<int>(clip.right) - gx);
            int r0 = std::max(0, static_cast<int>(clip.top) - gy);
            int r1 = std::min(g.height, static_cast<int>(clip.bottom) - gy);
            for (int r = r0; r < r1; ++r)
                SurfaceBlendRow(s, gy + r, gx + c0, g.coverage + static_cast<size_t>(r) * g.width + c0, c1 - c0, ink);
        }
        if (i == underline) {
            // The underline lies one row below the baseline, but is pulled up to the cell's last
            // row when the descent leaves no room: ascent 12 and height 13 give y + 13, which
            // becomes y + 12.
            int uy = baseline + 1;
            if (uy >= m.height + y) uy = y + m.height - 1;
            if (uy >= clip.top && uy < clip.bottom) {
                int u0 = std::max(x + pen, static_cast<int>(clip.left));
                int u1 = std::min(x + pen + a, static_cast<int>(clip.right));
                if (u0 < u1) SurfaceFillSpan(s, uy, u0, u1, ink);
            }
        }
        // Outside the `drawn` test, so a character without an image still takes up its advance.
        pen += a;
    }
}

// Adds plain advances without tab expansion, as DrawRun does when it gets neither `dx` nor a
// layout line. The two must agree, or right-aligned and centred text would be misplaced.
int RunWidth(FontInstance *fi, const wchar_t *text, int count) {
    int w = 0;
    for (int i = 0; i < count; ++i) w += FontAdvance(fi, text[i]);
    return w;
}

}  // namespace

// Only the description is copied here. No face is looked up until GdiFontInstance first needs one,
// so a missing face cannot make this call fail.
HFONT CreateFontIndirectW(const LOGFONTW *font) {
    if (!font) return nullptr;
    auto *f = new GdiFont;
    f->type = OBJ_FONT;
    f->logfont = *font;
    // The caller's name may fill the array without a NUL; its last character is then given up for
    // the terminator.
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return GdiRegister(f);
}

int GetTextFaceW(HDC handle, int size, LPWSTR face) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return 0;
    const std::wstring &name = FontInstanceFace(GdiFontInstance(dc));
    int length = static_cast<int>(name.size());
    // This length includes the NUL, unlike the one returned after copying. For "DejaVu Sans" (11
    // characters) a null `face` gives 12, a buffer of 12 gives 11, and a buffer of 5 gives 4.
    if (!face) return length + 1;
    if (size <= 0) return 0;
    int n = std::min(length, size - 1);
    std::wmemcpy(face, name.data(), static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW *tm) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !tm) return FALSE;
    const FontMetrics &m = FontInstanceMetrics(GdiFontInstance(dc));
    *tm = TEXTMETRICW{};
    // Fields not assigned below stay zero from the reset above, among them tmUnderlined,
    // tmStruckOut and tmCharSet, whatever the LOGFONTW asked for.
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x20;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = m.italic ? 1 : 0;
    tm->tmPitchAndFamily = 0x06;  // variable pitch, TrueType
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE *size) {
    // The extent limit of 0 has no effect on the size; it matters for `fit` alone, which is null
    // here.
    return GetTextExtentExPointW(handle, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, int *fit,
                           int *partial, SIZE *size) {
    PlatformDc *dc = GdiDc(handle);
    // `size` is required even when only `fit` or `partial` is wanted. Null text is accepted with
    // count 0, giving width 0 and the full cell height.
    if (!dc || count < 0 || (count > 0 && !text) || !size) return FALSE;
    FontInstance *fi = GdiFontInstance(dc);
    int w = 0, fitted = 0;
    for (int i = 0; i < count; ++i) {
        w += FontAdvance(fi, text[i]);
        if (partial) partial[i] = w;
        // The test on `fitted` keeps the result an unbroken prefix. Advances of 7, 7, 7 with a
        // limit of 15 give 2; the loop still runs on, because `partial` and the total width cover
        // the whole text.
        if (w <= maxExtent && fitted == i) fitted = i + 1;
    }
    if (fit) *fit = fitted;
    size->cx = w;
    size->cy = FontInstanceMetrics(fi).height;
    return TRUE;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT *rect, LPCWSTR text, UINT count,
                 const int *dx) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || (count > 0 && !text)) return FALSE;
    Surface *s = GdiTarget(dc);
    if (!s) return FALSE;
    POINT o = GdiOffset(dc);
    RECT clip = GdiDeviceClip(dc);
    RECT box{0, 0, 0, 0};
    // From here on everything is in device coordinates: the clip already is, while the rectangle
    // and the reference point need the DC's offset added.
    if (rect) box = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
    if ((options & ETO_OPAQUE) && rect) {
        RECT fill = RectIntersect(box, clip);
        uint32_t bk = ColorRefToRgb(dc->state.bkColour);
        for (int row = fill.top; row < fill.bottom; ++row) SurfaceFillSpan(*s, row, fill.left, fill.right, bk);
    }
    if ((options & ETO_CLIPPED) && rect) clip = RectIntersect(clip, box);
    // Comes after the ETO_OPAQUE fill, so a call without text can be used just to fill a
    // rectangle.
    if (count == 0) return TRUE;

    int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    FontInstance *fi = GdiFontInstance(dc);
    const FontMetrics &m = FontInstanceMetrics(fi);
    int width = 0;
    if (dx) for (int i = 0; i < n; ++i) width += dx[i];
    else width = RunWidth(fi, text, n);
    int px = x + o.x, py = y + o.y;
    UINT align = dc->state.textAlign;
    // The flags overlap: TA_CENTER (6) contains the TA_RIGHT bit (2), and TA_BASELINE (24)
    // contains TA_BOTTOM (8). The wider value must be compared in full first, or centred text
    // would be treated as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) px -= width / 2;
    else if (align & TA_RIGHT) px -= width;
    if ((align & TA_BASELINE) == TA_BASELINE) py -= m.ascent;
    else if (align & TA_BOTTOM) py -= m.height;
    DrawRun(dc, *s, clip, px, py, text, n, dx, dc->state.bkMode == OPAQUE);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    // Must be caught before the cast, which would turn -1 into a huge unsigned count.
    if (count < 0) return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawTextW(HDC handle, LPCWSTR text, int count, RECT *rect, UINT format) {
    PlatformDc *dc = GdiDc(handle);
    // Null text with count 0 is valid: the layout yields one empty line, so the result is one line
    // height and not 0.
    if (!dc || !rect || (!text && count != 0)) return 0;
    if (count < 0) count = static_cast<int>(std::wcslen(text));
    FontInstance *fi = GdiFontInstance(dc);
    const FontMetrics &m = FontInstanceMetrics(fi);
    // Tab stops are 8 average characters apart; the lower bound of 1 keeps the distance positive
    // for any font.
    int tabWidth = 8 * std::max(1, m.aveCharWidth);
    TextAdvance adv = [fi](wchar_t c) { return FontAdvance(fi, c); };
    int width = rect->right - rect->left;
    std::vector<TextLine> lines = LayoutText(text, count, format, width, tabWidth, adv);
    int lineHeight = m.height;
    int total = lineHeight * static_cast<int>(lines.size());

    // Returns before a drawing surface is asked for, so measuring works on a DC that has none.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine &l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int top = rect->top;
    // Text taller than the rectangle starts above it: a height of 20 and a total of 26 give an
    // offset of -3, and the clip cuts both ends unless DT_NOCLIP is set.
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - total) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - total;

    Surface *s = GdiTarget(dc);
    if (!s) return 0;
    POINT o = GdiOffset(dc);
    RECT clip = GdiDeviceClip(dc);
    if (!(format & DT_NOCLIP))
        clip = RectIntersect(clip, RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x,
                                        rect->bottom + o.y});
    bool opaque = dc->state.bkMode == OPAQUE;
    int y = top;
    for (const TextLine &l : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (width - l.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - l.width;
        // The layout line, format and tab width go along so that DrawRun expands tabs exactly as
        // LayoutText measured them. Positions stay logical until the offset is added here.
        DrawRun(dc, *s, clip, x + o.x, y + o.y, l.text.data(), static_cast<int>(l.text.size()),
                nullptr, opaque, l.underline, &l, format, tabWidth);
        y += lineHeight;
    }
    // For a rectangle from 100 to 140 and one centred line of 13, `top` is 113 and the result is
    // 26.
    if (format & (DT_VCENTER | DT_BOTTOM)) return top + total - rect->top;
    return total;
}
