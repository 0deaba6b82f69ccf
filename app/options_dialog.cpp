/*
 * Shows the settings in a modal dialog and puts the changes into effect. OnInitDialog fills the
 * controls from the settings, which then stay untouched until OnOk reads the controls back; Cancel
 * goes straight to Close. OnOk also restarts the logs that a new choice affects, in an order that
 * the GPS reader thread depends on. Positions come from ComputeOptionsLayout, which needs the
 * label's width in the bold font, so the fonts are made before the final layout.
 */
#include "app/options_dialog.h"

#include <atomic>
#include <cwchar>

#include "app/backlight.h"
#include "shell/device_folders.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "shell/screen_metrics.h"
#include "mapview/track_log.h"
#include "gps/nmea_log.h"
#include "platform/win.h"
#include "shell/view_font.h"

HWND optionsDialog = nullptr;

namespace {

// Both fonts belong to the dialog: CreateFonts makes them, DeleteFonts frees them, and they are
// null in between.
HFONT normalFont = nullptr;
HFONT boldFont = nullptr;

void LoadText(UINT id, wchar_t *buffer, int size) { LoadStringW(GetModuleHandleW(nullptr), id, buffer, size); }

LRESULT Send(HWND dialog, int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageW(dialog, id, msg, wParam, lParam);
}

// The order of the calls matters, because an entry's index is the storage location: 0 is the
// phone, 1 the card.
void AddStorageEntry(HWND dialog, UINT stringId) {
    wchar_t text[64];
    LoadText(stringId, text, 64);
    Send(dialog, IDC_STORAGE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CreateFonts(HWND dialog) {
    LOGFONTW normal = ViewFontDescription(OptionsNormalFontHeight(screenMetrics.LayoutUnit), FW_NORMAL);
    LOGFONTW bold = ViewFontDescription(OptionsBoldFontHeight(screenMetrics.LayoutUnit), FW_BOLD);
    normalFont = CreateFontIndirectW(&normal);
    boldFont = CreateFontIndirectW(&bold);
    // WM_SETFONT does not hand over ownership, so DeleteFonts still has to free the fonts.
    for (int id : {IDC_GENERAL_LABEL, IDC_STORAGE_LABEL})
        Send(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), TRUE);
    for (int id : {IDC_AUTO_BT_POWER, IDC_KEEP_BACKLIGHT, IDC_LOG_NMEA, IDC_STORAGE_LIST})
        Send(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont), TRUE);
}

void DeleteFonts() {
    if (normalFont) DeleteObject(normalFont);
    if (boldFont) DeleteObject(boldFont);
    // Cleared so that the second call, from WM_DESTROY after Close, finds nothing left to delete.
    normalFont = nullptr;
    boldFont = nullptr;
}

// Measures in the bold font because the label is drawn in it. Before that font exists the
// context's own font is used, and without a device context the width is 0.
int LabelTextWidth(HWND dialog) {
    wchar_t text[64];
    LoadText(IDS_STORAGE_LOCATION, text, 64);
    HDC dc = GetDC(dialog);
    if (!dc) return 0;
    HGDIOBJ previous = boldFont ? SelectObject(dc, boldFont) : nullptr;
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    // The earlier font goes back before the release, so that the bold font is not left selected
    // when DeleteFonts deletes it.
    if (previous) SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    return static_cast<int>(size.cx);
}

void LayOut(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    // Computed from the current client width on every call, so the same routine serves the first
    // layout and each WM_SIZE.
    const OptionsLayout layout = ComputeOptionsLayout(screenMetrics.LayoutUnit, client.right - client.left, LabelTextWidth(dialog));
    for (int i = 0; i < OPTIONS_CONTROLS; ++i) {
        const RECT &r = layout.rects[i];
        MoveWindow(GetDlgItem(dialog, layout.ids[i]), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void OnInitDialog(HWND dialog) {
    optionsDialog = dialog;
    // Sizing the dialog to full screen can already bring a WM_SIZE, before the fonts exist. The
    // LayOut call at the end of this function replaces what that one placed.
    SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    CreateDialogMenuBar(dialog, MENU_OK_CANCEL);
    CheckDlgButton(dialog, IDC_AUTO_BT_POWER, settings.autoBluetoothPower ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_KEEP_BACKLIGHT, settings.keepBacklightOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_LOG_NMEA, settings.logNmea ? BST_CHECKED : BST_UNCHECKED);
    AddStorageEntry(dialog, IDS_STORAGE_PHONE);
    if (settings.storageCardPresent) AddStorageEntry(dialog, IDS_STORAGE_CARD);
    // A stored card choice without a card (or a value out of range) shows the phone.
    const LRESULT entries = Send(dialog, IDC_STORAGE_LIST, CB_GETCOUNT);
    const int location = ValidStorageLocation(settings.storageLocation);
    Send(dialog, IDC_STORAGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(location < entries ? location : 0));
    CreateFonts(dialog);
    LayOut(dialog);
}

void Close(HWND dialog) {
    DeleteFonts();
    // EndDialog only asks for the end; the window is destroyed after the dialog procedure returns,
    // so WM_DESTROY still follows.
    EndDialog(dialog, 0);
    optionsDialog = nullptr;
}

int Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

void OnOk(HWND dialog) {
    settings.keepBacklightOn = Checked(dialog, IDC_KEEP_BACKLIGHT);
    settings.autoBluetoothPower = Checked(dialog, IDC_AUTO_BT_POWER);
    // Kept in a local because the setting may change only after the log path below has been built.
    const int newLogNmea = Checked(dialog, IDC_LOG_NMEA);
    const int logNmeaChanged = newLogNmea != settings.logNmea;

    LRESULT selection = Send(dialog, IDC_STORAGE_LIST, CB_GETCURSEL);
    // A list without a selection reports a negative index; the stored location then stands, with
    // anything but 1 read as the phone.
    if (selection < 0) selection = settings.storageLocation == 1 ? 1 : 0;
    // The folders are ensured before the logs below can be started on the card.
    if (selection == 1) EnsureStorageCardFolders();
    // Compared before the setting is overwritten. If the card was stored but is absent, the list
    // shows entry 0, so OK stores 0 and counts that as a change.
    const int locationChanged = selection != settings.storageLocation;
    settings.storageLocation = static_cast<int>(selection);

    // The reader thread reads logNmea and then the path: the new path is in place before the
    // flag turns logging on, so no batch goes to a file of an earlier start.
    if (serialLink.running.load() && newLogNmea && (logNmeaChanged || locationChanged)) BuildNmeaLogPath(&serialLink);
    // The reader thread may read this plain int at the same moment, hence the atomic store.
    std::atomic_ref<int>(settings.logNmea).store(newLogNmea);
    // The track log restarts only for a new location; the other choices here do not affect it.
    if (serialLink.running.load() && locationChanged && settings.trackLoggerEnabled) StartTrackLog(mainWindow);

    // Applied on every OK, whether or not the box changed.
    if (settings.keepBacklightOn) SetBacklightRequirement();
    else ReleaseBacklightRequirement();
    Close(dialog);
}

}  // namespace

// TRUE marks a message as handled, and FALSE leaves it to the dialog manager's default handling.
INT_PTR OptionsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: OnInitDialog(dialog); return TRUE;
    case WM_SIZE: LayOut(dialog); return FALSE;
    case WM_SETTINGCHANGE:
        if (wParam != SETTINGCHANGE_RESET) return FALSE;
        // The main window's layout follows the rotation; the dialog lays itself out on WM_SIZE.
        if (mainWindow) Relayout(mainWindow);
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL:
        case CMD_DIALOG_CANCEL: Close(dialog); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: Close(dialog); return TRUE;
    case WM_DESTROY:
        // Covers a dialog that is destroyed without passing through Close; after Close, both steps
        // find nothing to do.
        DeleteFonts();
        if (optionsDialog == dialog) optionsDialog = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

void RunOptionsDialog(HWND owner) {
    // A second request while the dialog is open is dropped. The resources are registered first
    // because DialogBoxParamW looks the template up by its number.
    if (optionsDialog) return;
    RegisterOptionsResources();
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_OPTIONS), owner, OptionsDialogProc, 0);
}

// --- pure parts ----------------------------------------------------------------------------------

OptionsLayout ComputeOptionsLayout(int u, int clientWidth, int labelTextWidth) {
    // Unit 15 and a client width of 240 give h = 18, w = 225 and x = 7, so a row ends at 232. The
    // tops are 7, 30, 53, 76, 104 and 124.
    const int h = u * 6 / 5, w = clientWidth - u, x = u / 2;
    const int ids[OPTIONS_CONTROLS] = {IDC_GENERAL_LABEL, IDC_AUTO_BT_POWER, IDC_KEEP_BACKLIGHT,
                                       IDC_LOG_NMEA,      IDC_STORAGE_LABEL, IDC_STORAGE_LIST};
    const int ys[OPTIONS_CONTROLS] = {
        u / 2,
        u / 2 + u / 3 + h,
        2 * u / 3 + 2 * h + u / 2,
        3 * h + u + u / 2,
        5 * u / 3 + 4 * h + u / 2,
        2 * u + 5 * h + u / 2 - u / 4,
    };
    OptionsLayout layout;
    for (int i = 0; i < OPTIONS_CONTROLS; ++i) {
        // The label is only as wide as its text plus a small margin: a text of 100 at unit 15
        // gives 103.
        const int width = ids[i] == IDC_STORAGE_LABEL ? labelTextWidth + u / 4 : w;
        layout.ids[i] = ids[i];
        layout.rects[i] = RECT{x, ys[i], x + width, ys[i] + h};
    }
    return layout;
}

int OptionsNormalFontHeight(int unit) { return unit; }

// Whole-number division: unit 15 gives 135 / 8 = 16.
int OptionsBoldFontHeight(int unit) { return unit * 9 / 8; }
