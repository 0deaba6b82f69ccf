// Drawing: device contexts, bitmaps, pens, brushes, blits and shapes, handheld style.
//
// Coordinates are logical pixels; a DC maps them to its target (a bitmap or the screen) by its
// origin and viewport origin, and clips every call to its target and clip rectangle before it
// touches a pixel. Pixel rules follow the handheld: a line leaves out its last point, rectangles
// and ellipses leave out their right and bottom edge, a wide pen is centred on its path, a null
// brush leaves the inside alone and a null pen draws no outline.
//
// Bitmaps hold 32-bit 0x00RRGGBB pixels (or 1 bit per pixel). A DIB section's bits are the
// caller's to poke: with a positive biHeight the DIB is bottom-up, so pixel (x, y) lives in row
// height - 1 - y of the bits; a negative biHeight gives a top-down DIB.
//
// Objects: a bitmap is selected into at most one DC at a time; pens, brushes and fonts into any
// number. DeleteObject on an object still selected is deferred until it is deselected (or its
// DC deleted), so a DC never points at freed memory. Stock objects are never deleted.
// All handles are checked: a stale or foreign handle makes the call fail, never crash.
#pragma once
#include "platform/types.h"

// --- Object types, stock objects -------------------------------------------------------------
enum : DWORD { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_MEMDC = 10 };

enum : int {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
    SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17,
};

#define CLR_INVALID 0xFFFFFFFFu

// --- Device contexts -------------------------------------------------------------------------
// A memory DC starts with a 1x1 monochrome bitmap, the black pen, the white brush, the default
// GUI font, black text on an opaque white background. `compatibleWith` may be null (the screen).
HDC CreateCompatibleDC(HDC compatibleWith);
// Deletes a memory DC; objects still selected in it are deselected (deferred deletes happen).
// Refuses (FALSE) a window/screen DC: those are released through ReleaseDC.
BOOL DeleteDC(HDC dc);
// Selects a bitmap, pen, brush or font; returns the previous object of that kind, or null when
// the object cannot be selected (stale handle, bitmap already selected elsewhere, a bitmap into a
// screen DC, an object whose deletion is pending).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a pen, brush, font or bitmap. Deferred while selected (see above). Stock objects
// return TRUE and stay; null or a stale handle returns FALSE.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, or 0 for a stale handle.
DWORD GetObjectType(HGDIOBJ object);
// The object of a kind (OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP) selected in `dc`.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

// GetDeviceCaps indices.
enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24,
             LOGPIXELSX = 88, LOGPIXELSY = 90 };
// Screen size and dpi come from the device profile; BITSPIXEL is the target's depth (32 or 1).
int GetDeviceCaps(HDC dc, int index);

// The viewport origin moves logical (0, 0) to the given point of the DC's own space.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT *previous);
BOOL GetViewportOrgEx(HDC dc, POINT *origin);
// Narrows the DC's clip rectangle (logical coordinates). Returns NULLREGION when nothing is left,
// SIMPLEREGION otherwise, ERROR (0) for a bad DC.
enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2 };
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The clip rectangle in logical coordinates.
int GetClipBox(HDC dc, RECT *box);
// SaveDC keeps selected objects, colours, modes, origin and clip; RestoreDC(dc, -1) returns to
// the last saved state (or to the state with that number). Returns 0 on failure.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// --- Bitmaps ---------------------------------------------------------------------------------
struct BITMAP {
    LONG bmType;        // 0
    LONG bmWidth;
    LONG bmHeight;      // always positive
    LONG bmWidthBytes;  // bytes per row (rows padded to 4 bytes for DIBs)
    WORD bmPlanes;      // 1
    WORD bmBitsPixel;   // 32 or 1
    void *bmBits;       // DIB sections: their bits; other bitmaps: null
};

struct BITMAPINFOHEADER {
    DWORD biSize;        // sizeof(BITMAPINFOHEADER)
    LONG biWidth;
    LONG biHeight;       // > 0 bottom-up, < 0 top-down
    WORD biPlanes;       // 1
    WORD biBitCount;     // 32 or 1
    DWORD biCompression; // BI_RGB
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD { BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved; };
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];  // 1 bpp: two entries follow the header (declare a larger struct)
};
struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};
enum : DWORD { BI_RGB = 0 };
enum : UINT { DIB_RGB_COLORS = 0 };

