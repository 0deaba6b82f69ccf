// Soft-key menu bars from the program's menu resources, and the pop-ups behind their keys.
// The main window, the Satellite Statistics dialog and every dialog with a menu bar use these.
#pragma once
#include "platform/types.h"

// Makes the bar of menu resource `menuId` for `parent` from the handheld's 36-byte record.
// On failure shows "Create Main Menu failed!" and ends the program with exit code 1 (see
// fatal_exit.h); the result is then null.
HWND CreateProgramMenuBar(HWND parent, int menuId);
// The same for a dialog's soft keys; null when it cannot be made (the dialog goes on without).
HWND CreateDialogMenuBar(HWND dialog, int menuId);

// The pop-up behind a key of `bar`: asked by the key's command first, then by the key's index,
// then read from the button data at that index. Null if none of the three gives one.
HMENU FindMenuBarPopup(HWND bar, UINT command, int index);

// The two pop-ups of menu bar 101 on `window` (the main window or the statistics dialog).
HMENU ViewPopup(HWND window);
HMENU MainMenuPopup(HWND window);

// The (sub-)menu of `menu` that directly holds the item with `command`, or null.
HMENU MenuHolding(HMENU menu, UINT command);

// Gives the soft key `command` of `window`'s bar the text of string `stringId`.
void SetSoftKeyText(HWND window, UINT command, int stringId);
