// Menus as data: items, sub-menus, checks and greys. Every handle is looked up in a registry, so a
// destroyed menu fails the call instead of touching freed memory.
#include <algorithm>
#include <cwctype>
#include <mutex>
#include <unordered_set>

#include "platform/kernel.h"
#include "platform/ui/menu_model.h"

// Keeps menus as lists of items in heap objects, with the live ones recorded in one set guarded by
// one mutex. A public call takes the mutex, turns its handle into a menu through Find and, where
// it needs one item, reaches it by position or command. Sub-menu links run both ways: an item's
// sub points down and parent points up, and insert, modify and remove keep the two in step. The
// mutex is not recursive, so the internal helpers expect it to be held and do not take it
// themselves.
struct PlatformMenu {
    std::vector<UiMenuItem> items;
    PlatformMenu *parent = nullptr;  // the menu holding this one as a sub-menu
};

namespace {

std::mutex &MenuMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<PlatformMenu *> &Menus() {
    static std::unordered_set<PlatformMenu *> all;
    return all;
}
typedef std::lock_guard<std::mutex> MenuLock;

// Looks the address up without dereferencing it, so a pointer to a deleted menu is just absent
// from the set. The caller must hold the menu lock for the answer to stay true.
PlatformMenu *Find(HMENU menu) {
    if (!menu) return nullptr;
    return Menus().count(menu) ? menu : nullptr;
}

// Frees the children before the menu itself, because the item list that names them dies with it.
// The parent's item is not touched here; callers unlink, erase or overwrite it.
void DestroyLocked(PlatformMenu *menu) {
    for (UiMenuItem &item : menu->items) {
        // sub is null for commands and separators, and for a sub-menu item whose menu was
        // destroyed in place.
        if (item.sub && Find(item.sub)) DestroyLocked(item.sub);
    }
    Menus().erase(menu);
    delete menu;
}

// The menu and position an item reference names; by command the search goes depth first.
bool Locate(PlatformMenu *menu, UINT position, UINT flags, PlatformMenu **holder, size_t *index) {
    // A position counts within this one menu and does not descend into sub-menus; it must be below
    // the item count.
    if (flags & MF_BYPOSITION) {
        if (position >= menu->items.size()) return false;
        *holder = menu;
        *index = position;
        return true;
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        UiMenuItem &item = menu->items[i];
        // Sub-menu items and separators keep id 0, so without this test a search for command 0
        // would stop at one of them.
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == position) {
            *holder = menu;
            *index = i;
            return true;
        }
        // A sub-menu is searched before the items after it: if item 0 is a sub-menu holding
        // command 7 and item 1 is also command 7, the nested one is found.
        if (item.sub && Find(item.sub) && Locate(item.sub, position, flags, holder, index)) return true;
    }
    return false;
}

// The item a handle and item reference name, or null; callers hold the menu lock.
UiMenuItem *FindItem(HMENU handle, UINT item, UINT flags) {
    PlatformMenu *menu = Find(handle);
    PlatformMenu *holder = nullptr;
    size_t index = 0;
    if (!menu || !Locate(menu, item, flags, &holder, &index)) return nullptr;
    // Points into the holder's vector, so it is good only until the lock is released or the items
    // change.
    return &holder->items[index];
}

// Climbs the parent links from menu up to the root, whose parent is null. MakeItem uses it to
// refuse a link that would close a loop, which would make the recursive search and destroy run
// without end.
bool IsAncestorOrSelf(PlatformMenu *candidate, PlatformMenu *menu) {
    for (PlatformMenu *m = menu; m; m = m->parent) {
        if (m == candidate) return true;
    }
    return false;
}

// Fills an item from the flags, command/sub-menu and text of an insert or modify call.
bool MakeItem(PlatformMenu *into, UINT flags, UINT_PTR item, LPCWSTR text, UiMenuItem *out,
              PlatformMenu *replacing) {
    UiMenuItem made;
    // Keeps only kind and state bits. MF_BYPOSITION says how the call addresses an item, so it
    // must not end up in the stored flags.
    made.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_RADIOCHECK | MF_POPUP |
                          MF_SEPARATOR);
    if (flags & MF_SEPARATOR) {
        // A separator drops any grey or check flag passed with it, and its id, text and sub keep
        // their empty defaults.
        made.flags = MF_SEPARATOR;
        *out = made;
        return true;
    }
    if (text) {
        // The scan stops at index PLATFORM_MENU_TEXT_MAX, so an overlong text is not read to its
        // end. With 1024 characters length stops at 1024 and passes; with 1025 it reaches 1025 and
        // fails.
        size_t length = 0;
        while (length <= PLATFORM_MENU_TEXT_MAX && text[length]) ++length;
        if (length > PLATFORM_MENU_TEXT_MAX) return false;
        made.text.assign(text, length);
    }
    if (flags & MF_POPUP) {
        PlatformMenu *sub = Find(reinterpret_cast<HMENU>(item));
        if (!sub) return false;
        // A menu hangs in one place only, and never inside itself.
        if (sub != replacing && (sub->parent || IsAncestorOrSelf(sub, into))) return false;
        made.sub = sub;
    } else {
        made.id = static_cast<UINT>(item);
    }
    *out = made;
    return true;
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

}  // namespace

