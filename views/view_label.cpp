/*
 * Wraps the Win32 calls for loading, measuring and drawing text; select the font first, because
 * measuring and drawing use the DC's current one.
 */
#include "views/view_label.h"

#include <cwchar>

ViewLabel LoadViewLabel(UINT id) {
    ViewLabel label{};
    LoadStringW(GetModuleHandleW(nullptr), id, label.text, 32);
    return label;
}

SIZE TextExtent(HDC dc, const wchar_t *text) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    return size;
}

void DrawTextInBox(HDC dc, const wchar_t *text, RECT box, UINT format) {
    DrawTextW(dc, text, -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
}
