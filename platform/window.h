// The window manager: classes, windows, the message queue, painting, timers, focus and input.
//
// Threads: every window belongs to the thread that created it, and each thread has its own queue
// (posted messages, incoming sent messages, timers, the quit flag). SendMessageW to a window of
// another thread blocks until that thread has handled it; while a thread waits in GetMessageW,
// PeekMessageW, WaitMessage or its own cross-thread SendMessageW it handles messages sent to it.
// A send to a window destroyed meanwhile returns 0.
//
// Painting: one screen frame buffer (profile width x height). WM_PAINT is made by GetMessageW /
// PeekMessageW when nothing else is pending and a window has an update region (its bounding
// rectangle). A window paints inside its visible client area only; windows above it in z-order
// that it overlapped are repainted after it. Z-order: top-level windows in creation / activation
// order (WS_EX_TOPMOST ones above the rest), children above their parent in creation order.
#pragma once
#include "platform/types.h"

typedef intptr_t LONG_PTR;
typedef LRESULT (*WNDPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hwnd, UINT msg, UINT_PTR idEvent, DWORD time);

// Messages beyond the basic set of types.h.
enum : UINT {
    WM_CANCELMODE = 0x001F, WM_WINDOWPOSCHANGED = 0x0047, WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082, WM_GETDLGCODE = 0x0087, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
    WM_CAPTURECHANGED = 0x0215,
};

// Class styles.
enum : UINT { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_PARENTDC = 0x0080 };

// Window styles. The low 16 bits belong to the window class (button, edit and list styles).
enum : DWORD {
    WS_OVERLAPPED = 0x00000000u, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u, WS_CLIPSIBLINGS = 0x04000000u,
    WS_CLIPCHILDREN = 0x02000000u, WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u,
    WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u,
    WS_SYSMENU = 0x00080000u, WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u,
};
// WS_BORDER gives a one-pixel black frame drawn by the window manager; the client area is inside.
// Other frame styles are recorded but draw nothing.
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001u, WS_EX_TOPMOST = 0x00000008u, WS_EX_CLIENTEDGE = 0x00000200u,
    WS_EX_CONTROLPARENT = 0x00010000u, WS_EX_NOACTIVATE = 0x08000000u,
};

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;           // bytes reachable with Get/SetWindowLong(Ptr)W at offsets >= 0
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;     // erases the update region unless WM_ERASEBKGND returns nonzero
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// lParam of WM_CREATE and WM_NCCREATE.
struct CREATESTRUCTW {
    void *lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;      // client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Classes. A class name is unique per process; registering it twice fails (returns 0).
ATOM RegisterClassW(const WNDCLASSW *wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW *out);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);

// Creation. CW_USEDEFAULT for x (and then w) gives the whole screen for top-level windows and
// 0,0,0,0 for children. For WS_CHILD windows `menu` is the control id. Sends WM_NCCREATE,
// WM_CREATE (lParam: CREATESTRUCTW*; -1 destroys the window and CreateWindowExW returns null),
// then WM_SIZE and, with WS_VISIBLE, WM_SHOWWINDOW; a visible window starts wholly invalid.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void *param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, void *param) {
    return CreateWindowExW(0, className, title, style, x, y, width, height, parent, menu, instance,
                           param);
}
// WM_DESTROY to the window, then to its children (top-down), then WM_NCDESTROY bottom-up. Owned
// popups (created with a parent but without WS_CHILD) are destroyed first.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The parent of a child window, the owner of a popup, else null.
HWND GetParent(HWND hwnd);
HWND GetDesktopWindow();

enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
// Siblings in z-order from top (GW_HWNDFIRST) to bottom; GW_CHILD gives the topmost child.
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);
// Every descendant, depth first, in creation order.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// Window data.
enum : int {
    GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_ID = -12, GWL_STYLE = -16,
    GWL_EXSTYLE = -20, GWL_USERDATA = -21,
    GWLP_WNDPROC = -4, GWLP_HINSTANCE = -6, GWLP_HWNDPARENT = -8, GWLP_ID = -12,
    GWLP_USERDATA = -21,
};
// Offsets >= 0 index the cbWndExtra bytes. Setting GWL_WNDPROC subclasses the window (returns
// the previous procedure for CallWindowProcW). Setting GWL_STYLE changes WS_VISIBLE / WS_DISABLED
// without messages, as the handheld does.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Default handling: WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the window text,
// WM_ERASEBKGND fills with the class brush (returns 1), WM_PAINT validates, WM_CLOSE destroys,
// WM_SETFONT / WM_GETFONT keep a font handle, everything else returns 0.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Geometry. Window rectangles are in screen coordinates, client rectangles start at 0,0.
BOOL GetClientRect(HWND hwnd, RECT *rect);
BOOL GetWindowRect(HWND hwnd, RECT *rect);
BOOL ClientToScreen(HWND hwnd, POINT *point);
BOOL ScreenToClient(HWND hwnd, POINT *point);
int MapWindowPoints(HWND from, HWND to, POINT *points, UINT count);
// x, y relative to the parent's client area (the screen for top-level windows). Sends
// WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE (client width / height) when they change.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
enum : UINT {
    SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// The topmost visible window under a screen point (children included), enabled or not.
HWND WindowFromPoint(POINT point);

// Visibility, enabling, activation, focus.
enum : int {
    SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8, SW_RESTORE = 9,
    SW_SHOWDEFAULT = 10,
};
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
// Visible when it and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
// Sends WM_ENABLE; disabling the focus window clears the focus. Returns whether it was disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// WM_KILLFOCUS to the old, WM_SETFOCUS to the new focus window (per thread). Returns the old one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// Activation of top-level windows: WM_ACTIVATE to the old and the new, the new one raised to the
// top of z-order. A handle with its lowest bit set also restores the window. A handle that
// FindWindowW returned for another process asks that process to raise its window.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// Stylus input goes to the capture window while one is set (per process, as on the handheld).
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Text. Go through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH. GetWindowTextW copies at most
// maxCount - 1 characters and always terminates; returns the number copied.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);

// Painting. rect is in client coordinates; null means the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT *rect);
BOOL GetUpdateRect(HWND hwnd, RECT *rect, BOOL erase);
// Sends WM_PAINT at once if the window has an update region, then shows the screen.
BOOL UpdateWindow(HWND hwnd);
// BeginPaint erases (WM_ERASEBKGND) when asked, validates, and returns a DC clipped to the update
// region within the window's visible client area, origin at the client's top-left.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps);
// A DC on the visible client area (hwnd null: the whole screen). What it draws reaches the screen
// at ReleaseDC; windows above that it overlapped are repainted.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Message queue.
enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002 };
// Order of retrieval: incoming sent messages are handled first (never returned), then posted
// messages (input included) in order, then WM_PAINT, then due timers (earliest first) as
// WM_TIMER. The quit flag set by PostQuitMessage is returned as WM_QUIT once the queue is empty.
// hwnd null = any window of this thread and thread messages; min/max 0 = any message.
BOOL GetMessageW(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until something is in this thread's queue; returns after handling messages sent to
// this thread (they may have ended the caller's modal loop).
BOOL WaitMessage();
// WM_KEYDOWN of a character key (digits, letters, space, backspace, enter, escape) posts WM_CHAR.
BOOL TranslateMessage(const MSG *msg);
// Calls the window procedure (or a WM_TIMER's TIMERPROC). Messages for null hwnd are dropped.
LRESULT DispatchMessageW(const MSG *msg);
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// True while the current window procedure runs for a message sent from another thread.
BOOL InSendMessage();

// Timers. With a window: identified by (hwnd, id), SetTimer again with the same pair restarts it
// and returns id. Without a window (thread timers): the system picks an id (the requested id is
// ignored, as on the handheld) and returns it. A timer fires at most once per GetMessageW pass,
// as WM_TIMER (wParam id, lParam the TIMERPROC) or by calling the TIMERPROC; the next due time
// is the due time plus the period (or now plus the period when it fell behind). Returns 0 on
// failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Finds a visible-or-not top-level window by class and/or title (null: any), first in this
// process, then in other processes of the same device (runtime folder). A handle from another
// process only serves SetForegroundWindow and IsWindow.
HWND FindWindowW(LPCWSTR className, LPCWSTR title);

// The program's module (resources). Any name gives the same module.
HINSTANCE GetModuleHandleW(LPCWSTR moduleName);

// Screen metrics.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
int GetSystemMetrics(int index);

// Cursors: only the arrow and the wait cursor exist.
#define IDC_ARROW (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32512)))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32514)))
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
