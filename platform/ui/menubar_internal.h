// Platform-internal: the soft-key bars, for the message filter, dialogs, dumps and the runner.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/menubar.h"

struct UiSoftKeyInfo {
    UINT command;
    std::wstring label;
    BYTE state;
    BYTE style;
    HMENU popup;   // drop-down keys: their pop-up
    int popupIndex; // its position in the bar's menu (LOWORD of its WM_INITMENUPOPUP)
    RECT rect;     // screen coordinates
    bool usable;   // a tap would act: enabled, not indeterminate or hidden, the parent enabled
};

// The bar the soft keys act on: the topmost visible bar whose parent is visible and enabled.
HWND UiActiveMenuBar();
bool UiIsMenuBar(HWND hwnd);
HWND UiMenuBarParent(HWND bar);
std::vector<UiSoftKeyInfo> UiMenuBarKeys(HWND bar);
// Presses soft key `key` (0 left, 1 right) as a tap or a key would; the pop-up opens (or the
// command is posted) from a message the bar gets, so the caller returns first. False when the
// key cannot be pressed.
bool UiPressSoftKey(HWND bar, int key, bool byKey);
// Repaints the bars of `parent` (after it was enabled or disabled).
void UiInvalidateMenuBarsOf(HWND parent);
// Shows or hides the bars of `parent` with it (a modeless dialog hidden by EndDialog).
void UiShowMenuBarsOf(HWND parent, bool shown);
