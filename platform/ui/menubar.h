// Soft-key menu bars: a bar docked at the bottom of the screen with two soft keys, made for a
// window from a registered menu resource (menu.h).
//
// The bar is a window (class "PlatformMenuBar") owned by its parent, as wide as the screen and
// PlatformMenuBarHeight() high (26 pixels at 96 dpi, 52 at 192); its window rectangle is what a
// layout subtracts. A drop-down soft key opens its pop-up above the bar; a plain soft key posts
// WM_COMMAND (LOWORD(wParam) its command, HIWORD 0, lParam the bar) to the parent. A greyed or
// indeterminate key ignores taps. The bar is destroyed with its parent, or by DestroyWindow.
// The keys VK_TSOFT1 / VK_TSOFT2 press the left and right key of the active window's bar.
#pragma once
#include "platform/types.h"

struct SHMENUBARINFO {
    DWORD cbSize;          // sizeof(SHMENUBARINFO), or 36, the size of the handheld's record
    HWND hwndParent;
    DWORD dwFlags;         // SHCMBF_*
    UINT nToolBarId;       // the menu resource number
    HINSTANCE hInstRes;
    int nBmpId;            // no bitmaps: 0
    int cBmpImages;        // 0
    HWND hwndMB;           // out: the bar
    COLORREF clrBk;        // used with SHCMBF_COLORBK only
};
#define PLATFORM_SHMENUBARINFO_RECORD_SIZE 36

enum : DWORD {
    SHCMBF_EMPTYBAR = 0x0001,   // a bar without keys
    SHCMBF_HIDDEN = 0x0002,     // created hidden
    SHCMBF_HIDESIPBUTTON = 0x0004,
    SHCMBF_COLORBK = 0x0008,
    SHCMBF_HMENU = 0x0010,      // nToolBarId names a menu resource whose pop-ups become the keys
};

// FALSE (hwndMB null, last error set) for a bad record size, a missing parent, an unknown resource.
BOOL SHCreateMenuBar(SHMENUBARINFO *info);
// The bar made for `parent` (the most recent one still alive), else null.
HWND SHFindMenuBar(HWND parent);
// Height of a menu bar on this screen in pixels.
int PlatformMenuBarHeight();

// Button records of the bar (the soft keys are its buttons 0 and 1).
enum : BYTE {
    TBSTATE_CHECKED = 0x01, TBSTATE_PRESSED = 0x02, TBSTATE_ENABLED = 0x04,
    TBSTATE_HIDDEN = 0x08, TBSTATE_INDETERMINATE = 0x10,
};
enum : BYTE { TBSTYLE_BUTTON = 0x00, TBSTYLE_SEP = 0x01, TBSTYLE_DROPDOWN = 0x08,
              TBSTYLE_AUTOSIZE = 0x10 };

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[2];
    UINT_PTR dwData;       // a drop-down key: its pop-up HMENU
    INT_PTR iString;       // the label (a const wchar_t *, valid until the key changes)
};

enum : DWORD {
    TBIF_IMAGE = 0x0001, TBIF_TEXT = 0x0002, TBIF_STATE = 0x0004, TBIF_STYLE = 0x0008,
    TBIF_LPARAM = 0x0010, TBIF_COMMAND = 0x0020, TBIF_SIZE = 0x0040,
    TBIF_BYINDEX = 0x80000000u,  // wParam is the button index instead of a command
};
struct TBBUTTONINFOW {
    UINT cbSize;           // sizeof(TBBUTTONINFOW)
    DWORD dwMask;          // TBIF_*
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    UINT_PTR lParam;       // the button's data (the pop-up HMENU of a drop-down key)
    LPWSTR pszText;
    int cchText;           // buffer size for TB_GETBUTTONINFOW
};
typedef TBBUTTONINFOW TBBUTTONINFO;

// Messages to the bar. "command" is a soft key's command; unknown commands and indexes give
// FALSE / -1 / null and change nothing.
enum : UINT {
    TB_ENABLEBUTTON = 0x0701,      // wParam command, LOWORD(lParam) enable; TRUE if found
    TB_INDETERMINATE = 0x0705,     // wParam command, LOWORD(lParam) indeterminate (grey)
    TB_ISBUTTONENABLED = 0x0709,   // wParam command
    TB_SETSTATE = 0x0711,          // wParam command, LOWORD(lParam) TBSTATE_*
    TB_GETSTATE = 0x0712,          // wParam command; -1 if none
    TB_GETBUTTON = 0x0717,         // wParam index, lParam TBBUTTON*; TRUE if filled
    TB_BUTTONCOUNT = 0x0718,
    TB_COMMANDTOINDEX = 0x0719,    // wParam command; -1 if none
    TB_GETBUTTONINFOW = 0x073F,    // wParam command (or index with TBIF_BYINDEX), lParam
                                   // TBBUTTONINFOW*; the index, or -1
    TB_SETBUTTONINFOW = 0x0740,    // the same; TRUE if changed. A text longer than
                                   // PLATFORM_MENU_TEXT_MAX fails.
    SHCMBM_SETSUBMENU = 0x0790,    // wParam command, lParam HMENU: the key's pop-up; the old one
    SHCMBM_GETSUBMENU = 0x0791,    // lParam command: the pop-up of that key, else null
    SHCMBM_GETMENU = 0x0792,       // the menu that holds the bar's pop-ups
};
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
