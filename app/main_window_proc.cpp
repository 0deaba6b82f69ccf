// The main window's class, creation and message table.
#include "app/clock_timer.h"
#include "app/commands.h"
#include "app/fix_update.h"
#include "app/handled_messages.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/menu_rules.h"
#include "mapview/tileset_follow.h"
#include "mapview/stylus.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "app/paint_view.h"
#include "shell/view_state.h"

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    // These styles invalidate the whole client area when its size changes, so no part keeps pixels
    // of the old layout.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kMainWindowClass;
    return RegisterClassW(&wc);
}

// WM_CREATE runs inside CreateWindowExW, so a failed OnMainWindowCreate also ends in null here.
// UpdateWindow then has the first view painted without waiting for the message loop.
HWND CreateMainWindow(HINSTANCE instance, int showCmd) {
    HWND window = CreateWindowExW(0, kMainWindowClass, kProgramCaption, WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return nullptr;
    ShowWindow(window, showCmd);
    UpdateWindow(window);
    return window;
}

// Hands each message to its handler and gives the result that the sender expects; what is not
// listed goes to DefWindowProcW.
LRESULT MainWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: return OnMainWindowCreate(window);
    // Handled here so that the default procedure does not destroy the window by itself;
    // ShutDownProgram takes over.
    case WM_CLOSE:
        ShutDownProgram(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        clientWidth = LOWORD(static_cast<uintptr_t>(lParam));
        // Uses the height that LayOutRects stored last: a client height of 320 with a menu bar of
        // 26 gives 294.
        clientHeightLessMenuBar = HIWORD(static_cast<uintptr_t>(lParam)) - menuBarHeight;
        return 0;
    case WM_PAINT:
        PaintView(window);
        return 0;
    case WM_ERASEBKGND: return 1;  // every view paints each of its pixels
    case WM_WININICHANGE:
        // Other setting changes are answered without any work. Relayout comes before Redraw, so
        // that the painting uses the new rectangles.
        if (wParam == SETTINGCHANGE_RESET) {
            Relayout(window);
            Redraw(window);
        }
        return 1;
    case WM_KEYDOWN:
        OnKeyDown(window, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(window, static_cast<UINT>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(window, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // These macros keep the sign. A position left of or above the client area stays negative,
        // where LOWORD would turn it into a large positive number.
        OnStylusDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnStylusMove(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnStylusUp(window);
        return 0;
    case WM_APP_FIX_UPDATE:
        OnFixUpdate(window);
        return 1;
    case WM_APP_RMC_TIME:
        OnRmcTime(window);
        return 1;
    case WM_APP_HANDLE_FOR:
        // lParam carries a pointer that is followed at once, so the sender must pass a valid
        // structure and keep it alive until this message has been handled.
        OnHandledMessage(*reinterpret_cast<const HandledMessage *>(lParam));
        return 0;
    case WM_APP_MOSAIC_READY:
        OnMosaicReady(window);
        return 0;
    default: return DefWindowProcW(window, msg, wParam, lParam);
    }
}
