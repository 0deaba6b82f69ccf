// Basic types and constants of the handheld-style interface the program is written against.
// Our own declarations: the program sees only these names, never a Linux or SDL header.
#pragma once
#include <cstddef>
#include <cstdint>

// A BOOL is a plain int, so a true result may be some nonzero value other than 1. Test it against
// FALSE, not TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// On 64-bit Linux a long is eight bytes, so the 32-bit names are built on fixed-width types
// instead.
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint64_t ULONGLONG;
typedef int64_t LONGLONG;
// The message parameters and results are as wide as a pointer, which lets a message carry a string
// or buffer address in them.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uint32_t COLORREF;
typedef uint32_t ATOM;
// A wchar_t is four bytes on Linux, so these strings can't be laid directly over UTF-16 data.
typedef const wchar_t *LPCWSTR;
typedef wchar_t *LPWSTR;
typedef char16_t WCHAR16;  // one UTF-16 unit, for file formats that store UTF-16

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Opaque handles. Each points at a platform object; the program only passes them around.
struct PlatformWindow;
struct PlatformGdiObject;
struct PlatformDc;
struct PlatformMenu;
struct PlatformKernelObject;
struct PlatformModule;
struct PlatformImageList;
typedef PlatformWindow *HWND;
typedef PlatformDc *HDC;
typedef PlatformGdiObject *HGDIOBJ;
// The bitmap, pen, brush and font handles are one and the same type, so the compiler won't notice
// when one is passed for another.
typedef PlatformGdiObject *HBITMAP;
typedef PlatformGdiObject *HPEN;
typedef PlatformGdiObject *HBRUSH;
typedef PlatformGdiObject *HFONT;
typedef PlatformMenu *HMENU;
typedef PlatformKernelObject *HANDLE;
typedef PlatformModule *HINSTANCE;
typedef PlatformModule *HMODULE;
typedef PlatformImageList *HIMAGELIST;
typedef void *HICON;
typedef void *HCURSOR;

// This is all one bits, not null, so a null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INFINITE 0xFFFFFFFFu
#define MAX_PATH 260

// The width is right - left and the height bottom - top, so right and bottom lie just past the
// last pixel.
struct RECT { LONG left, top, right, bottom; };
struct POINT { LONG x, y; };
struct SIZE { LONG cx, cy; };

// Red sits in the lowest byte and blue in the third: RGB(1, 2, 3) is 0x030201. The channels are
// masked to eight bits, so 256 wraps to 0.
inline constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high half is widened before the shift, which keeps a value of 0x8000 or more out of a signed
// int's sign bit.
inline constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// The cast to short brings back the sign: a low word of 0xFFF6 gives -10. Captured stylus
// positions left of or above a window need this.
inline constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<uintptr_t>(lp))); }
inline constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<uintptr_t>(lp))); }
// Both values are cut to 16 bits. MAKELPARAM(-10, 5) gives 0x0005FFF6, from which GET_X_LPARAM
// reads -10 again.
inline constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
inline constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}

struct FILETIME { DWORD dwLowDateTime, dwHighDateTime; };
struct SYSTEMTIME { WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds; };

// Window messages.
enum : UINT {
    WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SETTINGCHANGE = 0x001A,
    WM_WININICHANGE = 0x001A, WM_SHOWWINDOW = 0x0018, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
    WM_NOTIFY = 0x004E, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
    WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_TIMER = 0x0113, WM_INITMENUPOPUP = 0x0117,
    WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_MOUSEWHEEL = 0x020A,
    // The program's own numbers below start just above WM_USER: 1025 is WM_USER + 1 and 1029 is
    // WM_USER + 5.
    WM_USER = 0x0400, WM_APP = 0x8000,
};
#define SETTINGCHANGE_RESET 0x3002

// Program messages (sent from the reader thread).
enum : UINT { WM_APP_FIX_UPDATE = 1025, WM_APP_RMC_TIME = 1029 };

// Error codes returned by GetLastError.
enum : DWORD {
    ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3, ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6, ERROR_NOT_ENOUGH_MEMORY = 8, ERROR_SHARING_VIOLATION = 32,
    ERROR_FILE_EXISTS = 80, ERROR_INVALID_PARAMETER = 87, ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_ALREADY_EXISTS = 183, ERROR_FILENAME_EXCED_RANGE = 206, ERROR_NO_MORE_FILES = 18,
    ERROR_TIMEOUT = 1460, ERROR_DEVICE_NOT_CONNECTED = 1167, ERROR_DEVICE_REMOVED = 2250,
};

// The mouse wheel (a desktop's, the handheld has none): WM_MOUSEWHEEL's wParam carries the turn
// in its high word, WHEEL_DELTA a notch, positive away from the user; lParam the screen point.
#define WHEEL_DELTA 120
inline constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(static_cast<uintptr_t>(wp))); }

// Virtual keys.
enum : UINT {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_F1 = 0x70, VK_F2 = 0x71,
    // The soft keys are the same codes as F1 and F2, so code that tests for one also matches the
    // other.
    VK_F8 = 0x77, VK_MULTIPLY = 0x6A, VK_TSOFT1 = VK_F1, VK_TSOFT2 = VK_F2,
};

// Dialog and message-box results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
