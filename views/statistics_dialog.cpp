/*
 * Runs the modal statistics table and routes its messages. OnInitDialog publishes the dialog in
 * the shared window handles, lets the main window's handler act on it and then lays it out;
 * WM_SIZE repeats the layout. Fix updates, clock messages, commands and keys go on through
 * HandToMainWindow and are then answered as handled. OnDestroy releases the fonts and takes the
 * dialog out of the shared handles again.
 */
#include "views/statistics_dialog.h"

#include "shell/program_window.h"
#include "shell/menu_bar.h"
#include "shell/notify_window.h"
#include "gps/link_timers.h"
#include "nmea/link_state.h"
#include "shell/screen_metrics.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "views/statistics_layout.h"
#include "views/view_fix.h"
#include "shell/view_font.h"

HWND statisticsDialog = nullptr;


namespace {

// Owned here from SetFonts until DeleteFonts. The two heights record what the fonts were made for,
// so a new layout of the same size can keep them.
HFONT cellFont = nullptr;
HFONT titleFont = nullptr;
int cellFontHeight = 0;
int titleFontHeight = 0;

HFONT MakeFont(int height, int weight) {
    LOGFONTW description = ViewFontDescription(height, weight);
    return CreateFontIndirectW(&description);
}

// The fonts of the heights the layout asks for; new ones are set on the controls before the old
// ones are deleted, so no control ever holds a deleted font.
void SetFonts(HWND dialog, int cellHeight, int titleHeight) {
    // The handles are tested as well as the heights, so a font that could not be created is tried
    // again at the next layout.
    if (cellFont && titleFont && cellHeight == cellFontHeight && titleHeight == titleFontHeight) return;
    HFONT oldCell = cellFont, oldTitle = titleFont;
    cellFont = MakeFont(cellHeight, 0);
    titleFont = MakeFont(titleHeight, 700);
    cellFontHeight = cellHeight;
    titleFontHeight = titleHeight;
    // WM_SETFONT does not pass ownership: the control merely uses the handle, and deleting the
    // font stays the job of this code.
    SendDlgItemMessageW(dialog, STATS_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont), TRUE);
    for (int row = 0; row < STATS_ROWS; row++)
        for (int column = 0; column < STATS_COLUMNS; column++)
            SendDlgItemMessageW(dialog, StatisticsCellId(row, column), WM_SETFONT, reinterpret_cast<WPARAM>(cellFont),
                                TRUE);
    if (oldCell) DeleteObject(oldCell);
    if (oldTitle) DeleteObject(oldTitle);
}

// Clearing the handles makes SetFonts build new fonts when the dialog is opened again, instead of
// reusing deleted ones.
void DeleteFonts() {
    if (cellFont) DeleteObject(cellFont);
    if (titleFont) DeleteObject(titleFont);
    cellFont = nullptr;
    titleFont = nullptr;
    cellFontHeight = 0;
    titleFontHeight = 0;
}

