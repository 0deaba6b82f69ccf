// Dialogs from templates the program registers at start, modal and modeless, and the handheld's
// full-screen dialog initialisation.
//
// A dialog is a window of class "PlatformDialog" with white background. Creation makes the
// controls of the template (in order, as children with their ids), gives each the dialog font
// (WM_SETFONT, the default GUI font), then sends WM_INITDIALOG (wParam the first control with
// WS_TABSTOP, lParam the caller's parameter); a nonzero result gives that control the focus.
// The dialog procedure sees every message from WM_INITDIALOG on; it returns nonzero for a
// message it handled (with the result in DWLP_MSGRESULT where one matters), else the default
// processing runs: WM_CLOSE ends the dialog with IDCANCEL; a full-screen dialog follows a screen
// rotation (WM_SETTINGCHANGE) by resizing itself first, so WM_SIZE arrives before the procedure
// sees the setting change.
//
// Keys (IsDialogMessageW, which the modal loop calls): the Back key VK_ESCAPE acts as backspace
// in a focused edit control (as SHSendBackToFocusWindow does) and otherwise sends WM_COMMAND
// IDCANCEL; Up, Down and Tab move the focus between WS_TABSTOP controls unless the focused
// control wants those keys (WM_GETDLGCODE); every other key goes to the focus window, which is
// the dialog itself when no control has the focus.
#pragma once
#include "platform/types.h"
#include "platform/ui/menu.h"
#include "platform/window.h"

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Byte offsets of the dialog's window data (Get/SetWindowLongPtrW).
enum : int { DWLP_MSGRESULT = 0, DWLP_USER = 8, DWL_MSGRESULT = 0, DWL_USER = 8 };

// Dialog styles (recorded; only DS_PIXELS changes the units of the template).
constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CENTER = 0x0800;

// --- Templates ---------------------------------------------------------------------------------
// One row per control. Classes: "STATIC", "BUTTON", "COMBOBOX", "EDIT", "SysListView32" (any
// registered class works). WS_CHILD is implied; the style says the rest (WS_VISIBLE, WS_TABSTOP,
// WS_DISABLED, WS_BORDER and the class's own styles in the low 16 bits).
//
//   static const PlatformDialogControlResource kOptionsControls[] = {
//       {L"STATIC", L"General", 1151, WS_VISIBLE | SS_LEFT, 0, 4, 4, 120, 10},
//       {L"BUTTON", L"Keep backlight on", 1146,
//        WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 18, 120, 10},
//       {L"COMBOBOX", nullptr, 1148, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 4, 60, 120, 60},
//   };
//   static const PlatformDialogResource kOptions = {
//       L"Satrova", WS_VISIBLE, 0, 0, 0, 160, 200, kOptionsControls, 3};
//
// Positions and sizes are dialog units (x: a quarter of the font's average character width,
// y: an eighth of its height) unless the dialog's style holds DS_PIXELS, then pixels. A combo
// box's height is that of its dropped list; the closed box is one row high.
constexpr DWORD DS_PIXELS = 0x0001;
struct PlatformDialogControlResource {
    const wchar_t *className;
    const wchar_t *text;       // null: empty
    int id;
    DWORD style;
    DWORD exStyle;
    int x, y, cx, cy;
};
struct PlatformDialogResource {
    const wchar_t *caption;
    DWORD style;               // WS_VISIBLE shows a modeless dialog at creation; DS_PIXELS
    DWORD exStyle;
    int x, y, cx, cy;
    const PlatformDialogControlResource *controls;
    int controlCount;
};
// Registers (or replaces) dialog resource `id`; the tables are copied. FALSE for a missing
// class name or a text longer than PLATFORM_UI_TEXT_MAX (controls.h).
BOOL PlatformRegisterDialogResource(int id, const PlatformDialogResource *res);

// --- Running dialogs ---------------------------------------------------------------------------
// Modal: disables the owner, runs a nested message loop (timers, messages sent from other
// threads and the paints of every window keep running) until EndDialog, then destroys the
// dialog, re-enables the owner and returns EndDialog's result. -1 when the dialog cannot be made
// (unknown template, a control class that does not exist). When the dialog is destroyed from
// outside before EndDialog (e.g. with its owner), or the loop meets WM_QUIT (posted again for the
// outer loop), the result is 0.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBoxW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParamW(instance, name, owner, proc, 0);
}
// Modeless: returns the dialog (shown if the template says WS_VISIBLE), null on failure. The
// caller's loop passes messages through IsDialogMessageW if it wants the dialog keys.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialogW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParamW(instance, name, owner, proc, 0);
}
// Ends a modal dialog with `result` (its loop returns after the current message); a modeless
// dialog is hidden (destroy it with DestroyWindow). FALSE if `dialog` is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Handles the dialog keys above for messages meant for `dialog` or its controls; TRUE if it did.
BOOL IsDialogMessageW(HWND dialog, MSG *msg);
// The default processing described above, for dialog procedures that want it explicitly.
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Converts a rectangle of dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT *rect);

// --- Controls of a dialog -------------------------------------------------------------------
// GetDlgItem and GetDlgCtrlID are in platform/window.h. Each of these fails (FALSE / 0 / text
// empty) for an unknown control id.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// Copies at most maxCount - 1 characters, always terminated; returns the number copied.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// *translated is FALSE for an unknown id or text that is not a number.
UINT GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
// BST_CHECKED / BST_UNCHECKED (controls.h).
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- Full-screen initialisation --------------------------------------------------------------
// The handheld's full-screen dialogs: a title strip at the top of the screen (the dialog's
// caption, and with SHIDIF_DONEBUTTON the "ok" Done button, which sends WM_COMMAND IDOK), the
// dialog below it down to the menu bar (SHIDIF_SIZEDLG, SHIDIF_SIZEDLGFULLSCREEN) or to the
// bottom of the screen (SHIDIF_FULLSCREENNOMENUBAR). The title strip is PlatformMenuBarHeight()
// high. The dialog keeps this placement across screen rotations.
enum : DWORD { SHIDIM_FLAGS = 0x0001 };
enum : DWORD {
    SHIDIF_DONEBUTTON = 0x0001, SHIDIF_SIZEDLG = 0x0002, SHIDIF_SIZEDLGFULLSCREEN = 0x0004,
    SHIDIF_SIPDOWN = 0x0008, SHIDIF_FULLSCREENNOMENUBAR = 0x0010, SHIDIF_EMPTYMENU = 0x0020,
    SHIDIF_WANTSCROLLBAR = 0x0040,
};
struct SHINITDLGINFO {
    DWORD dwMask;     // SHIDIM_FLAGS
    HWND hDlg;
    DWORD dwFlags;    // SHIDIF_*
};
// FALSE for a window that is no dialog.
BOOL SHInitDialog(SHINITDLGINFO *info);
// Shows or hides the Done button of a full-screen dialog.
enum : DWORD { SHDB_SHOW = 0x0001, SHDB_HIDE = 0x0002 };
BOOL SHDoneButton(HWND dialog, DWORD state);
// The handheld's Back key handling: an edit control with the focus deletes the character before
// its caret. Any message is accepted (the dialog passes on what it got).
void SHSendBackToFocusWindow(UINT msg, WPARAM wParam, LPARAM lParam);

// Common controls come ready; these exist for the program's start-up call.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
enum : DWORD { ICC_LISTVIEW_CLASSES = 0x0001, ICC_BAR_CLASSES = 0x0004 };
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init);
void InitCommonControls();
