// The view font: every text of the views and the Map view is drawn in a font made here, of a
// given cell height and weight in the face of the main window's default font.
#pragma once
#include "platform/text.h"

// Face of the main window's default font; start-up reads it once (ReadViewFontFace).
extern wchar_t viewFontFace[260];
// Reads the face of the font selected in `dc` (the main window's DC at creation).
void ReadViewFontFace(HDC dc);

// Makes a font of cell height `height` (pixels) and `weight` (0 default, 400 normal, 700 bold)
// and selects it; *previous receives the font it replaced. Returns the new font.
HFONT CreateViewFont(HDC dc, int height, int weight, HFONT *previous);
// Selects `previous` back and deletes `font`.
void ReleaseViewFont(HDC dc, HFONT font, HFONT previous);

// The font description CreateViewFont uses: all zero but height, weight and face.
LOGFONTW ViewFontDescription(int height, int weight);
