// Platform-internal: what the control classes share.
#pragma once
#include <string>

#include "platform/ui/controls.h"
#include "platform/window.h"

// WM_COMMAND with the control's id and `code` to its parent.
void UiNotifyParent(HWND control, WORD code);
// The window text, whole.
std::wstring UiWindowText(HWND hwnd);
// The length check of WM_SETTEXT: false for a text longer than PLATFORM_UI_TEXT_MAX.
bool UiTextAcceptable(LPARAM text);
// WM_SETTEXT of a control that paints its window text: FALSE for a text that is too long, else
// the text is stored, the control repainted and the result TRUE.
LRESULT UiSetControlText(HWND hwnd, WPARAM wParam, LPARAM lParam);
// WM_SETFONT: the font is stored, and the control repainted when lParam asks for it. Returns 0.
LRESULT UiSetControlFont(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The control's style bits.
inline DWORD UiStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
