#include "gps/gps_setup_dialog.h"

#include <cwchar>

#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "shell/menu_bar.h"
#include "shell/options_file.h"
#include "shell/settings.h"
#include "gps/bluetooth_search.h"
#include "gps/virtual_port.h"
#include "shell/screen_metrics.h"
#include "shell/text_copy.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "shell/view_font.h"

// Set while the dialog is open and null otherwise; the dialog procedure compares it with its own
// handle before it acts on a search message.
HWND gpsSetupDialog = nullptr;

namespace {

// The order must match baudRates in the settings, because the position chosen here is stored as
// baudIndex. The texts must be plain digits, since BaudRateFromText turns them into the link's
// rate.
const wchar_t *const kBaudTexts[GPS_SETUP_BAUD_COUNT] = {L"4800", L"9600", L"14400", L"19200", L"38400", L"57600"};

HFONT normalFont = nullptr;
HFONT boldFont = nullptr;
int rememberedComSelection = 0;  // follows the user's choice in the COM list
HANDLE searchThread = nullptr;   // the last search started, until Done, Cancel or the next Retry
bool searching = false;          // between the search's BEGIN and END

void LoadText(UINT id, wchar_t *buffer, int size) { LoadStringW(GetModuleHandleW(nullptr), id, buffer, size); }

LRESULT Combo(HWND dialog, int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageW(dialog, id, msg, wParam, lParam);
}

void AddEntry(HWND dialog, int id, const wchar_t *text) { Combo(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

void AppendString(HWND dialog, int id, UINT stringId) {
    wchar_t text[64];
    LoadText(stringId, text, 64);
    AddEntry(dialog, id, text);
}

// Removing the selected entry leaves the list without a selection, so the callers select another
// one afterwards.
void DeleteLastEntry(HWND dialog, int id) {
    LRESULT count = Combo(dialog, id, CB_GETCOUNT);
    if (count > 0) Combo(dialog, id, CB_DELETESTRING, static_cast<WPARAM>(count - 1));
}

void SelectLastEntry(HWND dialog, int id) {
    LRESULT count = Combo(dialog, id, CB_GETCOUNT);
    if (count > 0) Combo(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(count - 1));
}

// OnSearch turns the Search key into Retry with another command id. Building the bar anew brings
// back the key under IDM_BT_SEARCH, the id that GreySearchKey addresses.
void RecreateSetupMenuBar(HWND dialog) {
    HWND bar = SHFindMenuBar(dialog);
    if (bar != nullptr) DestroyWindow(bar);
    CreateDialogMenuBar(dialog, MENU_GPS_SETUP);
}

void GreySearchKey(HWND dialog) {
    HWND bar = SHFindMenuBar(dialog);
    if (bar != nullptr) SendMessageW(bar, TB_ENABLEBUTTON, IDM_BT_SEARCH, MAKELONG(FALSE, 0));
}

// "Device:" and its list serve the Bluetooth receiver, "COM Port:" and its list the wired one.
void EnableReceiverControls(HWND dialog, BOOL bluetooth) {
    EnableWindow(GetDlgItem(dialog, IDC_DEVICE_LABEL), bluetooth);
    EnableWindow(GetDlgItem(dialog, IDC_DEVICE_LIST), bluetooth);
    EnableWindow(GetDlgItem(dialog, IDC_COM_LABEL), !bluetooth);
    EnableWindow(GetDlgItem(dialog, IDC_COM_LIST), !bluetooth);
}

void FillComList(HWND dialog) {
    wchar_t available[64];
    LoadText(IDS_COM_AVAILABLE, available, 64);
    for (int i = 0; i < COM_PORT_COUNT; ++i) {
        // An index is free when a virtual port can be registered on it (with no address).
        HANDLE probe = RegisterVirtualPortIndex(static_cast<DWORD>(i), 0);
        if (probe != nullptr) DeregisterDevice(probe);
        wchar_t entry[64];
        FormatComEntry(i, probe != nullptr, available, entry, 64);
        AddEntry(dialog, IDC_COM_LIST, entry);
    }
    Combo(dialog, IDC_COM_LIST, CB_SETCURSEL, static_cast<WPARAM>(ValidComPort(settings.comPort)));
}

void CreateFonts(HWND dialog) {
    const int height = GpsSetupFontHeight(screenMetrics.LayoutUnit);
    LOGFONTW normal = ViewFontDescription(height, FW_NORMAL);
    LOGFONTW bold = ViewFontDescription(height, FW_BOLD);
    normalFont = CreateFontIndirectW(&normal);
    boldFont = CreateFontIndirectW(&bold);
    for (int id : {IDC_DEVICE_LIST, IDC_BAUD_LIST, IDC_COM_LIST})
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont), TRUE);
    for (int id : {IDC_AUTO_SEARCH, IDC_DEVICE_LABEL, IDC_BAUD_LABEL, IDC_COM_LABEL})
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), TRUE);
}

