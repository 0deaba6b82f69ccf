// The UI as the script runner and tests see and drive it.
#include "platform/ui/ui_script.h"

#include <vector>

#include "platform/strings.h"
#include "platform/ui/control_common.h"
#include "platform/ui/dialog_internal.h"
#include "platform/ui/listview.h"
#include "platform/ui/listview_internal.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/menubar_internal.h"
#include "platform/ui/ui_internal.h"

namespace {

// Copies the kit's menus and dialogs into plain view structs, and drives them as a user would. The
// view functions read the state at the moment of the call. The actions check their target first
// and, if they cannot go on, put the reason in `error` and return false. Menu actions start from
// the active menu bar, dialog actions from the topmost dialog. What they cause in a dialog or as a
// command is mostly posted, so true means the request was accepted, not that the program has
// reacted yet.
std::string Utf8(const std::wstring &text) {
    // The first call only measures. The length is passed explicitly, so no terminator is counted;
    // an empty text gives 0 and skips the second call.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string Quoted(const std::wstring &text) { return "\"" + Utf8(text) + "\""; }

// Builds the view of one item, going down into sub-menus when `withSub` is set. A separator
// carries nothing but its flag.
UiMenuItemView ItemView(const UiMenuItem &item, bool withSub, int depth) {
    UiMenuItemView v;
    v.separator = (item.flags & MF_SEPARATOR) != 0;
    if (v.separator) return v;
    v.text = item.text;
    v.popup = (item.flags & MF_POPUP) != 0;
    // An item that opens a sub-menu has no command of its own to report.
    v.command = v.popup ? 0 : item.id;
    v.checked = (item.flags & MF_CHECKED) != 0;
    v.radio = v.checked && (item.flags & MF_RADIOCHECK) != 0;
    v.grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // The depth limit ends the recursion even if a menu were to contain itself.
    if (v.popup && withSub && depth < 16) {
        for (const UiMenuItem &sub : UiMenuSnapshot(item.sub)) v.items.push_back(ItemView(sub, true, depth + 1));
    }
    return v;
}

std::vector<UiMenuItemView> MenuItems(HMENU menu) {
    std::vector<UiMenuItemView> out;
    for (const UiMenuItem &item : UiMenuSnapshot(menu)) out.push_back(ItemView(item, true, 0));
    return out;
}

// Lists a menu's labels for the error texts, so that a script's author sees which names would have
// matched.
std::string ItemList(HMENU menu) {
    std::string out;
    for (const UiMenuItem &item : UiMenuSnapshot(menu)) {
        if (item.flags & MF_SEPARATOR) continue;
        if (!out.empty()) out += ", ";
        out += Quoted(UiMenuLabel(item.text));
    }
    return out.empty() ? "none" : out;
}

// Cuts a path at each '>' and trims spaces around the parts: "Menu > Track" gives "Menu" and
// "Track". Empty parts are kept, and an empty path gives one empty part, so the result has at
// least one entry. There is no escape, so a text containing '>' cannot be named.
std::vector<std::wstring> SplitPath(const std::wstring &path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    auto flush = [&] {
        size_t a = part.find_first_not_of(L' '), b = part.find_last_not_of(L' ');
        parts.push_back(a == std::wstring::npos ? std::wstring() : part.substr(a, b - a + 1));
        part.clear();
    };
    for (wchar_t c : path) {
        if (c == L'>') flush();
        else part += c;
    }
    flush();
    return parts;
}

// The dialog the actions go to, or an error.
HWND TopDialog(std::string &error) {
    HWND dialog = UiTopDialog();
    if (!dialog) error = "no dialog is open";
    return dialog;
}

// Finds a control that the user could operate now. A hidden or disabled one is refused, since a
// tap could not reach it; if it is both, the error says hidden.
HWND Control(HWND dialog, int id, std::string &error) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        error = "the dialog has no control " + std::to_string(id);
        return nullptr;
    }
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) {
        error = "control " + std::to_string(id) + " is " + (IsWindowVisible(control) ? "disabled" : "hidden");
        return nullptr;
    }
    return control;
}

