// Platform-internal: the data behind an HMENU, for the pop-up windows, the menu bar and the dumps.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/menu.h"

struct UiMenuItem {
    UINT id = 0;          // command (0 for separators and sub-menu items)
    UINT flags = 0;       // MF_GRAYED | MF_CHECKED | MF_RADIOCHECK | MF_POPUP | MF_SEPARATOR
    std::wstring text;    // label, optionally "\t" and the shortcut
    HMENU sub = nullptr;  // MF_POPUP: the sub-menu (owned)
};

// A snapshot of a menu's items (empty for a stale handle). Sub-menu handles stay valid only
// while the menu is not changed.
std::vector<UiMenuItem> UiMenuSnapshot(HMENU menu);
bool UiMenuIsValid(HMENU menu);
// The item at `position`; false for a stale handle or an index out of range.
bool UiMenuItemAt(HMENU menu, int position, UiMenuItem *item);
// Finds the first item with command `id` in `menu` or its sub-menus (depth first).
bool UiMenuFindCommand(HMENU menu, UINT id, HMENU *holder, int *position);
// Position of sub-menu `sub` inside `menu` (not recursive), -1 if none.
int UiMenuPositionOfSub(HMENU menu, HMENU sub);

// The label (text before the first tab) and the shortcut (after it).
std::wstring UiMenuLabel(const std::wstring &text);
std::wstring UiMenuShortcut(const std::wstring &text);
// Whether a script's path element names the item: equal to the label (the text up to its tab),
// or to the whole text.
bool UiMenuTextMatches(const std::wstring &text, const std::wstring &wanted);
// An item that can be highlighted (not a separator).
inline bool UiMenuSelectable(const UiMenuItem &item) { return !(item.flags & MF_SEPARATOR); }
inline bool UiMenuEnabled(const UiMenuItem &item) {
    return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// A registered menu resource, copied.
struct UiSoftKeyDef {
    UINT command = 0;
    std::wstring label;
    int popupIndex = -1;
    BYTE state = 0;
};
// Builds the menu (its items are the resource's depth-0 pop-ups) and the soft keys of resource
// `id`. False when no such resource is registered.
bool UiBuildMenuResource(int id, HMENU *menu, std::vector<UiSoftKeyDef> *keys);