// Clearing the handles makes a second call do nothing and keeps a deleted font from being used
// again.
void DeleteFonts() {
    if (normalFont != nullptr) DeleteObject(normalFont);
    if (boldFont != nullptr) DeleteObject(boldFont);
    normalFont = nullptr;
    boldFont = nullptr;
}

void LayOut(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    GpsSetupLayout layout = ComputeGpsSetupLayout(screenMetrics.LayoutUnit, client.right - client.left);
    for (int i = 0; i < GPS_SETUP_CONTROLS; ++i) {
        const RECT &r = layout.rects[i];
        MoveWindow(GetDlgItem(dialog, layout.ids[i]), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void OnInitDialog(HWND dialog) {
    ChooseFoundReceiver(1);
    gpsSetupDialog = dialog;
    searchThread = nullptr;
    searching = false;
    rememberedComSelection = ValidComPort(settings.comPort);
    SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    CreateDialogMenuBar(dialog, MENU_GPS_SETUP);

    const int count = btDeviceCount < 0 ? 0 : btDeviceCount > BT_TABLE_ENTRIES ? BT_TABLE_ENTRIES : btDeviceCount;
    for (int i = 0; i < count; ++i) AddEntry(dialog, IDC_DEVICE_LIST, btDeviceTable[i].name);
    Combo(dialog, IDC_DEVICE_LIST, CB_SETCURSEL, 0);

    for (const wchar_t *text : kBaudTexts) AddEntry(dialog, IDC_BAUD_LIST, text);
    Combo(dialog, IDC_BAUD_LIST, CB_SETCURSEL, static_cast<WPARAM>(ValidBaudIndex(settings.baudIndex)));

    FillComList(dialog);

    if (settings.useBluetooth) {
        AppendString(dialog, IDC_COM_LIST, IDS_COM_AUTOMATIC);
        CheckDlgButton(dialog, IDC_AUTO_SEARCH, BST_CHECKED);
        SelectLastEntry(dialog, IDC_COM_LIST);
    } else {
        GreySearchKey(dialog);
        CheckDlgButton(dialog, IDC_AUTO_SEARCH, BST_UNCHECKED);
        Combo(dialog, IDC_COM_LIST, CB_SETCURSEL, static_cast<WPARAM>(ValidComPort(settings.comPort)));
        AppendString(dialog, IDC_DEVICE_LIST, IDS_DEVICE_SYSTEM_SETTING);
        SelectLastEntry(dialog, IDC_DEVICE_LIST);
    }
    EnableReceiverControls(dialog, settings.useBluetooth ? TRUE : FALSE);
    CreateFonts(dialog);
    LayOut(dialog);
}

// Keeps the rule set up by OnInitDialog: only the list of the mode not in use carries the extra
// last entry. DeleteLastEntry depends on it, because with the rule broken it would remove a real
// device or port.
void OnAutoSearchClicked(HWND dialog) {
    RecreateSetupMenuBar(dialog);
    if (IsDlgButtonChecked(dialog, IDC_AUTO_SEARCH) == BST_CHECKED) {
        AppendString(dialog, IDC_COM_LIST, IDS_COM_AUTOMATIC);
        SelectLastEntry(dialog, IDC_COM_LIST);
        DeleteLastEntry(dialog, IDC_DEVICE_LIST);  // "System Setting", appended when unchecked
        Combo(dialog, IDC_DEVICE_LIST, CB_SETCURSEL, 0);
        EnableReceiverControls(dialog, TRUE);
    } else {
        GreySearchKey(dialog);
        DeleteLastEntry(dialog, IDC_COM_LIST);  // "Automatic"
        // The port chosen earlier is selected again; the list itself has lost it, since
        // "Automatic" was selected while the box was checked.
        Combo(dialog, IDC_COM_LIST, CB_SETCURSEL, static_cast<WPARAM>(rememberedComSelection));
        AppendString(dialog, IDC_DEVICE_LIST, IDS_DEVICE_SYSTEM_SETTING);
        SelectLastEntry(dialog, IDC_DEVICE_LIST);
        EnableReceiverControls(dialog, FALSE);
    }
}

// Closing the handle does not stop the thread, which runs on to its own end.
void CloseSearchHandle() {
    if (searchThread != nullptr) CloseHandle(searchThread);
    searchThread = nullptr;
}

// Every way out: a search still running reports to a dialog that is gone, which changes nothing.
void CloseDialog(HWND dialog) {
    CloseSearchHandle();
    // The wait cursor set by OnSearchBegin would otherwise stay, as OnSearchEnd is no longer
    // reached for this dialog.
    if (searching) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    searching = false;
    EndDialog(dialog, 0);
    // EndDialog only marks the dialog for closing, and the window exists until the dialog
    // procedure returns. With this cleared, a search message that still arrives is answered with
    // 0.
    gpsSetupDialog = nullptr;
}

void ShowThreadFailure(HWND dialog, const wchar_t *text) {
    MessageBoxW(dialog, text, kProgramCaption, MB_OK | MB_ICONERROR);
    CloseDialog(dialog);
}

// Turns the Search key into Retry, greys the soft keys and starts the search. The renaming has to
// come first, because EnableSetupSoftKeys finds the key by IDM_BT_RETRY, an id it does not have
// before.
void OnSearch(HWND dialog) {
    HWND bar = SHFindMenuBar(dialog);
    if (bar != nullptr) {
        wchar_t retry[32];
        LoadText(IDS_BT_RETRY, retry, 32);
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_COMMAND | TBIF_TEXT;
        info.idCommand = IDM_BT_RETRY;
        info.pszText = retry;
        SendMessageW(bar, TB_SETBUTTONINFOW, IDM_BT_SEARCH, reinterpret_cast<LPARAM>(&info));
    }
    EnableSetupSoftKeys(dialog, FALSE);
    // Returns without waiting for the inquiry; the thread's first message is handled once this
    // handler has gone back to the message loop.
    searchThread = StartSearchThread(dialog);
    if (searchThread == nullptr)
        ShowThreadFailure(dialog, kSearchStartFailure);
}

void OnRetry(HWND dialog) {
    EnableSetupSoftKeys(dialog, FALSE);
    // The handle of the previous search is closed before the variable is overwritten, or it would
    // leak.
    CloseSearchHandle();
    searchThread = StartSearchThread(dialog);
    if (searchThread == nullptr)
        ShowThreadFailure(dialog, kRetryStartFailure);
}

void OnCancel(HWND dialog) {
    CloseSearchHandle();
    btDeviceTable[0] = BluetoothDeviceEntry{};
    CopyText(btDeviceTable[0].name, settings.btDeviceName);
    btDeviceTable[0].address = settings.btDeviceAddress;
    btDeviceCount = settings.btDeviceName[0] != 0 && settings.btDeviceAddress != 0 ? 1 : 0;
    CloseDialog(dialog);
}

// Position 2 gives "14400" and so 14400; with nothing selected the link keeps the rate it has.
DWORD SelectedBaudRate(HWND dialog) {
    LRESULT selection = Combo(dialog, IDC_BAUD_LIST, CB_GETCURSEL);
    if (selection < 0 || selection >= GPS_SETUP_BAUD_COUNT) return serialLink.baudRate;
    return BaudRateFromText(kBaudTexts[selection]);
}

void OnDone(HWND dialog) {
    CloseSearchHandle();
    settings.comPort = rememberedComSelection;
    LRESULT baudSelection = Combo(dialog, IDC_BAUD_LIST, CB_GETCURSEL);
    if (baudSelection >= 0) settings.baudIndex = static_cast<int>(baudSelection);
    if (IsDlgButtonChecked(dialog, IDC_AUTO_SEARCH) == BST_CHECKED) {
        settings.useBluetooth = 1;
        if (btDeviceCount <= 0) {
            settings.btDeviceName[0] = L'\0';
            settings.btDeviceAddress = 0;
            btStartAddress = 0;
        } else {
            LRESULT selection = Combo(dialog, IDC_DEVICE_LIST, CB_GETCURSEL);
            const int count = btDeviceCount > BT_TABLE_ENTRIES ? BT_TABLE_ENTRIES : btDeviceCount;
            const int entry = selection >= 0 && selection < count ? static_cast<int>(selection) : 0;
            settings.btDeviceName[0] = L'\0';
            CopyText(settings.btDeviceName, btDeviceTable[entry].name);
            settings.btDeviceAddress = btDeviceTable[entry].address;
            btStartAddress = settings.btDeviceAddress;
            serialLink.baudRate = SelectedBaudRate(dialog);
        }
    } else {
        settings.useBluetooth = 0;
        serialLink.baudRate = SelectedBaudRate(dialog);
        std::swprintf(serialLink.portName, LINK_PORT_NAME_CHARS, L"COM%d:", ValidComPort(settings.comPort));
    }
    CloseDialog(dialog);
}

BOOL OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_AUTO_SEARCH:
        if (code == BN_CLICKED) OnAutoSearchClicked(dialog);
        return TRUE;
    case IDC_COM_LIST:
        if (code == CBN_SELCHANGE) {
            LRESULT selection = Combo(dialog, IDC_COM_LIST, CB_GETCURSEL);
            // Position 10, "Automatic", fails this test, so the last real port stays remembered.
            if (selection >= 0 && selection < COM_PORT_COUNT) rememberedComSelection = static_cast<int>(selection);
        }
        return TRUE;
    case IDM_BT_SEARCH: OnSearch(dialog); return TRUE;
    case IDM_BT_RETRY: OnRetry(dialog); return TRUE;
    case IDM_BT_SETUP_CANCEL:
    case IDCANCEL: OnCancel(dialog); return TRUE;
    case IDOK: OnDone(dialog); return TRUE;
    default: return FALSE;
    }
}

// The answer of a message sent to the dialog.
INT_PTR Answer(HWND dialog, LRESULT result) {
    // A dialog procedure's return value only says that the message was handled; the sender gets
    // the value stored here. SearchThread needs it, since it goes on only when the first message
    // is answered with something other than 0.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

INT_PTR GpsSetupDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: OnInitDialog(dialog); return TRUE;
    case WM_SIZE: LayOut(dialog); return FALSE;
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_CLOSE: OnCancel(dialog); return TRUE;
    case WM_APP_SEARCH_BEGIN:
        // The 0 makes SearchThread end without an inquiry.
        if (dialog != gpsSetupDialog) return Answer(dialog, 0);
        searching = true;
        return Answer(dialog, OnSearchBegin(dialog));
    case WM_APP_SEARCH_END:
        if (dialog != gpsSetupDialog || lParam == 0) return Answer(dialog, 0);
        searching = false;
        return Answer(dialog, OnSearchEnd(dialog, reinterpret_cast<const SearchOutcome *>(lParam)));
    // Also covers a dialog destroyed without passing through CloseDialog. After a normal close the
    // handles are already null, so this does no harm, and the comparison keeps it from clearing
    // the handle of a newer dialog.
    case WM_DESTROY:
        DeleteFonts();
        if (gpsSetupDialog == dialog) gpsSetupDialog = nullptr;
        CloseSearchHandle();
        return FALSE;
    default: return FALSE;
    }
}

