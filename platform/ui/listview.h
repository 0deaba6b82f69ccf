// The list view ("SysListView32") in report view: rows of text columns with a small icon in the
// first column, one selected and focused row, a vertical scroll bar when the rows do not fit.
//
// Rows are as high as the state image list (LVM_SETIMAGELIST with LVSIL_STATE) when there is
// one, else the larger of the small icons and the font's cell height + 2. Column 0 starts with
// the row's small icon. When the scroll bar shows, column 0 gives up the width it takes.
//
// Input: a tap on a row selects and focuses it (LVN_ITEMCHANGED for each row whose state
// changed), its release on the same row sends NM_CLICK and then LVN_ITEMACTIVATE (and posts a
// WM_NULL to the parent, see menu.h); Up and Down
// move the selection (and keep it in view), Enter sends NM_RETURN and LVN_ITEMACTIVATE; every
// key-down is first reported as LVN_KEYDOWN. The scroll bar scrolls by a row (its arrows), by a
// page (its track) or follows the stylus (its thumb). Notifications are WM_NOTIFY to the parent
// (wParam the control id, lParam the NMHDR).
//
// Text of a cell is at most PLATFORM_UI_TEXT_MAX characters (a longer one fails the call).
// Indexes out of range fail (FALSE / -1) and change nothing.
#pragma once
#include "platform/types.h"

#define WC_LISTVIEWW L"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

constexpr DWORD LVS_ICON = 0x0000, LVS_REPORT = 0x0001, LVS_SMALLICON = 0x0002, LVS_LIST = 0x0003,
                LVS_TYPEMASK = 0x0003, LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008,
                LVS_SORTASCENDING = 0x0010, LVS_SORTDESCENDING = 0x0020,
                LVS_SHAREIMAGELISTS = 0x0040, LVS_NOLABELWRAP = 0x0080, LVS_NOSCROLL = 0x2000,
                LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
// Extended styles are kept as given; full-row selection is how rows always highlight.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001, LVS_EX_FULLROWSELECT = 0x0020,
                LVS_EX_ONECLICKACTIVATE = 0x0040;

enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };

enum : int { LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002 };
enum : UINT { LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008 };
struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};

enum : UINT { LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008 };
enum : UINT { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004,
              LVIS_DROPHILITED = 0x0008, LVIS_STATEIMAGEMASK = 0xF000 };
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;      // LVM_GETITEMW / LVM_GETITEMTEXTW: the buffer, cchTextMax characters
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};

enum : UINT { LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002 };
enum : UINT { LVFI_PARAM = 0x0001, LVFI_STRING = 0x0002, LVFI_PARTIAL = 0x0008, LVFI_WRAP = 0x0020 };
struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

// Sorting: LVM_SORTITEMS passes the rows' lParams, LVM_SORTITEMSEX their indexes, with the
// caller's value. The rows stay where they are until the sort is over, so the callback may read
// them (LVM_GETITEMW, LVM_GETITEMTEXTW, LVM_FINDITEMW). The sort is stable, and a callback that
// contradicts itself gives some order, never a crash.
typedef int (*PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParam);

enum : UINT {
    LVM_FIRST = 0x1000,
    LVM_GETIMAGELIST = LVM_FIRST + 2,         // wParam LVSIL_*
    LVM_SETIMAGELIST = LVM_FIRST + 3,         // wParam LVSIL_*, lParam HIMAGELIST; the old one
    LVM_GETITEMCOUNT = LVM_FIRST + 4,
    LVM_DELETEITEM = LVM_FIRST + 8,
    LVM_DELETEALLITEMS = LVM_FIRST + 9,
    LVM_GETNEXTITEM = LVM_FIRST + 12,         // wParam start (-1: from the top), LOWORD(lParam) LVNI_*
    LVM_GETITEMRECT = LVM_FIRST + 14,         // wParam row, lParam RECT* (client coordinates)
    LVM_ENSUREVISIBLE = LVM_FIRST + 19,       // wParam row
    LVM_SCROLL = LVM_FIRST + 20,              // lParam pixels down (rounded to rows)
    LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
    LVM_SETCOLUMNWIDTH = LVM_FIRST + 30,      // wParam column, LOWORD(lParam) width
    LVM_GETTOPINDEX = LVM_FIRST + 39,
    LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
    LVM_SETITEMSTATE = LVM_FIRST + 43,        // wParam row (-1: every row), lParam LVITEMW*
    LVM_GETITEMSTATE = LVM_FIRST + 44,        // wParam row, lParam mask
    LVM_SORTITEMS = LVM_FIRST + 48,           // wParam sortParam, lParam PFNLVCOMPARE
    LVM_GETSELECTEDCOUNT = LVM_FIRST + 50,
    LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54,  // wParam mask (0: all), lParam styles
    LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55,
    LVM_GETITEMW = LVM_FIRST + 75,
    LVM_SETITEMW = LVM_FIRST + 76,
    LVM_INSERTITEMW = LVM_FIRST + 77,         // the new row's index, or -1
    LVM_SORTITEMSEX = LVM_FIRST + 81,
    LVM_FINDITEMW = LVM_FIRST + 83,           // wParam start (-1: from the top), lParam
                                              // LVFINDINFOW*; LVFI_STRING matches the whole
                                              // text of column 0 without regard to case
    LVM_INSERTCOLUMNW = LVM_FIRST + 97,       // wParam position, lParam LVCOLUMNW*
    LVM_GETITEMTEXTW = LVM_FIRST + 115,       // wParam row, lParam LVITEMW* (iSubItem, buffer)
    LVM_SETITEMTEXTW = LVM_FIRST + 116,       // wParam row, lParam LVITEMW* (iSubItem, pszText)
};
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW
typedef LVITEMW LVITEM;
typedef LVCOLUMNW LVCOLUMN;
typedef LVFINDINFOW LVFINDINFO;

// --- Notifications ---------------------------------------------------------------------------
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
enum : UINT {
    NM_CLICK = 0u - 2u, NM_DBLCLK = 0u - 3u, NM_RETURN = 0u - 4u, NM_SETFOCUS = 0u - 7u,
    NM_KILLFOCUS = 0u - 8u,
    LVN_ITEMCHANGING = 0u - 100u, LVN_ITEMCHANGED = 0u - 101u, LVN_INSERTITEM = 0u - 102u,
    LVN_DELETEITEM = 0u - 103u, LVN_DELETEALLITEMS = 0u - 104u, LVN_ITEMACTIVATE = 0u - 114u,
    LVN_KEYDOWN = 0u - 155u,
};
// LVN_ITEMCHANGED (uChanged LVIF_STATE, the old and new LVIS_* states), LVN_DELETEITEM.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW NM_LISTVIEW;
// NM_CLICK, NM_RETURN and LVN_ITEMACTIVATE: iItem is the row (-1 for a tap below the rows).
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
