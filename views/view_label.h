// The small text helpers every view's paint shares: a label from the string table, a text's
// extent in the selected font, and one line drawn in a box.
#pragma once
#include "platform/win.h"

struct ViewLabel {
    wchar_t text[32];
};

// String `id` of the program's table, cut to 31 characters ("" when there is none).
ViewLabel LoadViewLabel(UINT id);
// The extent of `text` in the DC's font.
SIZE TextExtent(HDC dc, const wchar_t *text);
// `text` on one line in `box` with `format`, no prefix processing.
void DrawTextInBox(HDC dc, const wchar_t *text, RECT box, UINT format);
