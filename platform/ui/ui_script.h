// Platform-internal: the UI as the script runner and tests see and drive it. Every action acts as
// the user would (the messages the program gets are the ones a tap or key gives) and reports bad
// input as an error text instead of doing something else. Actions post what they cause, so the
// program reacts once the caller lets the thread run (the runner settles after each command).
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// --- what shows --------------------------------------------------------------------------------
struct UiMenuItemView {
    std::wstring text;
    UINT command = 0;
    bool separator = false;
    bool popup = false;
    bool checked = false;
    bool radio = false;
    bool grayed = false;
    std::vector<UiMenuItemView> items;  // a sub-menu's items
};
struct UiSoftKeyView {
    std::wstring text;
    UINT command = 0;
    bool enabled = false;    // a press would act
    bool dropdown = false;
    std::vector<UiMenuItemView> items;
};
struct UiOpenMenuView {
    std::vector<UiMenuItemView> items;  // without sub-menu contents (those are open levels too)
    int selected = -1;
};
struct UiMenuView {
    bool hasBar = false;
    std::vector<UiSoftKeyView> keys;
    std::vector<UiOpenMenuView> open;   // the open pop-ups, outermost first
};
UiMenuView PlatformUiMenuView();

struct UiControlView {
    int id = 0;
    std::wstring className;
    std::wstring kind;        // BUTTON: "push", "checkbox" or "group"
    std::wstring text;
    bool enabled = false;
    bool visible = false;
    bool focused = false;
    bool hasCheck = false;
    bool checked = false;
    bool hasItems = false;    // drop-down lists and list views
    std::vector<std::vector<std::wstring>> items;  // entries (one cell) or rows (every cell)
    int selection = -1;
    int top = -1;             // list views: the first row shown
};
struct UiDialogView {
    bool open = false;
    std::wstring caption;
    bool modal = false;
    bool doneButton = false;
    std::vector<UiControlView> controls;
};
UiDialogView PlatformUiDialogView();

// --- what the user does ------------------------------------------------------------------------
// which: 1 left, 2 right.
bool PlatformUiPressSoftKey(int which, std::string &error);
// "Menu>Track>Enable Logger": a soft key's label, then item texts (each matching up to its tab).
// Sends WM_INITMENUPOPUP for every pop-up on the way, then posts the item's WM_COMMAND.
bool PlatformUiChooseMenu(const std::wstring &path, std::string &error);
bool PlatformUiDialogCheck(int id, bool checked, std::string &error);
bool PlatformUiDialogSelect(int id, int index, std::string &error);
// Focuses the edit (selecting its text) and types `text`: each character replaces the selection
// or goes in at the caret, '\b' deletes before it.
bool PlatformUiDialogType(int id, const std::wstring &text, std::string &error);
// IDOK: the Done button (else a control or soft key with that id); IDCANCEL: the Back key
// (else a control with that id); otherwise a button, a list view (activates its focused row) or
// a soft key of the dialog's bar with that command.
bool PlatformUiDialogPress(int id, std::string &error);