// The button type is a number in the low style bits, not a set of flags, so it is masked out and
// compared as a whole.
DWORD ButtonType(HWND hwnd) { return UiStyle(hwnd) & BS_TYPEMASK; }
bool IsCheckBox(HWND hwnd) {
    return UiIsClass(hwnd, WC_BUTTONW) && (ButtonType(hwnd) == BS_CHECKBOX || ButtonType(hwnd) == BS_AUTOCHECKBOX);
}

// The soft key of the dialog's bar with `command`, or -1.
int DialogSoftKey(HWND dialog, UINT command, HWND *bar) {
    *bar = SHFindMenuBar(dialog);
    // `*bar` is null here, so callers may use it only when the result is not -1.
    if (!*bar) return -1;
    std::vector<UiSoftKeyInfo> keys = UiMenuBarKeys(*bar);
    for (size_t k = 0; k < keys.size(); ++k) {
        // Greyed keys match too; the caller finds out that the key does not act when it presses
        // it.
        if (keys[k].command == command) return static_cast<int>(k);
    }
    return -1;
}

// Carries the dialog in and the children found out through the single LPARAM of the enumeration.
struct ChildList {
    HWND dialog;
    std::vector<HWND> children;
};
BOOL Collect(HWND hwnd, LPARAM lParam) {
    ChildList *list = reinterpret_cast<ChildList *>(lParam);
    // The enumeration also visits children of children, such as the inner windows of a control;
    // only the dialog's direct children are kept.
    if (GetParent(hwnd) == list->dialog) list->children.push_back(hwnd);
    return TRUE;
}

}  // namespace

// The bar and the open pop-ups are read independently, so an open pop-up is reported even without
// an active bar. A soft key's pop-up is read with its sub-menus whether it is open or not. No
// WM_INITMENUPOPUP is sent, so the items are as the program last left them.
UiMenuView PlatformUiMenuView() {
    UiMenuView view;
    HWND bar = UiActiveMenuBar();
    if (bar) {
        view.hasBar = true;
        for (const UiSoftKeyInfo &k : UiMenuBarKeys(bar)) {
            UiSoftKeyView kv;
            kv.text = k.label;
            kv.command = k.command;
            kv.enabled = k.usable;
            kv.dropdown = k.popup != nullptr;
            if (k.popup) kv.items = MenuItems(k.popup);
            view.keys.push_back(kv);
        }
    }
    for (const UiOpenMenuLevel &level : UiOpenMenuLevels()) {
        UiOpenMenuView ov;
        for (const UiMenuItem &item : level.items) ov.items.push_back(ItemView(item, false, 0));
        ov.selected = level.selected;
        view.open.push_back(ov);
    }
    return view;
}

// Without an open dialog the view keeps its defaults, with `open` false. Hidden and disabled
// controls are listed as well, marked by their flags, although the actions refuse them.
UiDialogView PlatformUiDialogView() {
    UiDialogView view;
    HWND dialog = UiTopDialog();
    if (!dialog) return view;
    view.open = true;
    view.caption = UiWindowText(dialog);
    view.modal = UiDialogIsModal(dialog);
    view.doneButton = UiDialogHasDone(dialog);
    ChildList list{dialog, {}};
    EnumChildWindows(dialog, Collect, reinterpret_cast<LPARAM>(&list));
    HWND focus = GetFocus();
    for (HWND c : list.children) {
        UiControlView cv;
        cv.id = GetDlgCtrlID(c);
        wchar_t name[64] = {0};
        GetClassNameW(c, name, 64);
        cv.className = name;
        cv.enabled = IsWindowEnabled(c) != FALSE;
        cv.visible = IsWindowVisible(c) != FALSE;
        cv.focused = focus == c;
        if (UiIsClass(c, WC_BUTTONW)) {
            DWORD type = ButtonType(c);
            // Every button type other than a group box or a check box is reported as "push".
            cv.kind = type == BS_GROUPBOX ? L"group" : (IsCheckBox(c) ? L"checkbox" : L"push");
            if (IsCheckBox(c)) {
                cv.hasCheck = true;
                cv.checked = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
            }
        }
        if (UiIsClass(c, WC_COMBOBOXW)) {
            cv.hasItems = true;
            int n = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                wchar_t entry[MAX_PATH];
                SendMessageW(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
                cv.items.push_back({entry});
            }
            cv.selection = static_cast<int>(SendMessageW(c, CB_GETCURSEL, 0, 0));
            if (cv.selection < 0) cv.selection = -1;
        }
        UiListViewInfo info;
        // A list view is described by its rows and gets no `text`; the other controls, drop-down
        // lists included, get their window text.
        if (UiListViewSnapshot(c, &info)) {
            cv.hasItems = true;
            cv.items = info.rows;
            cv.selection = info.selected;
            cv.top = info.top;
        } else {
            cv.text = UiWindowText(c);
        }
        view.controls.push_back(cv);
    }
    return view;
}

