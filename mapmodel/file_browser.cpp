/*
 * Runs a full-screen file picker on its own message loop and hands back the chosen path. Two list
 * views share one place on the screen: a change of folder fills the hidden one, and SwapLists then
 * shows it, so the old rows stay visible meanwhile. The window procedure only sets the chosen or
 * cancelled flag; the loop in BrowseForFile tests them after the next message it fetches, reads
 * the row and lets CleanUp destroy the windows. All of this shares one static state, so only one
 * browse can run at a time.
 */
#include "mapmodel/file_browser.h"

#include <cstdlib>
#include <cwchar>

#include "mapmodel/file_size_format.h"
#include "shell/screen_metrics.h"
#include "shell/text_copy.h"
#include "platform/win.h"

int browseMode = 0;

namespace {

// Zeroed before and after a browse; CleanUp relies on null for whatever was not created.
struct BrowserState {
    wchar_t currentFolder[MAX_PATH];
    int chosen;
    int cancelled;
    int failed;             // set-up could not make a control
    int focusedIndex;
    wchar_t title[MAX_PATH];
    int sizeColumnWidth;
    HWND dialog;
    HWND lists[2];
    HIMAGELIST stateImages[2];
    int shown;              // index of the visible list
    HWND topLine;
    HWND bottomLine;
    HWND menuBar;
    HFONT font;
};

BrowserState browser;

// The fallback of 15 keeps the layout usable without screen metrics; a line is then 15 * 5 / 4 =
// 18 pixels high.
int Unit() { return screenMetrics.LayoutUnit > 0 ? screenMetrics.LayoutUnit : 15; }
int LineHeight() { return Unit() * 5 / 4; }

void ShowCreateFailure(HWND owner, const wchar_t *caption) {
    MessageBoxW(owner, L"Create Open File Dialog failed.", caption, MB_OK | MB_ICONERROR);
}

void SetWaitCursor(bool wait) { SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

// The result is an index into the system image list, the same list that MakeList attaches to both
// list views.
int SmallIconOf(const wchar_t *path) {
    SHFILEINFOW info = {};
    SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return info.iIcon;
}

bool IsFolder(const wchar_t *path) {
    DWORD a = GetFileAttributesW(path);
    // The failure value has every bit set, the directory bit included, so without the first test a
    // missing path would pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void RowText(HWND list, int row, wchar_t *out, int size) {
    // If the list has no such row, the caller gets an empty string instead of stale text.
    out[0] = 0;
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = out;
    item.cchTextMax = size;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Returns the row's actual position, or -1. The list sorts on insertion, so that position can
// differ from rowNumber; lParam keeps rowNumber through any sorting, for CompareRows to find the
// row's key.
int InsertRow(HWND list, const wchar_t *text, int icon, int rowNumber) {
    wchar_t buffer[MAX_PATH];
    CopyText(buffer, MAX_PATH, text);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = rowNumber;
    item.pszText = buffer;
    item.iImage = icon;
    item.lParam = rowNumber;
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetCellText(HWND list, int row, int column, const wchar_t *text) {
    wchar_t buffer[FILE_SIZE_TEXT_CHARS];
    CopyText(buffer, FILE_SIZE_TEXT_CHARS, text);
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// What the sort knows of each row, by row number: its name and whether it was listed as a folder.
// The names lie one after another in one block, so a folder of any size costs two allocations
// that grow, and the comparison asks neither the list nor the file system.
struct RowKey {
    int folder;
    // An offset and not a pointer, because growing the names block can move it.
    size_t nameAt;
};
// All zero is a valid empty set. The sizes of the names block, used and size, count characters,
// not bytes.
struct RowKeys {
    RowKey *keys;
    int count;
    int capacity;
    wchar_t *names;
    size_t used;
    size_t size;
};

void FreeRowKeys(RowKeys *k) {
    std::free(k->keys);
    std::free(k->names);
    *k = RowKeys{};
}

// 0 when memory runs out.
int AddRowKey(RowKeys *k, const wchar_t *name, int folder) {
    // The closing zero is stored too, so each offset leads to a complete string.
    size_t length = std::wcslen(name) + 1;
    if (k->count == k->capacity) {
        int capacity = k->capacity ? k->capacity * 2 : 256;
        RowKey *grown = static_cast<RowKey *>(std::realloc(k->keys, sizeof(RowKey) * static_cast<size_t>(capacity)));
        // After a failed realloc the old block still belongs to k, so the rows added so far can be
        // sorted and FreeRowKeys still frees it.
        if (!grown) return 0;
        k->keys = grown;
        k->capacity = capacity;
    }
    if (k->used + length > k->size) {
        // With 4000 characters used and 200 to add, 4096 is too small and the block doubles to
        // 8192.
        size_t size = k->size ? k->size * 2 : 4096;
        while (size < k->used + length) size *= 2;
        wchar_t *grown = static_cast<wchar_t *>(std::realloc(k->names, sizeof(wchar_t) * size));
        if (!grown) return 0;
        k->names = grown;
        k->size = size;
    }
    std::wmemcpy(k->names + k->used, name, length);
    k->keys[k->count].folder = folder;
    k->keys[k->count].nameAt = k->used;
    k->used += length;
    k->count++;
    return 1;
}

// A folder comes before a file, otherwise the names without regard to case. The ".." row (row
// number 0) names the parent folder, so it counts as a folder like any other.
int CompareRows(LPARAM first, LPARAM second, LPARAM keysParam) {
    const RowKeys *k = reinterpret_cast<const RowKeys *>(keysParam);
    // A row without a key compares as equal. This happens to ".." when memory ran out on the very
    // first key.
    if (first < 0 || second < 0 || first >= k->count || second >= k->count) return 0;
    const RowKey &a = k->keys[first], &b = k->keys[second];
    if (a.folder != b.folder) return a.folder ? -1 : 1;
    return CompareNamesNoCase(k->names + a.nameAt, k->names + b.nameAt);
}

int ListClientWidth(HWND list) {
    RECT r = {};
    GetClientRect(list, &r);
    return r.right - r.left;
}

// Fills an empty list with one folder and makes that folder the current one. The caller clears the
// list first, as row numbers start again at 0 here and must match the new keys.
void FillList(HWND list, const wchar_t *folder) {
    SetWaitCursor(true);
    RowKeys keys = {};
    int rowNumber = 0;
    // The key for ".." is added even at the root, where no such row is shown. Entries are
    // therefore numbered from 1 in any folder, and a row number is also its key's index.
    int room = AddRowKey(&keys, L"..", 1);
    if (std::wcscmp(folder, L"\\") != 0) InsertRow(list, L"..", SmallIconOf(folder), rowNumber);
    // ActivateRow passes a folder without its final "\". It is added here because the search
    // pattern, the full paths and the test for the root depend on it.
    size_t length = CopyText(browser.currentFolder, MAX_PATH, folder);
    if (length == 0 || browser.currentFolder[length - 1] != L'\\')
        CopyText(browser.currentFolder + length, MAX_PATH - length, L"\\");

    // Two characters more than a path, leaving room for the "*".
    wchar_t pattern[MAX_PATH + 2];
    std::swprintf(pattern, MAX_PATH + 2, L"%ls*", browser.currentFolder);
    WIN32_FIND_DATAW data = {};
    HANDLE find = room ? FindFirstFileW(pattern, &data) : INVALID_HANDLE_VALUE;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            wchar_t full[MAX_PATH];
            // An entry whose full path would not fit in MAX_PATH is left out of the list.
            if (std::swprintf(full, MAX_PATH, L"%ls%ls", browser.currentFolder, data.cFileName) < 0) continue;
            // A folder is what the listing says it is; its icon follows from that and its name.
            bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (!folderEntry && !BrowseModeListsFile(browseMode, data.cFileName)) continue;
            if (browseMode < BROWSE_MAP_IMAGES || browseMode > BROWSE_POI_FILES) continue;
            // Out of memory the folder is listed as far as it got.
            if (!AddRowKey(&keys, data.cFileName, folderEntry ? 1 : 0)) break;
            SHFILEINFOW shell = {};
            SHGetFileInfo(full, data.dwFileAttributes, &shell, sizeof shell,
                          SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
            // The raised number equals the index of the key just added. The size must go to the
            // returned row, since the sorted insertion may have placed it elsewhere.
            int row = InsertRow(list, data.cFileName, shell.iIcon, ++rowNumber);
            if (row >= 0 && !folderEntry) {
                wchar_t size[FILE_SIZE_TEXT_CHARS];
                // The cast comes before the shift, as moving a 32-bit value by 32 bits is
                // undefined.
                FormatFileSize((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, size);
                SetCellText(list, row, 1, size);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Done after filling, when a vertical scroll bar may have narrowed the list. If 227 of 240
    // pixels remain and the size column takes 50, the names get 177.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(ListClientWidth(list) - browser.sizeColumnWidth, 0));
    // Puts folders ahead of files, which the list's own sorting by text does not do. The
    // comparison reads the keys, so they are freed only afterwards.
    SendMessageW(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&keys), reinterpret_cast<LPARAM>(&CompareRows));
    FreeRowKeys(&keys);
    SetWaitCursor(false);
}

// Sets the focus along with the selection, because ActivateRow and BrowseForFile go by the focused
// row.
void SelectRow(HWND list, int row) {
    LVITEMW state = {};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
    browser.focusedIndex = row;
}

void UpdateTopLineAndUp() {
    wchar_t text[MAX_PATH];
    BrowserTopLineText(browser.currentFolder, text);
    SetWindowTextW(browser.topLine, text);
    // At the root the Up command is greyed, matching GoUp, which does nothing there.
    bool root = std::wcscmp(browser.currentFolder, L"\\") == 0;
    SendMessageW(browser.menuBar, TB_SETSTATE, CMD_BROWSE_UP, MAKELPARAM(root ? TBSTATE_INDETERMINATE : TBSTATE_ENABLED, 0));
}

HWND HiddenList() { return browser.lists[1 - browser.shown]; }
HWND ShownList() { return browser.lists[browser.shown]; }

// The refilled hidden list takes the visible one's place.
void SwapLists() {
    // Fetched before shown changes, since HiddenList means the other list from then on.
    HWND next = HiddenList();
    ShowWindow(ShownList(), SW_HIDE);
    ShowWindow(next, SW_SHOW);
    SetFocus(next);
    browser.shown = 1 - browser.shown;
    UpdateTopLineAndUp();
}

void OpenFolder(const wchar_t *folder) {
    HWND next = HiddenList();
    SendMessageW(next, LVM_DELETEALLITEMS, 0, 0);
    FillList(next, folder);
    SelectRow(next, 0);
    SwapLists();
}

// Lists the parent in the hidden list and selects the folder just left, so going up from
// "\Card\Maps\" shows "\Card\" with "Maps" selected.
void GoUp() {
    wchar_t parent[MAX_PATH], left[MAX_PATH];
    if (!SplitParentFolder(browser.currentFolder, parent, left)) return;
    HWND next = HiddenList();
    SendMessageW(next, LVM_DELETEALLITEMS, 0, 0);
    FillList(next, parent);
    LVFINDINFOW find = {};
    find.flags = LVFI_STRING;
    find.psz = left;
    // Starting at -1 makes the search include row 0.
    int row = static_cast<int>(SendMessageW(next, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    // If the list's own search finds nothing, the rows are compared one by one with the browser's
    // comparison.
    if (row < 0) {
        int count = static_cast<int>(SendMessageW(next, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count && row < 0; i++) {
            wchar_t text[MAX_PATH];
            RowText(next, i, text, MAX_PATH);
            if (CompareNamesNoCase(text, left) == 0) row = i;
        }
    }
    // Row 0 stands in when the folder left behind is no longer listed.
    SelectRow(next, row < 0 ? 0 : row);
    SwapLists();
}

int FocusedRow(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
}

// Acts on the focused row: ".." goes up, a folder opens, and a file only sets chosen, which ends
// the loop in BrowseForFile.
void ActivateRow() {
    HWND list = ShownList();
    int row = FocusedRow(list);
    if (row < 0) return;
    wchar_t text[MAX_PATH];
    RowText(list, row, text, MAX_PATH);
    if (std::wcscmp(text, L"..") == 0) {
        GoUp();
        return;
    }
    wchar_t full[MAX_PATH];
    if (std::swprintf(full, MAX_PATH, L"%ls%ls", browser.currentFolder, text) < 0) return;
    if (IsFolder(full)) OpenFolder(full);
    else browser.chosen = 1;
}

HWND MakeList(HWND dialog, const RECT &client, int id) {
    const int h = LineHeight();
    // With LVS_SHAREIMAGELISTS the list view does not destroy its image lists: the system list is
    // not the browser's to destroy, and CleanUp destroys the state images.
    HWND list = CreateWindowExW(0, WC_LISTVIEW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                                    LVS_SORTASCENDING | LVS_SHAREIMAGELISTS,
                                client.left, client.top + h - 1, client.right - client.left,
                                client.bottom - 2 * h - client.top + 2, dialog,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (!list) return nullptr;
    LRESULT ex = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(ex) | LVS_EX_FULLROWSELECT | 0x20000000);
    SHFILEINFOW info = {};
    HIMAGELIST system = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo(L"\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(system));
    // A state image of one LayoutUnit's height sets the row height.
    HIMAGELIST rows = ImageList_Create(1, Unit(), ILC_COLOR, 0, 1);
    browser.stateImages[id == IDC_BROWSER_LIST_FIRST ? 0 : 1] = rows;
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(rows));
    const int width = client.right - client.left;
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = width - browser.sizeColumnWidth;
    column.iSubItem = 0;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.fmt = LVCFMT_RIGHT;
    column.cx = browser.sizeColumnWidth;
    column.iSubItem = 1;
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    // The hidden list is cleared and filled on every change of folder, so only the shown one is
    // filled now.
    if (id == IDC_BROWSER_LIST_FIRST) {
        FillList(list, L"\\");
        SelectRow(list, 0);
    }
    return list;
}

// The line is one pixel wider than the client area on both sides, which puts its side borders out
// of view.
HWND MakeLine(HWND dialog, int y, const RECT &client, const wchar_t *text) {
    return CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFTNOWORDWRAP, client.left - 1, y,
                           client.right + 2, LineHeight(), dialog, nullptr, nullptr, nullptr);
}

// Runs inside CreateDialogW, through WM_INITDIALOG, so it cannot return an error to BrowseForFile.
// It sets failed instead and may leave some controls missing.
void SetUp(HWND dialog) {
    browser.dialog = dialog;
    InitCommonControls();
    SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&init);

    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_HMENU;
    bar.nToolBarId = MENU_FILE_BROWSER;
    if (!SHCreateMenuBar(&bar) || !bar.hwndMB) {
        browser.failed = 1;
        return;
    }
    browser.menuBar = bar.hwndMB;
    SendMessageW(browser.menuBar, TB_SETSTATE, CMD_BROWSE_UP, MAKELPARAM(TBSTATE_INDETERMINATE, 0));
    SetWindowTextW(dialog, browser.title);

    RECT client = {};
    GetClientRect(dialog, &client);
    browser.lists[0] = MakeList(dialog, client, IDC_BROWSER_LIST_FIRST);
    browser.lists[1] = MakeList(dialog, client, IDC_BROWSER_LIST_SECOND);
    browser.topLine = MakeLine(dialog, client.top - 1, client, browser.currentFolder);
    wchar_t modeText[128];
    BrowseModeText(browseMode, modeText, 128);
    browser.bottomLine = MakeLine(dialog, client.bottom - LineHeight() + 1, client, modeText);
    if (!browser.lists[0] || !browser.lists[1] || !browser.topLine || !browser.bottomLine) {
        browser.failed = 1;
        return;
    }

    LOGFONTW face = {};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof face, &face);
    LOGFONTW font = {};
    // A positive height asks for the height of the character cell, so a text line fits the row
    // height set by the state images.
    font.lfHeight = Unit();
    font.lfWeight = FW_NORMAL;
    CopyText(font.lfFaceName, LF_FACESIZE, face.lfFaceName);
    browser.font = CreateFontIndirectW(&font);
    for (HWND control : {browser.lists[0], browser.lists[1], browser.topLine, browser.bottomLine})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(browser.font), TRUE);

    browser.shown = 0;
    ShowWindow(browser.lists[1], SW_HIDE);
    ShowWindow(browser.lists[0], SW_SHOW);
    SetFocus(browser.lists[0]);
    UpdateTopLineAndUp();
}

INT_PTR BrowserProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // FALSE keeps the dialog manager from moving the focus that SetUp gave to the first list.
    case WM_INITDIALOG: SetUp(dialog); return FALSE;
    case WM_NOTIFY: {
        const NMHDR *header = reinterpret_cast<const NMHDR *>(lParam);
        // Filling the hidden list also sends notifications; without this test they would overwrite
        // focusedIndex.
        if (!header || header->hwndFrom != ShownList()) return FALSE;
        if (header->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW *change = reinterpret_cast<const NMLISTVIEW *>(lParam);
            if ((change->uNewState & LVIS_FOCUSED) != 0) browser.focusedIndex = change->iItem;
        } else if (header->code == LVN_ITEMACTIVATE) {
            // This may swap the lists while the sender is still inside its notification. The
            // sender is only hidden then, since the other list is the one cleared and filled.
            ActivateRow();
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_BROWSE_UP) GoUp();
        else if (LOWORD(wParam) == IDCANCEL) browser.cancelled = 1;
        return TRUE;
    case WM_CLOSE: browser.cancelled = 1; return TRUE;
    default: return FALSE;
    }
}

// Also handles a set-up that stopped halfway. Each list lets go of its state images and is
// destroyed before they are, and the font goes last, after the windows that use it.
void CleanUp() {
    for (int i = 0; i < 2; i++) {
        if (browser.lists[i]) {
            SendMessageW(browser.lists[i], LVM_SETIMAGELIST, LVSIL_STATE, 0);
            SendMessageW(browser.lists[i], LVM_DELETEALLITEMS, 0, 0);
            DestroyWindow(browser.lists[i]);
        }
        if (browser.stateImages[i]) ImageList_Destroy(browser.stateImages[i]);
    }
    if (browser.dialog && IsWindow(browser.dialog)) DestroyWindow(browser.dialog);
    if (browser.font) DeleteObject(browser.font);
    browser = BrowserState{};
}

}  // namespace

// Returns 1 with both outputs filled, or 0 with both empty after a cancel, a failure or a quit
// request.
int BrowseForFile(HWND owner, const wchar_t *caption, wchar_t fullPath[MAX_PATH], wchar_t name[MAX_PATH]) {
    fullPath[0] = 0;
    name[0] = 0;
    RegisterFileBrowserResources();
    browser = BrowserState{};
    CopyText(browser.title, MAX_PATH, caption ? caption : L"");
    CopyText(browser.currentFolder, MAX_PATH, L"\\");
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // 50 pixels at 96 dpi, rounded to the nearest: 128 dpi gives 6448 / 96 = 67.
    browser.sizeColumnWidth = (dpi * 50 + 48) / 96;

    // A copy of its own, because the failure paths clear the browser state before the message box
    // needs the caption.
    wchar_t title[MAX_PATH];
    CopyText(title, MAX_PATH, browser.title);
    HWND dialog = CreateDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(DIALOG_FILE_BROWSER), owner, BrowserProc);
    if (!dialog) {
        browser = BrowserState{};
        ShowCreateFailure(owner, title);
        return 0;
    }
    browser.dialog = dialog;
    if (browser.failed) {
        CleanUp();
        ShowCreateFailure(owner, title);
        return 0;
    }
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);

    int result = 0;
    MSG m;
    for (;;) {
        BOOL got = GetMessageW(&m, nullptr, 0, 0);
        // 0 is a quit request and -1 an error; both leave the result at 0.
        if (got <= 0) {
            // A quit request ends the browse and goes on to the outer loop.
            if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Set while an earlier message was dispatched. The message just fetched is dropped, as the
        // browser is about to close.
        if (browser.chosen) {
            result = 1;
            break;
        }
        if (browser.cancelled || !IsWindow(dialog)) break;
        // The Back key goes up a folder here; the dialog keys would make it a cancel.
        if (m.message == WM_KEYUP && m.wParam == VK_ESCAPE && (m.hwnd == dialog || IsChild(dialog, m.hwnd))) {
            GoUp();
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (result) {
        // The row must be read before CleanUp destroys the list and clears the current folder.
        HWND list = ShownList();
        RowText(list, FocusedRow(list), name, MAX_PATH);
        std::swprintf(fullPath, MAX_PATH, L"%ls%ls", browser.currentFolder, name);
    }
    CleanUp();
    // The keys go back to the owner; else they would reach no window until the next tap.
    if (owner && IsWindow(owner)) SetFocus(owner);
    return result;
}