// Modal: returns once the dialog has closed. The result is 0 for Done and Cancel alike, so callers
// find the outcome in the settings.
INT_PTR RunGpsSetupDialog(HWND owner) {
    // Comes first because the dialog template is looked up as soon as DialogBoxParamW runs.
    RegisterGpsSetupResources();
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_GPS_SETUP), owner, GpsSetupDialogProc, 0);
    return 0;
}

// --- pure parts ----------------------------------------------------------------------------------

GpsSetupLayout ComputeGpsSetupLayout(int unit, int clientWidth) {
    // A row is 1.2 units high. With unit 20, h is 24 and the rows start at 10, 54, 78, 112, 136,
    // 170 and 194: each list sits directly under its label (54 + 24 = 78), and half a unit
    // separates one pair from the next (78 + 24 + 10 = 112).
    const int h = unit * 6 / 5;
    const int ys[GPS_SETUP_CONTROLS] = {
        unit / 2, h + 3 * unit / 2, 2 * h + 3 * unit / 2, 2 * unit + 3 * h, 4 * h + 2 * unit, 5 * h + 5 * unit / 2,
        6 * h + 5 * unit / 2,
    };
    // Must keep the order of ys, since the two arrays are paired by index.
    const int ids[GPS_SETUP_CONTROLS] = {IDC_AUTO_SEARCH, IDC_DEVICE_LABEL, IDC_DEVICE_LIST, IDC_COM_LABEL,
                                         IDC_COM_LIST,    IDC_BAUD_LABEL,   IDC_BAUD_LIST};
    GpsSetupLayout layout;
    for (int i = 0; i < GPS_SETUP_CONTROLS; ++i) {
        layout.ids[i] = ids[i];
        // Leaves a margin of one unit on both sides: unit 20 and a client width of 240 give 20 to
        // 220.
        layout.rects[i] = RECT{unit, ys[i], unit + (clientWidth - 2 * unit), ys[i] + h};
    }
    return layout;
}