// Acts like a tap on a soft key, including what a tap does while a menu is open. With the left
// key's pop-up open, 2 closes it and goes on to press the right key, while 1 just closes it.
bool PlatformUiPressSoftKey(int which, std::string &error) {
    if (which != 1 && which != 2) {
        error = "the soft keys are 1 (left) and 2 (right)";
        return false;
    }
    int key = which - 1;
    int openKey = -1;
    // Asked before the menu is cancelled, because afterwards it could no longer be told which key
    // had opened it.
    HWND openBar = UiOpenMenuBar(&openKey);
    if (UiMenuIsOpen()) {
        UiCancelMenu();
        // Pressing the key of the open pop-up again just closes it.
        if (openBar && openKey == key) return true;
    }
    HWND bar = UiActiveMenuBar();
    if (!bar) {
        error = "no menu bar is showing";
        return false;
    }
    std::vector<UiSoftKeyInfo> keys = UiMenuBarKeys(bar);
    // The bar may have fewer than two keys, so the index is checked before it is used.
    if (key >= static_cast<int>(keys.size())) {
        error = "the menu bar has no soft key " + std::to_string(which);
        return false;
    }
    if (!UiPressSoftKey(bar, key, true)) {
        error = "soft key " + std::to_string(which) + " " + Quoted(keys[static_cast<size_t>(key)].label) + " is greyed";
        return false;
    }
    return true;
}

