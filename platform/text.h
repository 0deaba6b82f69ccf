// Text: fonts (FreeType through fontconfig, DejaVu Sans by default), measuring and drawing.
//
// A font is described by a LOGFONTW. lfHeight > 0 is the cell height in pixels (ascent + descent),
// lfHeight < 0 the character height (cell less internal leading), 0 the default GUI size. A face
// that is not installed falls back to the default face; creation never fails for a missing face.
// Glyphs are antialiased and blended over the destination (thresholded onto 1-bpp targets);
// the result is the same on every run. Text is wchar_t (UTF-32 on Linux).
//
// Drawing text uses the DC's font, text colour, and, when the background mode is OPAQUE, fills
// each text cell (the advance width by the cell height) with the background colour first.
#pragma once
#include "platform/gdi.h"

#define LF_FACESIZE 32
enum : LONG { FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_REGULAR = 400,
              FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900 };

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;          // ignored (natural width)
    LONG lfEscapement;     // ignored
    LONG lfOrientation;    // ignored
    LONG lfWeight;         // 0 or below 600: regular; 600 and above: bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    wchar_t lfFaceName[LF_FACESIZE];  // empty: the default face
};

struct TEXTMETRICW {
    LONG tmHeight;           // cell height = tmAscent + tmDescent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;  // cell height less the character (em) height
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    wchar_t tmFirstChar;
    wchar_t tmLastChar;
    wchar_t tmDefaultChar;
    wchar_t tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The default face ("DejaVu Sans") and the default GUI font's cell height for the profile's dpi
// (13 px at 96 dpi, 26 at 192).
const wchar_t *PlatformDefaultFontFace();
int PlatformDefaultFontHeight();

HFONT CreateFontIndirectW(const LOGFONTW *font);
// The face actually used by the DC's font (after any fallback). Returns the characters copied
// (without the NUL), or the length needed when `face` is null.
int GetTextFaceW(HDC dc, int size, LPWSTR face);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW *metrics);
// Single-line extent: sum of advances by the cell height. count < 0 is not allowed here.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE *size);
// As above, and also how many characters fit in maxExtent (when `fit` is non-null) and the
// running extent after each character (when `partial` is non-null, `count` entries).
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int *fit,
                           int *partial, SIZE *size);

// Text alignment of TextOutW/ExtTextOutW: the reference point is the cell's top-left by default.
enum : UINT { TA_TOP = 0, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8,
              TA_BASELINE = 24 };
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
// ETO_OPAQUE fills `rect` with the background colour (whatever the background mode);
// ETO_CLIPPED clips the text to `rect`. `dx` (optional) gives each character's advance.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT *rect, LPCWSTR text, UINT count,
                 const int *dx);
// count < 0 is not allowed; use wcslen.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);

enum : UINT {
    DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040, DT_NOCLIP = 0x0100, DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};
// Draws text in `rect`. count -1: NUL-terminated. Lines break at '\n' (and "\r\n") unless
// DT_SINGLELINE; DT_WORDBREAK also breaks between words at the rectangle's width. DT_VCENTER and
// DT_BOTTOM place the whole block of lines. '&' marks the next character as a mnemonic
// (underlined; "&&" is one '&') unless DT_NOPREFIX. DT_END_ELLIPSIS shortens a line that does not
// fit to end in "...". Text is clipped to `rect` unless DT_NOCLIP. DT_CALCRECT draws nothing and
// sets rect->right and rect->bottom to the extent of the text (the width kept for DT_WORDBREAK).
// Returns the height of the text; with DT_VCENTER or DT_BOTTOM, the offset from rect->top to the
// bottom of the text. 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT *rect, UINT format);
