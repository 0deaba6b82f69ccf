// Platform-internal: drawing helpers of the UI kit, over the platform's GDI.
#pragma once
#include <string>

#include "platform/gdi.h"
#include "platform/text.h"

void UiFill(HDC dc, const RECT &rect, COLORREF colour);
// A one-pixel frame just inside `rect`.
void UiFrame(HDC dc, const RECT &rect, COLORREF colour);
// Text in `rect` with the given DrawTextW format, colour and font, background left alone.
void UiText(HDC dc, const std::wstring &text, RECT rect, UINT format, COLORREF colour, HFONT font);
// Width and cell height of a text in a font, measured on a memory DC.
int UiTextWidth(const std::wstring &text, HFONT font);
int UiFontHeight(HFONT font);
// A tick filling most of `box`.
void UiCheckMark(HDC dc, const RECT &box, COLORREF colour);
// A round dot in the middle of `box`.
void UiRadioDot(HDC dc, const RECT &box, COLORREF colour);
enum UiArrowDirection { kUiArrowUp, kUiArrowDown, kUiArrowLeft, kUiArrowRight };
// A filled triangle centred in `box`, `size` pixels from base to tip.
void UiArrow(HDC dc, const RECT &box, UiArrowDirection direction, int size, COLORREF colour);
