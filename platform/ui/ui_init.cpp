// Start-up of the UI kit, and what its parts share.
#include <algorithm>
#include <mutex>

#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/internal/quit_request.h"
#include "platform/ui/menubar.h"
#include "platform/ui/ui_internal.h"

namespace {

// Brings the UI kit up and holds the helpers its parts share. PlatformUiInit registers the window
// classes once, then hands the platform two hooks: UiFilter, which offers a message to the kit's
// parts in a fixed order and stops at the first that consumes it, and a canceller for quit
// requests. UiModalLoop pumps messages until its caller's condition holds. Sizes and the cached
// bold font follow the current dpi.
bool UiFilter(const MSG *msg) {
    return UiMenuFilter(msg) || UiGestureFilter(msg) || UiComboFilter(msg) ||
           UiMessageBoxFilter(msg) || UiSoftKeyFilter(msg) || UiDialogFilter(msg);
}

struct FontCache {
    int dpi = 0;
    HFONT bold = nullptr;
};
FontCache &Fonts() {
    static FontCache cache;
    return cache;
}

}  // namespace

void PlatformUiInit() {
    // Registered again if the platform was stopped and started since (tests do that).
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    WNDCLASSW probe;
    // The menu bar class stands for the whole set: if it is known, the others are taken as
    // registered too, so a new class belongs inside this block.
    if (!GetClassInfoW(nullptr, L"PlatformMenuBar", &probe)) {
        UiRegisterMenuClasses();
        UiRegisterMenuBarClass();
        UiRegisterDialogClasses();
        UiRegisterStaticClass();
        UiRegisterButtonClass();
        UiRegisterComboClass();
        UiRegisterEditClass();
        UiRegisterListViewClass();
        UiRegisterMessageBoxClass();
    }
    // The filter is set every time: the platform may have been restarted without it.
    PlatformSetDispatchFilter(UiFilter);
    PlatformSetQuitCanceller(UiCancelDialogsForQuit);
}

int UiDpi() {
    int dpi = PlatformProfile().dpi;
    return dpi > 0 ? dpi : 96;
}

int UiScale(int pixels96) {
    if (pixels96 == 0) return 0;
    // Adding half of 96 rounds a positive size to the nearest pixel: 3 at 120 dpi is (360 + 48) /
    // 96 = 4.
    int v = (pixels96 * UiDpi() + 48) / 96;
    return v == 0 ? (pixels96 > 0 ? 1 : -1) : v;
}

HFONT UiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HFONT UiBoldFont() {
    FontCache &cache = Fonts();
    // A dpi change deletes the old font and makes a new one, so ask for the handle at each use
    // instead of keeping it.
    if (!cache.bold || cache.dpi != UiDpi()) {
        LOGFONTW lf = {};
        lf.lfHeight = PlatformDefaultFontHeight();
        lf.lfWeight = FW_BOLD;
        if (cache.bold) DeleteObject(cache.bold);
        cache.bold = CreateFontIndirectW(&lf);
        cache.dpi = UiDpi();
    }
    return cache.bold;
}

HFONT UiFontOf(HWND hwnd) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return font ? font : UiFont();
}

COLORREF UiHighlight() { return GetSysColor(COLOR_HIGHLIGHT); }
COLORREF UiHighlightText() { return GetSysColor(COLOR_HIGHLIGHTTEXT); }

bool UiModalLoop(const std::function<bool()> &done, const std::function<void()> &cancel) {
    PlatformEnterModalLoop();
    bool ended = true;
    bool cancelled = false;
    MSG msg;
    while (!done()) {
        // The first pass that sees the request runs cancel() and asks done() again. If the request
        // still stands and done() does not hold, the second pass gives up before fetching a
        // message, so cancel() has to take effect at once.
        if (PlatformQuitRequested()) {
            if (cancel && !cancelled) {
                cancelled = true;
                cancel();
                continue;
            }
            ended = false;
            break;
        }
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Taking WM_QUIT off the queue would hide it from the loop outside this one, so it
                // goes back with its exit code.
                PostQuitMessage(static_cast<int>(msg.wParam));
                ended = false;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        WaitMessage();
    }
    PlatformLeaveModalLoop();
    return ended;
}

RECT UiScreenRect() {
    return RECT{0, 0, PlatformScreenWidth(), PlatformScreenHeight()};
}

RECT UiMenuArea() {
    RECT r = UiScreenRect();
    // Keeps the area at least one pixel high, even if the bar were as tall as the screen.
    r.bottom = std::max(r.top + 1, r.bottom - PlatformMenuBarHeight());
    return r;
}

int UiCopyText(const std::wstring &text, wchar_t *buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // One place is kept for the terminator: with maxCount 5, a text of 8 characters is cut to 4.
    size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

size_t UiBoundedLength(const wchar_t *text, size_t limit) {
    if (!text) return 0;
    size_t n = 0;
    while (n <= limit && text[n]) ++n;
    return n;
}

void UiPostCommand(HWND target, UINT command, LPARAM lParam) {
    // The high word is 0, as for a menu choice. If the command could not be posted, there is
    // nothing to wake the loop for.
    if (PostMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<int>(command), 0), lParam)) UiPostWake(target);
}

void UiPostWake(HWND target) { PostMessageW(target, WM_NULL, 0, 0); }
