// Menu resources: the tables the program registers, and menus built from them.
#include <map>
#include <mutex>

#include "platform/kernel.h"
#include "platform/strings.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menubar.h"

namespace {

// Keeps a private copy of each menu table that is registered and turns it into real menus on
// request. PlatformRegisterMenuResource checks a whole table and stores it under its id;
// UiBuildMenuResource copies it back out and creates the menus; LoadMenuW is the same build
// without soft keys. The depth rules enforced at registration are what let the builder index its
// chain of open menus without further checks. The map of tables is shared and is touched only
// under ResourceMutex.
struct StoredItem {
    int depth;
    bool separator;
    std::wstring text;
    UINT command;
    UINT flags;
};
struct StoredMenu {
    std::vector<StoredItem> items;
    std::vector<PlatformSoftKeyResource> keys;  // label pointers are not kept
    std::vector<std::wstring> labels;           // null label: empty, use the string id
    std::vector<bool> labelGiven;
};

std::mutex &ResourceMutex() {
    static std::mutex m;
    return m;
}
std::map<int, StoredMenu> &Resources() {
    static std::map<int, StoredMenu> all;
    return all;
}

// The scan stops one character past the limit, so an overlong string is not read to its end.
// Exactly PLATFORM_MENU_TEXT_MAX characters still fit, and null passes because it marks a
// separator or a label given by string id.
bool TextFits(const wchar_t *text) {
    if (!text) return true;
    size_t n = 0;
    while (n <= PLATFORM_MENU_TEXT_MAX && text[n]) ++n;
    return n <= PLATFORM_MENU_TEXT_MAX;
}

}  // namespace

BOOL PlatformRegisterMenuResource(int id, const PlatformMenuResource *res) {
    if (!res || res->itemCount < 0 || res->softKeyCount < 0 || res->softKeyCount > 2 ||
        (res->itemCount > 0 && !res->items) || (res->softKeyCount > 0 && !res->softKeys)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    StoredMenu stored;
    int popups = 0;
    // Starting at -1 forces the first row to depth 0. Depths 0, 1, 2, 1 pass; 0, 2 fails because
    // it skips a level.
    int previousDepth = -1;
    for (int i = 0; i < res->itemCount; ++i) {
        const PlatformMenuItemResource &row = res->items[i];
        if (row.depth < 0 || row.depth > previousDepth + 1 || !TextFits(row.text) ||
            (row.depth == 0 && !row.text)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (row.depth == 0) ++popups;
        previousDepth = row.depth;
        stored.items.push_back({row.depth, row.text == nullptr, row.text ? row.text : L"",
                                row.command, row.flags});
    }
    for (int k = 0; k < res->softKeyCount; ++k) {
        const PlatformSoftKeyResource &key = res->softKeys[k];
        if (key.popupIndex >= popups || key.popupIndex < -1 || !TextFits(key.label)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The copied record still carries the caller's label pointer, but the builder reads labels
        // and labelGiven, so the caller's string need not outlive this call.
        stored.keys.push_back(key);
        stored.labels.push_back(key.label ? key.label : L"");
        stored.labelGiven.push_back(key.label != nullptr);
    }
    // Taken only once the table has passed, so a refused table leaves an earlier one with the same
    // id in place; an accepted one replaces it.
    std::lock_guard<std::mutex> lock(ResourceMutex());
    Resources()[id] = std::move(stored);
    return TRUE;
}

bool UiBuildMenuResource(int id, HMENU *menu, std::vector<UiSoftKeyDef> *keys) {
    StoredMenu stored;
    {
        // The table is copied under the lock so that the menu and string calls below run without
        // it.
        std::lock_guard<std::mutex> lock(ResourceMutex());
        auto it = Resources().find(id);
        if (it == Resources().end()) return false;
        stored = it->second;
    }
    HMENU root = CreateMenu();
    // chain[d] is the menu that rows of depth d + 1 go into; chain[0] is the root.
    std::vector<HMENU> chain = {root};
    for (size_t i = 0; i < stored.items.size(); ++i) {
        const StoredItem &row = stored.items[i];
        // Drops the menus deeper than this row. After depths 0, 1, 2 a row of depth 1 cuts the
        // chain to the root and the first pop-up, and goes into that pop-up.
        chain.resize(static_cast<size_t>(row.depth) + 1);
        HMENU into = chain[static_cast<size_t>(row.depth)];
        bool hasChildren = i + 1 < stored.items.size() && stored.items[i + 1].depth == row.depth + 1;
        // A depth 0 row becomes a pop-up even when it has no children, so a soft key's popupIndex
        // equals the pop-up's position in the root.
        if (row.depth == 0 || hasChildren) {
            HMENU sub = CreatePopupMenu();
            AppendMenuW(into, MF_POPUP | (row.flags & MF_GRAYED), reinterpret_cast<UINT_PTR>(sub),
                        row.text.c_str());
            chain.push_back(sub);
        } else if (row.separator) {
            AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(into, MF_STRING | (row.flags & (MF_GRAYED | MF_CHECKED | MF_RADIOCHECK)),
                        row.command, row.text.c_str());
        }
    }
    if (keys) {
        keys->clear();
        for (size_t k = 0; k < stored.keys.size(); ++k) {
            UiSoftKeyDef def;
            def.command = stored.keys[k].command;
            def.popupIndex = stored.keys[k].popupIndex;
            def.state = stored.keys[k].state;
            if (stored.labelGiven[k]) {
                def.label = stored.labels[k];
            } else {
                wchar_t text[PLATFORM_MENU_TEXT_MAX + 1];
                LoadStringW(nullptr, stored.keys[k].labelStringId, text, PLATFORM_MENU_TEXT_MAX + 1);
                def.label = text;
            }
            keys->push_back(def);
        }
    }
    *menu = root;
    return true;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    // Tables are stored by number, so a name given as a string is refused.
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HMENU menu = nullptr;
    if (!UiBuildMenuResource(static_cast<int>(reinterpret_cast<uintptr_t>(name)), &menu, nullptr)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return menu;
}
