// Menus: pop-up menus of text items, separators and sub-menus; the menu resources the program
// registers at start; TrackPopupMenu.
//
// An item's text may hold a tab: the part before it is the label, the part after it the shortcut
// drawn at the right edge ("GPS Info\t[1]"). Texts are copied; at most PLATFORM_MENU_TEXT_MAX
// characters (a longer text fails the call with ERROR_INVALID_PARAMETER and changes nothing).
// Every handle is checked: a destroyed or foreign HMENU fails the call, never crashes.
//
// When a pop-up opens (from a soft key, a sub-menu item or TrackPopupMenu) its owner window gets
// WM_INITMENUPOPUP (wParam the HMENU, LOWORD(lParam) its position in its parent, HIWORD 0) first,
// so the owner can check, grey, rename, add and delete items. Choosing an enabled item closes the
// menu and posts WM_COMMAND (LOWORD(wParam) the item's command, HIWORD 0, lParam 0) to the owner,
// and a WM_NULL after it, so a loop that looks at its flags once it has the next message (the
// file browser's) sees at once what the command did. Soft keys, the Done button, button clicks
// and list activations are followed by a WM_NULL the same way.
// Inside an open menu: Up/Down move the highlight (skipping separators), Right or Enter opens a
// sub-menu, Enter chooses, Left or Escape closes one level; a tap on an item chooses it, a tap
// outside every open pop-up closes the menu.
#pragma once
#include "platform/types.h"

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#endif

#define PLATFORM_MENU_TEXT_MAX 1024

// Item flags (AppendMenuW, InsertMenuW, ModifyMenuW, and the results of GetMenuState).
enum : UINT {
    MF_STRING = 0x0000, MF_ENABLED = 0x0000, MF_UNCHECKED = 0x0000, MF_BYCOMMAND = 0x0000,
    MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008, MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800, MF_BYPOSITION = 0x0400, MF_RADIOCHECK = 0x0200,
    MFT_RADIOCHECK = MF_RADIOCHECK,
};

HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and every sub-menu in it. FALSE for a stale handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `item` is the command (MF_BYCOMMAND) or the HMENU of a sub-menu (MF_POPUP, cast to UINT_PTR);
// the menu then owns the sub-menu. MF_SEPARATOR ignores `text`.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// Inserts before the item at `position` (MF_BYPOSITION; a position at or past the end appends)
// or before the item with command `position` (MF_BYCOMMAND, searched in sub-menus too).
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
// Replaces the item's kind, command, text and flags.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
// Removes an item; DeleteMenu also destroys its sub-menu, RemoveMenu leaves it to the caller.
// By command the search goes into sub-menus. FALSE when no item matches.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// Return the previous state (MF_CHECKED or MF_UNCHECKED / MF_ENABLED or MF_GRAYED), or
// 0xFFFFFFFF when no item matches.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Checks `check` with a radio mark and clears the check of every other item from `first` to
// `last` (commands or positions, by `flags`). FALSE when `check` is not in the menu.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// MF_GRAYED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_RADIOCHECK of the item, 0xFFFFFFFF if none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);   // -1 for a stale handle
HMENU GetSubMenu(HMENU menu, int position);
// The command of the item at `position`; 0xFFFFFFFF for a sub-menu item or no item.
UINT GetMenuItemID(HMENU menu, int position);
// Copies the whole text (label and shortcut) like GetWindowTextW; returns its length, 0 if none.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);

// A fresh copy of the registered menu resource `name` (MAKEINTRESOURCE(id)): a menu whose items
// are the resource's pop-ups. Null when no such resource is registered.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

// TrackPopupMenu flags.
enum : UINT {
    TPM_LEFTALIGN = 0x0000, TPM_TOPALIGN = 0x0000, TPM_LEFTBUTTON = 0x0000,
    TPM_CENTERALIGN = 0x0004, TPM_RIGHTALIGN = 0x0008, TPM_VCENTERALIGN = 0x0010,
    TPM_BOTTOMALIGN = 0x0020, TPM_NONOTIFY = 0x0080, TPM_RETURNCMD = 0x0100,
};
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
// Opens `menu` at the screen point (x, y) for `owner` and returns when it closes. With
// TPM_RETURNCMD the result is the chosen command (0 when cancelled) and nothing is posted;
// otherwise the choice is posted as WM_COMMAND and the result is TRUE once the menu was shown.
// The pop-up is moved to stay on the screen. FALSE / 0 for a bad menu or owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT *unused);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS *params);

// --- Menu resources ------------------------------------------------------------------------------
// A menu resource is one table: the pop-ups of a soft-key menu bar (or of LoadMenuW) and their
// items in order, nesting given by depth. Depth 0 rows open a top-level pop-up (their text names
// it, e.g. "View"); each deeper row belongs to the nearest row above with depth one less. A row
// that has deeper rows under it is a sub-menu item; any other row is a command item (or a
// separator when `text` is null).
//
//   static const PlatformMenuItemResource kMainItems[] = {
//       {0, L"View", 0, 0},
//       {1, L"GPS Info\t[1]", 40059, 0},
//       {1, L"Satellite", 0, 0},
//       {2, L"Graph\t[2]", 40013, 0},
//       {1, nullptr, 0, 0},                      // separator
//       {0, L"Menu", 0, 0},
//       {1, L"Exit", 40003, MF_GRAYED},
//   };
//
// The soft keys of a menu bar made from the resource come from `softKeys`: left key first. A key
// with popupIndex >= 0 is a drop-down button over the depth-0 pop-up of that index; popupIndex -1
// makes a plain button that posts WM_COMMAND with its command. `label` null takes the text of the
// string table entry `labelStringId`.
struct PlatformMenuItemResource {
    int depth;
    const wchar_t *text;   // null: separator
    UINT command;          // 0 for pop-up rows
    UINT flags;            // MF_GRAYED, MF_CHECKED, MF_RADIOCHECK
};
struct PlatformSoftKeyResource {
    UINT command;
    const wchar_t *label;
    UINT labelStringId;
    int popupIndex;
    BYTE state;            // TBSTATE_ENABLED (menubar.h), or 0 to start greyed
};
struct PlatformMenuResource {
    const PlatformMenuItemResource *items;
    int itemCount;
    const PlatformSoftKeyResource *softKeys;
    int softKeyCount;      // 0 to 2
};
// Registers (or replaces) menu resource `id`. The tables are copied. FALSE for a malformed table
// (a depth that jumps by more than one, a first row not at depth 0, more than two soft keys, a
// popupIndex without a pop-up, a text longer than PLATFORM_MENU_TEXT_MAX).
BOOL PlatformRegisterMenuResource(int id, const PlatformMenuResource *res);