HMENU CreatePopupMenu() {
    MenuLock lock(MenuMutex());
    // A new menu has no parent. Its creator must destroy it unless it is inserted into another
    // menu, which then destroys it along with itself.
    PlatformMenu *menu = new PlatformMenu;
    Menus().insert(menu);
    return menu;
}

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL DestroyMenu(HMENU handle) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu) return Fail(ERROR_INVALID_HANDLE);
    if (menu->parent && Find(menu->parent)) {
        // Destroying a sub-menu in place leaves its item without a menu.
        for (UiMenuItem &item : menu->parent->items) {
            // The item keeps MF_POPUP, so command searches still skip it and GetMenuItemID still
            // returns 0xFFFFFFFF for it.
            if (item.sub == menu) item.sub = nullptr;
        }
    }
    DestroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU handle) {
    MenuLock lock(MenuMutex());
    return Find(handle) != nullptr;
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu) return Fail(ERROR_INVALID_HANDLE);
    PlatformMenu *holder = menu;
    // Appending is the default: it holds for a position at or past the end, and for 0xFFFFFFFF
    // when addressing by command.
    size_t index = menu->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < menu->items.size()) index = position;
    } else if (position != 0xFFFFFFFFu) {
        // The command may sit in a sub-menu; holder then becomes that sub-menu and the new item
        // goes there, not into the menu named by the handle.
        if (!Locate(menu, position, flags, &holder, &index)) return Fail(ERROR_INVALID_PARAMETER);
    }
    UiMenuItem made;
    if (!MakeItem(holder, flags, item, text, &made, nullptr)) return Fail(ERROR_INVALID_PARAMETER);
    // Linked only after MakeItem has accepted everything, so a refused call leaves the sub-menu
    // unattached.
    if (made.sub) made.sub->parent = holder;
    holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index), made);
    return TRUE;
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR item, LPCWSTR text) {
    // As a position, 0xFFFFFFFF lies past the end of the list, which InsertMenuW treats as an
    // append.
    return InsertMenuW(handle, 0xFFFFFFFFu, (flags | MF_BYPOSITION), item, text);
}

BOOL ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu) return Fail(ERROR_INVALID_HANDLE);
    PlatformMenu *holder = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &holder, &index)) return Fail(ERROR_INVALID_PARAMETER);
    UiMenuItem &old = holder->items[index];
    UiMenuItem made;
    if (!MakeItem(holder, flags, item, text, &made, old.sub)) return Fail(ERROR_INVALID_PARAMETER);
    // The old sub-menu goes unless the new item carries the same one. The new sub-menu cannot be
    // inside the old one, since MakeItem refuses a different menu that already has a parent.
    if (old.sub && old.sub != made.sub && Find(old.sub)) DestroyLocked(old.sub);
    if (made.sub) made.sub->parent = holder;
    holder->items[index] = made;
    return TRUE;
}

static BOOL RemoveItem(HMENU handle, UINT position, UINT flags, bool destroySub) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu) return Fail(ERROR_INVALID_HANDLE);
    PlatformMenu *holder = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &holder, &index)) return Fail(ERROR_INVALID_PARAMETER);
    // Read before the erase, which destroys the item holding the handle.
    HMENU sub = holder->items[index].sub;
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (sub && Find(sub)) {
        // Clearing the parent lets a sub-menu freed by RemoveMenu be inserted again; MakeItem
        // would refuse it otherwise.
        sub->parent = nullptr;
        if (destroySub) DestroyLocked(sub);
    }
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU handle, UINT item, UINT flags) {
    MenuLock lock(MenuMutex());
    UiMenuItem *found = FindItem(handle, item, flags);
    if (!found) return 0xFFFFFFFFu;
    UiMenuItem &it = *found;
    DWORD previous = it.flags & MF_CHECKED;
    // Setting the check leaves an existing radio mark in place, while clearing removes both bits
    // so that a later plain check is not drawn as a radio dot.
    if (flags & MF_CHECKED) it.flags |= MF_CHECKED;
    else it.flags &= ~static_cast<UINT>(MF_CHECKED | MF_RADIOCHECK);
    return previous;
}