// One pixel less than the row height of ComputeGpsSetupLayout: unit 20 gives 23 in a row of 24.
int GpsSetupFontHeight(int unit) { return unit * 6 / 5 - 1; }

// Index 3 gives "COM3", followed by the given word in parentheses when the port is free.
void FormatComEntry(int index, int available, const wchar_t *availableWord, wchar_t *out, size_t size) {
    if (size == 0) return;
    if (available) std::swprintf(out, size, L"COM%d (%ls)", index, availableWord);
    else std::swprintf(out, size, L"COM%d", index);
    // Ends the text even when it did not fit and swprintf failed; the size check above keeps this
    // index valid.
    out[size - 1] = L'\0';
}

// Accepts digits only and returns 0 for null, empty or other text. "4800" grows through 4, 48 and
// 480 to 4800.
DWORD BaudRateFromText(const wchar_t *text) {
    DWORD rate = 0;
    if (text == nullptr || *text == 0) return 0;
    for (const wchar_t *p = text; *p != 0; ++p) {
        // The limit is tested before multiplying: from at most 100000000 the next value is at most
        // 1000000009, which fits in 32 bits.
        if (*p < L'0' || *p > L'9' || rate > 100000000u) return 0;
        rate = rate * 10 + static_cast<DWORD>(*p - L'0');
    }
    return rate;
}

// Reaches the first key by the id it has after OnSearch has renamed it; a bar still showing Search
// keeps that key's state.
void EnableSetupSoftKeys(HWND dialog, BOOL enable) {
    HWND bar = SHFindMenuBar(dialog);
    if (bar == nullptr) return;
    SendMessageW(bar, TB_ENABLEBUTTON, IDM_BT_RETRY, MAKELONG(enable ? TRUE : FALSE, 0));
    SendMessageW(bar, TB_ENABLEBUTTON, IDM_BT_SECOND_KEY, MAKELONG(enable ? TRUE : FALSE, 0));
}
