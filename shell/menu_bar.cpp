/*
 * Creates soft-key bars and, through messages to the bar, finds the pop-ups behind the keys and
 * changes their labels. A main bar that cannot be made ends the program, while a dialog just gets
 * null. The lookups start from the window, ask SHFindMenuBar for its bar and give null when there
 * is none.
 */
#include "shell/menu_bar.h"

#include "shell/fatal_exit.h"
#include "shell/program_window.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

bool MakeMenuBar(HWND parent, int menuId, HINSTANCE resources, SHMENUBARINFO *info) {
    *info = {};
    info->cbSize = PLATFORM_SHMENUBARINFO_RECORD_SIZE;
    info->hwndParent = parent;
    info->dwFlags = SHCMBF_HMENU;
    info->nToolBarId = static_cast<UINT>(menuId);
    info->hInstRes = resources;
    info->nBmpId = 0;
    info->cBmpImages = 0;
    return SHCreateMenuBar(info) != FALSE;
}

}  // namespace

HWND CreateProgramMenuBar(HWND parent, int menuId) {
    SHMENUBARINFO info;
    if (!MakeMenuBar(parent, menuId, programInstance, &info)) {
        EndProgramAfterFailure(parent, L"Create Main Menu failed!");
        return nullptr;
    }
    return info.hwndMB;
}

HWND CreateDialogMenuBar(HWND dialog, int menuId) {
    SHMENUBARINFO info;
    return MakeMenuBar(dialog, menuId, GetModuleHandleW(nullptr), &info) ? info.hwndMB : nullptr;
}

HMENU FindMenuBarPopup(HWND bar, UINT command, int index) {
    if (!bar) return nullptr;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, command));
    if (menu) return menu;
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_LPARAM | TBIF_BYINDEX;
    // TBIF_BYINDEX makes the first argument a position instead of a command; the reply is -1 on
    // failure, so 0 is a valid result.
    if (SendMessageW(bar, TB_GETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info)) >= 0)
        menu = reinterpret_cast<HMENU>(info.lParam);
    if (menu) return menu;
    TBBUTTON button = {};
    if (SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        menu = reinterpret_cast<HMENU>(button.dwData);
    return menu;
}

// The index is only the fallback, but it must match the key's position on the bar: View at 0, Menu
// at 1.
HMENU ViewPopup(HWND window) { return FindMenuBarPopup(SHFindMenuBar(window), CMD_VIEW_KEY, 0); }

HMENU MainMenuPopup(HWND window) { return FindMenuBarPopup(SHFindMenuBar(window), CMD_MENU_KEY, 1); }

// Searches depth first and returns the menu that directly holds the item, so the caller can change
// it there. A null menu has a count of -1, which skips the loop and gives null.
HMENU MenuHolding(HMENU menu, UINT command) {
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            HMENU found = MenuHolding(sub, command);
            if (found) return found;
        } else if (GetMenuItemID(menu, i) == command) {
            return menu;
        }
    }
    return nullptr;
}

void SetSoftKeyText(HWND window, UINT command, int stringId) {
    HWND bar = SHFindMenuBar(window);
    if (!bar) return;
    wchar_t text[64];
    LoadStringW(programInstance, static_cast<UINT>(stringId), text, 64);
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    // Without TBIF_BYINDEX the key is addressed by its command.
    SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}