UINT EnableMenuItem(HMENU handle, UINT item, UINT flags) {
    MenuLock lock(MenuMutex());
    UiMenuItem *found = FindItem(handle, item, flags);
    if (!found) return 0xFFFFFFFFu;
    UiMenuItem &it = *found;
    UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared first, so MF_ENABLED, which is 0, enables the item simply by adding
    // nothing back.
    it.flags &= ~static_cast<UINT>(MF_GRAYED | MF_DISABLED);
    it.flags |= flags & (MF_GRAYED | MF_DISABLED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu) return Fail(ERROR_INVALID_HANDLE);
    PlatformMenu *holder = nullptr;
    size_t checked = 0;
    if (!Locate(menu, check, flags, &holder, &checked)) return Fail(ERROR_INVALID_PARAMETER);
    // Works on the menu that holds the check item, which by command may be a sub-menu. With first
    // 10, last 12 and check 11, items 10 and 12 lose their marks, 11 gains a radio mark and 20 is
    // left alone.
    for (size_t i = 0; i < holder->items.size(); ++i) {
        UiMenuItem &it = holder->items[i];
        if (it.flags & (MF_POPUP | MF_SEPARATOR)) continue;
        UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : it.id;
        if (i == checked) it.flags |= MF_CHECKED | MF_RADIOCHECK;
        else if (key >= first && key <= last) it.flags &= ~static_cast<UINT>(MF_CHECKED | MF_RADIOCHECK);
    }
    return TRUE;
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
    MenuLock lock(MenuMutex());
    UiMenuItem *found = FindItem(handle, item, flags);
    return found ? found->flags : 0xFFFFFFFFu;
}

int GetMenuItemCount(HMENU handle) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

HMENU GetSubMenu(HMENU handle, int position) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
    // Find turns a missing or stale sub-menu into null.
    return Find(menu->items[static_cast<size_t>(position)].sub);
}

UINT GetMenuItemID(HMENU handle, int position) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return 0xFFFFFFFFu;
    const UiMenuItem &it = menu->items[static_cast<size_t>(position)];
    if (it.flags & MF_POPUP) return 0xFFFFFFFFu;
    // A separator has the stored id 0, so 0 comes back for it and not the failure value.
    return it.id;
}

int GetMenuStringW(HMENU handle, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    MenuLock lock(MenuMutex());
    // Emptied before the lookup, so the caller gets a terminated string even when no item matches.
    if (buffer && maxCount > 0) buffer[0] = 0;
    UiMenuItem *found = FindItem(handle, item, flags);
    if (!found) return 0;
    const std::wstring &text = found->text;
    // Without a usable buffer the result is the full length, which lets a caller size one first.
    if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
    // One place is kept for the terminator: with maxCount 5, "Satellite" is copied as "Sate" and 4
    // is returned.
    size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// --- internal access ---------------------------------------------------------------------------

std::vector<UiMenuItem> UiMenuSnapshot(HMENU handle) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    return menu ? menu->items : std::vector<UiMenuItem>();
}

// Takes no lock itself, because IsMenu does and the mutex cannot be taken twice by one thread.
bool UiMenuIsValid(HMENU handle) { return IsMenu(handle) != FALSE; }

bool UiMenuItemAt(HMENU handle, int position, UiMenuItem *item) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return false;
    *item = menu->items[static_cast<size_t>(position)];
    return true;
}

bool UiMenuFindCommand(HMENU handle, UINT id, HMENU *holder, int *position) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    PlatformMenu *found = nullptr;
    size_t index = 0;
    // On failure the outputs are left as they were.
    if (!menu || !Locate(menu, id, MF_BYCOMMAND, &found, &index)) return false;
    *holder = found;
    *position = static_cast<int>(index);
    return true;
}

int UiMenuPositionOfSub(HMENU handle, HMENU sub) {
    MenuLock lock(MenuMutex());
    PlatformMenu *menu = Find(handle);
    if (!menu || !sub) return -1;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].sub == sub) return static_cast<int>(i);
    }
    return -1;
}

std::wstring UiMenuLabel(const std::wstring &text) {
    // The first tab splits the text: "Graph\t[2]" gives the label "Graph" and the shortcut "[2]".
    // Without a tab the whole text is the label and the shortcut is empty.
    size_t tab = text.find(L'\t');
    return tab == std::wstring::npos ? text : text.substr(0, tab);
}

std::wstring UiMenuShortcut(const std::wstring &text) {
    size_t tab = text.find(L'\t');
    return tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

bool UiMenuTextMatches(const std::wstring &text, const std::wstring &wanted) {
    return UiMenuLabel(text) == wanted || text == wanted;
}