// Walks the path from the soft key down through the pop-ups without opening them on screen. For
// "Menu>Track>Enable Logger" the first round finds the sub-menu Track and steps into it, and the
// second finds the command and posts it.
bool PlatformUiChooseMenu(const std::wstring &path, std::string &error) {
    std::vector<std::wstring> parts = SplitPath(path);
    if (parts.empty() || parts[0].empty()) {
        error = "menu needs a path: a soft key's text, then item texts, e.g. Menu>Track>Enable Logger";
        return false;
    }
    if (UiMenuIsOpen()) UiCancelMenu();
    HWND bar = UiActiveMenuBar();
    if (!bar) {
        error = "no menu bar is showing";
        return false;
    }
    std::vector<UiSoftKeyInfo> keys = UiMenuBarKeys(bar);
    int key = -1;
    std::string labels;
    for (size_t k = 0; k < keys.size(); ++k) {
        // The label must match exactly, and if two keys share it the last one wins. The loop runs
        // on to the end because the error text needs every label.
        if (keys[k].label == parts[0]) key = static_cast<int>(k);
        labels += (labels.empty() ? "" : ", ") + Quoted(keys[k].label);
    }
    if (key < 0) {
        error = "no soft key " + Quoted(parts[0]) + " (the keys are " + (labels.empty() ? "none" : labels) + ")";
        return false;
    }
    const UiSoftKeyInfo &soft = keys[static_cast<size_t>(key)];
    if (!soft.usable) {
        error = "soft key " + Quoted(soft.label) + " is greyed";
        return false;
    }
    HWND owner = UiMenuBarParent(bar);
    if (!soft.popup) {
        if (parts.size() > 1) {
            error = "soft key " + Quoted(soft.label) + " has no pop-up menu";
            return false;
        }
        // A plain soft key passes the bar in lParam, whereas a menu item's command further down
        // passes 0.
        UiPostCommand(owner, soft.command, reinterpret_cast<LPARAM>(bar));
        return true;
    }
    HMENU menu = soft.popup;
    // Sent, not posted, so the program can add, grey or check items before they are read. It comes
    // before the test for a missing item name so that the error lists the updated items.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(soft.popupIndex, 0));
    std::wstring where = parts[0];
    if (parts.size() == 1) {
        error = Quoted(parts[0]) + " opens a pop-up: name one of its items (" + ItemList(menu) + ")";
        return false;
    }
    for (size_t p = 1; p < parts.size(); ++p) {
        // The program's WM_INITMENUPOPUP handler may have destroyed the menu or its owner, so both
        // are checked again at each level before use.
        if (!UiMenuIsValid(menu) || !IsWindow(owner)) {
            error = "the menu went away while it opened";
            return false;
        }
        // Read afresh at each level, after the program has had its chance to change the menu.
        std::vector<UiMenuItem> items = UiMenuSnapshot(menu);
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            // The first matching item wins, and separators cannot be chosen.
            if (!(items[i].flags & MF_SEPARATOR) && UiMenuTextMatches(items[i].text, parts[p])) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found < 0) {
            error = "no item " + Quoted(parts[p]) + " in " + Utf8(where) + " (its items are " + ItemList(menu) + ")";
            return false;
        }
        const UiMenuItem &item = items[static_cast<size_t>(found)];
        std::wstring label = UiMenuLabel(item.text);
        if (!UiMenuEnabled(item)) {
            error = "menu item " + Quoted(label) + " is greyed";
            return false;
        }
        where += L">" + label;
        if (item.flags & MF_POPUP) {
            if (p + 1 == parts.size()) {
                error = Quoted(label) + " opens a sub-menu: name one of its items (" + ItemList(item.sub) + ")";
                return false;
            }
            menu = item.sub;
            // `found` is the item's position with separators counted: in a menu of an item, a
            // separator and Track, Track is 2.
            SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(found, 0));
            continue;
        }
        // A command has to be the last part; names after it would otherwise be silently ignored.
        if (p + 1 != parts.size()) {
            error = Quoted(label) + " is no sub-menu";
            return false;
        }
        UiPostCommand(owner, item.id, 0);
        return true;
    }
    // Each outcome for the last part returns inside the loop, so a path with at least two parts
    // does not get here.
    return false;
}

bool PlatformUiDialogCheck(int id, bool checked, std::string &error) {
    HWND dialog = TopDialog(error);
    if (!dialog) return false;
    HWND control = Control(dialog, id, error);
    if (!control) return false;
    if (!IsCheckBox(control)) {
        error = "control " + std::to_string(id) + " is no check box";
        return false;
    }
    bool now = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Clicks only when the state differs, so asking for the present state changes nothing and
    // sends no notification. The click takes the user's route: a BS_CHECKBOX changes only if the
    // program reacts by setting it, a BS_AUTOCHECKBOX by itself.
    if (now != checked) PostMessageW(control, BM_CLICK, 0, 0);
    return true;
}

// Picks an entry by its zero-based index in a drop-down list or a list view; the class decides
// which message gives the count.
bool PlatformUiDialogSelect(int id, int index, std::string &error) {
    HWND dialog = TopDialog(error);
    if (!dialog) return false;
    HWND control = Control(dialog, id, error);
    if (!control) return false;
    int count;
    if (UiIsClass(control, WC_COMBOBOXW)) {
        count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
    } else if (UiIsClass(control, WC_LISTVIEWW)) {
        count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
    } else {
        error = "control " + std::to_string(id) + " is neither a drop-down list nor a list view";
        return false;
    }
    // An empty list refuses every index.
    if (index < 0 || index >= count) {
        error = "control " + std::to_string(id) + " has " + std::to_string(count) + " entries; " +
                std::to_string(index) + " is none of them";
        return false;
    }
    // A private message instead of CB_SETCURSEL, which would change the selection without the
    // notification a user's choice gives.
    PostMessageW(control, kUiMsgUserSelect, static_cast<WPARAM>(index), 0);
    return true;
}