// MoveWindow wants a width and a height, not the far corner: {24, 30, 72, 48} becomes 48 by 18 at
// (24, 30).
void Place(HWND dialog, int id, RECT r) {
    MoveWindow(GetDlgItem(dialog, id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void LayOut(HWND dialog) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    HDC dc = GetDC(dialog);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(dialog, dc);
    const StatisticsLayout layout = StatisticsLayoutFor(client, screenMetrics.LayoutUnit, dpiX, dpiY);
    SetFonts(dialog, layout.cellFontHeight, layout.titleFontHeight);
    Place(dialog, STATS_TITLE, layout.title);
    for (int row = 0; row < STATS_ROWS; row++)
        for (int column = 0; column < STATS_COLUMNS; column++)
            Place(dialog, StatisticsCellId(row, column), layout.cell[row][column]);
    // Without a valid fix the satellites' values mean nothing.
    if (!ViewLinkValidFix()) {
        // Starts at row 1 because row 0 is the header, whose texts must stay.
        for (int row = 1; row < STATS_ROWS; row++)
            for (int column = 0; column < STATS_COLUMNS; column++)
                SetDlgItemTextW(dialog, StatisticsCellId(row, column), L"0");
    }
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

void OnInitDialog(HWND dialog) {
    SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    // Both handles are set before the main window's handler runs, so code reached from there
    // already finds this dialog open.
    statisticsDialog = dialog;
    notificationWindow = dialog;
    CreateProgramMenuBar(dialog, MENU_MAIN);
    HandToMainWindow(dialog, WM_INITDIALOG, 0, 0);
    // Comes after the handler, so without a valid fix the zeros replace what it may have written
    // into the satellite rows.
    LayOut(dialog);
}

// Start and Stop GPS bind the blink and track timers and the menu item to the window they are
// given; the dialog ends long before the link does, so they go to the main window, and the
// dialog's own menu follows.
void OnStartStop(HWND dialog, int command) {
    HandToMainWindow(mainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0);
    // The command has been handled by now, so the window is checked again, and LinkRunning gives
    // the state actually reached rather than the one asked for.
    if (IsWindow(dialog)) SetStartStopMenuItem(dialog, LinkRunning());
}

void OnCommandMessage(HWND dialog, WPARAM wParam, LPARAM lParam) {
    const int command = LOWORD(wParam);
    if ((command == CMD_START_GPS || command == CMD_STOP_GPS) && mainWindow) {
        OnStartStop(dialog, command);
        return;
    }
    HandToMainWindow(dialog, WM_COMMAND, wParam, lParam);
}

void OnDestroy(HWND dialog) {
    DeleteFonts();
    // Cleared only if it still names this dialog, so a handle already changed elsewhere is left
    // alone.
    if (statisticsDialog == dialog) statisticsDialog = nullptr;
    // Destroyed without being ended (with its owner): nothing may be sent to it any more.
    if (notificationWindow.load() == dialog) notificationWindow = IsWindow(mainWindow) ? mainWindow : nullptr;
}

// A dialog procedure's return value only says that the message was handled; its result travels in
// DWLP_MSGRESULT. Set it last, since messages handled in between can overwrite it.
INT_PTR Answer(HWND dialog, LRESULT result) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

INT_PTR StatisticsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // FALSE tells the dialog manager not to set the default keyboard focus.
    case WM_INITDIALOG: OnInitDialog(dialog); return FALSE;
    case WM_SIZE: LayOut(dialog); return FALSE;
    case WM_APP_FIX_UPDATE:
        HandToMainWindow(dialog, WM_APP_FIX_UPDATE, wParam, lParam);
        return Answer(dialog, 0);
    case WM_APP_RMC_TIME:
        HandToMainWindow(dialog, WM_APP_RMC_TIME, wParam, lParam);
        return Answer(dialog, 0);
    case WM_COMMAND:
        OnCommandMessage(dialog, wParam, lParam);
        return Answer(dialog, 0);
    case WM_INITMENUPOPUP:
        HandToMainWindow(dialog, WM_INITMENUPOPUP, wParam, lParam);
        return Answer(dialog, 0);
    case WM_KEYDOWN:
        HandToMainWindow(dialog, WM_KEYDOWN, wParam, lParam);
        return Answer(dialog, 0);
    case WM_SETTINGCHANGE:
        if (wParam != SETTINGCHANGE_RESET || !mainWindow) return FALSE;
        HandToMainWindow(mainWindow, WM_SETTINGCHANGE, wParam, lParam);
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
        return Answer(dialog, 0);
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    default: return FALSE;
    }
}

INT_PTR RunStatisticsDialog(HWND owner) {
    RegisterStatisticsResources();
    // DialogBoxParamW returns -1 when the dialog cannot be created, and that reaches the caller
    // unchanged.
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_STATISTICS), owner,
                           StatisticsDialogProc, 0);
}
