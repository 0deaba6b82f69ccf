// The standard controls: static text, buttons (push button, check box, group box), the drop-down
// list and the single-line edit. Each is a window class; create them from a dialog template or
// with CreateWindowExW(0, L"BUTTON", ...) as WS_CHILD windows of a dialog or any window.
//
// Notifications go to the parent as WM_COMMAND with LOWORD(wParam) the control id, HIWORD(wParam)
// the code and lParam the control. Controls draw in the font given by WM_SETFONT (the default GUI
// font until then), black text on white, greyed text when disabled.
//
// Window styles of the controls are plain DWORD constants, so they combine with WS_* freely.
//
// Texts (WM_SETTEXT, a list entry) hold at most PLATFORM_UI_TEXT_MAX characters; a longer one is
// refused (FALSE, CB_ERR) and nothing changes.
#pragma once
#include "platform/types.h"

#define PLATFORM_UI_TEXT_MAX 4096
// A drop-down list entry holds at most this many characters, so CB_GETLBTEXT always fits a
// MAX_PATH buffer.
#define PLATFORM_UI_LIST_TEXT_MAX (MAX_PATH - 1)

#define WC_STATICW L"STATIC"
#define WC_BUTTONW L"BUTTON"
#define WC_COMBOBOXW L"COMBOBOX"
#define WC_EDITW L"EDIT"

// WM_GETDLGCODE results: which keys a control keeps for itself inside a dialog.
enum : LRESULT {
    DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
    DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010, DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

// --- Static text ("STATIC") ------------------------------------------------------------------
// One line of text, top-aligned (vertically centred with SS_CENTERIMAGE); WS_BORDER frames it.
// Before drawing, the parent gets WM_CTLCOLORSTATIC (wParam the DC, lParam the control): a
// nonzero brush it returns fills the background, and the text colour it sets on the DC is used.
constexpr DWORD SS_LEFT = 0x0000, SS_CENTER = 0x0001, SS_RIGHT = 0x0002, SS_LEFTNOWORDWRAP = 0x000C,
                SS_NOPREFIX = 0x0080, SS_NOTIFY = 0x0100, SS_CENTERIMAGE = 0x0200;
enum : WORD { STN_CLICKED = 0 };  // with SS_NOTIFY

// --- Buttons ("BUTTON") ----------------------------------------------------------------------
// A push button and a check box notify BN_CLICKED when tapped (pressed and released inside) or
// when Space/Enter is pressed while they have the focus. BS_AUTOCHECKBOX toggles its check first.
constexpr DWORD BS_PUSHBUTTON = 0x0000, BS_DEFPUSHBUTTON = 0x0001, BS_CHECKBOX = 0x0002,
                BS_AUTOCHECKBOX = 0x0003, BS_GROUPBOX = 0x0007, BS_TYPEMASK = 0x000F,
                BS_LEFTTEXT = 0x0020;
enum : UINT {
    BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
    BM_CLICK = 0x00F5,
};
enum : UINT { BST_UNCHECKED = 0x0000, BST_CHECKED = 0x0001, BST_PUSHED = 0x0004, BST_FOCUS = 0x0008 };
enum : WORD { BN_CLICKED = 0 };

// --- Drop-down list ("COMBOBOX" with CBS_DROPDOWNLIST) ----------------------------------------
// A closed box shows the selected entry. A tap (or Enter, Space) drops the list below the box
// (above it when there is no room); a tap on an entry selects it and closes the list. Left and
// Right change the selection of a closed box, Up and Down that of an open list (and of a closed
// box outside a dialog; in a dialog they move the focus). Enter closes an open list, Escape too.
// Every change the user makes notifies CBN_SELCHANGE; CB_SETCURSEL does not.
constexpr DWORD CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003,
                CBS_SORT = 0x0100;
enum : UINT {
    CB_ADDSTRING = 0x0143,       // lParam text; the index, or CB_ERR
    CB_DELETESTRING = 0x0144,    // wParam index; the count left, or CB_ERR
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,       // CB_ERR when nothing is selected
    CB_GETLBTEXT = 0x0148,       // wParam index, lParam buffer of CB_GETLBTEXTLEN + 1 characters
                                 // (MAX_PATH is always enough); the length, or CB_ERR
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,    // wParam index (-1 appends), lParam text
    CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,       // wParam index (-1 clears); the index, or CB_ERR
    CB_SHOWDROPDOWN = 0x014F,    // wParam TRUE opens, FALSE closes
    CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151,
    CB_GETDROPPEDSTATE = 0x0157,
    CB_FINDSTRINGEXACT = 0x0158, // wParam start (-1: from the top), lParam text; ignores case
};
enum : LRESULT { CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2 };
enum : WORD { CBN_SELCHANGE = 1, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_DROPDOWN = 7,
              CBN_CLOSEUP = 8 };

// --- Single-line edit ("EDIT") ----------------------------------------------------------------
// Typing (WM_CHAR) inserts at the caret, replacing the selection; Backspace deletes before the
// caret (or the selection); Left/Right move the caret, Home/End jump. Gaining the focus selects
// the whole text. EN_CHANGE follows every change by the user or by WM_SETTEXT. ES_NUMBER takes
// digits only; a character past the limit (EM_LIMITTEXT, PLATFORM_UI_TEXT_MAX at most) is refused
// and EN_MAXTEXT sent. A tap focuses the edit (selecting its text); on a focused edit it places
// the caret.
constexpr DWORD ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002, ES_AUTOHSCROLL = 0x0080,
                ES_READONLY = 0x0800, ES_NUMBER = 0x2000;
enum : UINT {
    EM_GETSEL = 0x00B0,          // *wParam start, *lParam end (DWORD*), may be null; MAKELONG
    EM_SETSEL = 0x00B1,          // wParam start, lParam end (-1: to the end; start -1: none)
    EM_REPLACESEL = 0x00C2,      // lParam text
    EM_LIMITTEXT = 0x00C5,       // wParam limit (0: PLATFORM_UI_TEXT_MAX)
    EM_SETLIMITTEXT = EM_LIMITTEXT,
    EM_SETREADONLY = 0x00CF,
    EM_GETLIMITTEXT = 0x00D5,
};
enum : WORD { EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300,
              EN_UPDATE = 0x0400, EN_MAXTEXT = 0x0501 };