// A 32-bpp bitmap (top-down inside), cleared to black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A device bitmap of 1 or 32 bits per pixel, from `bits` (rows of 16-bit-aligned width for
// 1 bpp, 0x00RRGGBB DWORDs for 32 bpp) or cleared when `bits` is null. A 1-bpp device bitmap has
// no colour table: blitted onto colour it takes the destination DC's text colour for 0 bits and
// its background colour for 1 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
// A DIB section: *bits receives the writable pixel memory (zeroed), rows padded to 4 bytes.
// 32 bpp pixels are 0x00RRGGBB; 1 bpp takes its two colours from the table that follows the
// header (biSize bytes from the start of `info`). BI_RGB only; `section` must be null.
// Fails (null, *bits null) on a bad header or a size beyond the platform's pixel limit.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits,
                         HANDLE section, DWORD offset);
// BITMAP (size >= sizeof(BITMAP)), DIBSECTION (size >= sizeof(DIBSECTION), DIB sections only),
// LOGPEN, LOGBRUSH, LOGFONTW (text.h). Returns bytes written, 0 on failure; a null buffer
// returns the size needed.
int GetObjectW(HGDIOBJ object, int size, void *buffer);

// CLR_INVALID outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);

// --- Blits -----------------------------------------------------------------------------------
// Ternary raster operations (pattern = the DC's brush, source, destination). Every one of the
// 256 codes works; these are the named ones.
enum : DWORD {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
};
// Source pixels outside the source bitmap are left out (the destination keeps them).
// Colour to a 1-bpp device bitmap: pixels equal to the source DC's background colour become 1,
// others 0. Onto a 1-bpp DIB section: the nearer of its two colours.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Nearest-neighbour scaling (each destination pixel takes the source pixel under its centre).
// Negative sizes are refused.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4,
             STRETCH_DELETESCANS = COLORONCOLOR };
int SetStretchBltMode(HDC dc, int mode);  // accepted and remembered; scaling is always nearest
int GetStretchBltMode(HDC dc);
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS (any ROP without a source).
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Stretch-copies the source rectangle, leaving out source pixels of `transparent` colour.
// The source is a DC or a bitmap (selected in a DC or not).
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                      int widthSrc, int heightSrc, COLORREF transparent);
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int xSrc,
                      int ySrc, int widthSrc, int heightSrc, COLORREF transparent);

// --- Pens and brushes ------------------------------------------------------------------------
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_NULL = 5 };
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL };
struct LOGPEN { UINT lopnStyle; POINT lopnWidth; COLORREF lopnColor; };  // width in lopnWidth.x
struct LOGBRUSH { UINT lbStyle; COLORREF lbColor; uintptr_t lbHatch; };  // lbHatch unused
// Width 0 or 1 is the one-pixel pen; a wider pen is centred on its path.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN *pen);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH *brush);

// --- Lines and shapes ------------------------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, POINT *previous);
BOOL LineTo(HDC dc, int x, int y);            // leaves out (x, y); moves the current point there
BOOL Polyline(HDC dc, const POINT *points, int count);
enum : int { ALTERNATE = 1, WINDING = 2 };
int SetPolyFillMode(HDC dc, int mode);
BOOL Polygon(HDC dc, const POINT *points, int count);  // fills with the brush, then outlines
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
int FillRect(HDC dc, const RECT *rect, HBRUSH brush);   // left/top in, right/bottom out
int FrameRect(HDC dc, const RECT *rect, HBRUSH brush);  // one-pixel frame in the brush
BOOL InvertRect(HDC dc, const RECT *rect);
// Draws the dotted focus rectangle (XOR, so a second call removes it).
BOOL DrawFocusRect(HDC dc, const RECT *rect);

// --- Colours and modes -----------------------------------------------------------------------
COLORREF SetTextColor(HDC dc, COLORREF colour);  // returns the previous one
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

enum : int {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22,
    COLOR_STATIC = 25, COLOR_STATICTEXT = 26,
};
DWORD GetSysColor(int index);       // unknown index: black
HBRUSH GetSysColorBrush(int index); // a stock-like brush of that colour (never delete needed)

// --- Rectangles ------------------------------------------------------------------------------
BOOL SetRect(RECT *rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT *rect);
BOOL CopyRect(RECT *dest, const RECT *src);
BOOL InflateRect(RECT *rect, int dx, int dy);
BOOL OffsetRect(RECT *rect, int dx, int dy);
BOOL IsRectEmpty(const RECT *rect);
BOOL EqualRect(const RECT *a, const RECT *b);
BOOL PtInRect(const RECT *rect, POINT point);
BOOL IntersectRect(RECT *dest, const RECT *a, const RECT *b);  // FALSE (and empty) if disjoint
BOOL UnionRect(RECT *dest, const RECT *a, const RECT *b);