bool PlatformUiDialogType(int id, const std::wstring &text, std::string &error) {
    HWND dialog = TopDialog(error);
    if (!dialog) return false;
    HWND control = Control(dialog, id, error);
    if (!control) return false;
    if (!UiIsClass(control, WC_EDITW)) {
        error = "control " + std::to_string(id) + " is no edit field";
        return false;
    }
    if (UiStyle(control) & ES_READONLY) {
        error = "edit " + std::to_string(id) + " is read-only";
        return false;
    }
    size_t limit = static_cast<size_t>(SendMessageW(control, EM_GETLIMITTEXT, 0, 0));
    // The whole text is checked before anything is posted, so refused input leaves the edit
    // untouched. Counting starts at 0 because the old content is selected and the first key
    // replaces it. With a limit of 3, "ab\bcd" counts 1, 2, 1, 2, 3 and passes, while "abcd" fails
    // at 4.
    size_t typed = 0;
    for (wchar_t c : text) {
        if (c == 0x08) {
            // A backspace with nothing typed must not take the unsigned count below 0.
            if (typed) --typed;
            continue;
        }
        if ((UiStyle(control) & ES_NUMBER) && (c < L'0' || c > L'9')) {
            error = "edit " + std::to_string(id) + " takes digits only";
            return false;
        }
        if (++typed > limit) {
            error = "the text is longer than edit " + std::to_string(id) + " takes (" + std::to_string(limit) + " characters)";
            return false;
        }
    }
    // Posted first, so that the content is already selected when the characters arrive in their
    // order. With an empty `text` the edit is only focused and keeps its content.
    PostMessageW(control, kUiMsgUserFocus, 0, 0);
    for (wchar_t c : text) PostMessageW(control, WM_CHAR, static_cast<WPARAM>(c), 1);
    return true;
}

// Tries the targets for an id in a fixed order: the Done button for IDOK, a control, a soft key of
// the dialog's bar, and last the Back key for IDCANCEL.
bool PlatformUiDialogPress(int id, std::string &error) {
    HWND dialog = TopDialog(error);
    if (!dialog) return false;
    if (id == IDOK && UiDialogHasDone(dialog)) {
        UiPostCommand(dialog, IDOK, 0);
        return true;
    }
    // Looked up directly, not through Control(), because a missing control is no error yet: a soft
    // key or the Back key may still answer to the id.
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        HWND bar = nullptr;
        int key = DialogSoftKey(dialog, static_cast<UINT>(id), &bar);
        if (key >= 0) {
            if (UiPressSoftKey(bar, key, true)) return true;
            error = "soft key " + std::to_string(id) + " is greyed";
            return false;
        }
        // With neither a control nor a soft key for it, IDCANCEL is posted as the command itself,
        // as the Back key would give it.
        if (id == IDCANCEL) {
            UiPostCommand(dialog, IDCANCEL, 0);
            return true;
        }
        error = id == IDOK ? "the dialog has no Done button" : "the dialog has no control " + std::to_string(id);
        return false;
    }
    // The control exists, so now it must be visible and enabled. A hidden or disabled one ends in
    // an error and does not fall back to a soft key with the same id.
    control = Control(dialog, id, error);
    if (!control) return false;
    // Check boxes are clicked here as well, which toggles them whatever their state, unlike
    // PlatformUiDialogCheck. A group box is only a frame and falls through to the error.
    if (UiIsClass(control, WC_BUTTONW) && ButtonType(control) != BS_GROUPBOX) {
        PostMessageW(control, BM_CLICK, 0, 0);
        return true;
    }
    if (UiIsClass(control, WC_LISTVIEWW)) {
        // Starting from -1 includes row 0 in the search; a negative answer means that no row has
        // the focus.
        if (SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) < 0) {
            error = "list " + std::to_string(id) + " has no focused row to activate";
            return false;
        }
        PostMessageW(control, kUiMsgUserActivate, 0, 0);
        return true;
    }
    error = "control " + std::to_string(id) + " cannot be pressed (use check, select or type)";
    return false;
}
