/*
 * Makes fonts in the face read from a device context, and pairs each creation with a release that
 * restores the earlier font.
 */
#include "shell/view_font.h"

#include <cwchar>

#include "shell/text_copy.h"

wchar_t viewFontFace[260] = L"";

void ReadViewFontFace(HDC dc) {
    viewFontFace[0] = L'\0';
    GetTextFaceW(dc, 260, viewFontFace);
    viewFontFace[259] = L'\0';
}

LOGFONTW ViewFontDescription(int height, int weight) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = 0;
    font.lfWeight = weight;
    // Cuts the face to LF_FACESIZE - 1 characters, as the field is shorter than viewFontFace.
    CopyText(font.lfFaceName, LF_FACESIZE, viewFontFace);
    return font;
}

HFONT CreateViewFont(HDC dc, int height, int weight, HFONT *previous) {
    LOGFONTW description = ViewFontDescription(height, weight);
    HFONT font = CreateFontIndirectW(&description);
    HFONT old = static_cast<HFONT>(SelectObject(dc, font));
    if (previous) *previous = old;
    return font;
}

void ReleaseViewFont(HDC dc, HFONT font, HFONT previous) {
    // The old font goes back first, since a GDI font must not be deleted while selected.
    if (previous) SelectObject(dc, previous);
    DeleteObject(font);
}
