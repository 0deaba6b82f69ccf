/*
 * Runs a single test window that shows drawing, text, keys, stylus, timer and message boxes at
 * work. PlatformDemoMain registers the class, creates the window and pumps messages until WM_QUIT.
 * The window procedure only changes the shared state in `demo` and invalidates the window; Paint
 * then redraws everything from that state. A new input therefore needs a field, a message case
 * that sets it and invalidates, and a drawing step.
 */
#include "platform/internal/platform_demo.h"

#include <cwchar>

#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/ui/msgbox.h"
#include "platform/window.h"

namespace {

const wchar_t kDemoClass[] = L"Demo";

struct DemoState {
    UINT lastKey = 0;
    int taps = 0;
    // x = -1 means no tap yet, and Paint then leaves out the cross.
    POINT lastTap = {-1, -1};
    bool dragging = false;
    int seconds = 0;
    bool inverted = false;  // Enter swaps the shape colours
    POINT marker = {0, 0};  // moved by the arrow keys
    UINT_PTR timer = 0;
    // 0 until a box has been answered; Paint draws no dot for it.
    int answer = 0;         // the last message box's result
} demo;

// The dot beside the key text: the last message box's answer.
COLORREF AnswerColour(int answer) {
    switch (answer) {
    case IDYES: return RGB(0, 160, 60);
    case IDNO: return RGB(220, 30, 30);
    case IDOK: return RGB(0, 64, 200);
    case IDCANCEL: return RGB(128, 128, 128);
    default: return RGB(255, 255, 255);
    }
}

// Lays everything out in multiples of `unit`, so the picture scales with the screen's dpi. It
// starts 3 units down, below the 2-unit title band.
void DrawShapes(HDC dc, const RECT &client, int unit) {
    int w = client.right - client.left;
    int top = unit * 3;
    COLORREF first = demo.inverted ? RGB(0, 64, 200) : RGB(220, 30, 30);
    COLORREF second = demo.inverted ? RGB(220, 30, 30) : RGB(0, 64, 200);

    HBRUSH red = CreateSolidBrush(first);
    HBRUSH blue = CreateSolidBrush(second);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 60));
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // At least 2 pixels wide: a unit of 15 gives 3, a unit of 9 would give 1 and gets 2.
    HPEN wide = CreatePen(PS_SOLID, unit / 5 > 1 ? unit / 5 : 2, RGB(240, 160, 0));
    // The device context's own pen and brush are kept to be selected again at the end.
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, red);

    Rectangle(dc, unit, top, w / 2 - unit / 2, top + unit * 4);
    SelectObject(dc, blue);
    Ellipse(dc, w / 2 + unit / 2, top, w - unit, top + unit * 4);
    SelectObject(dc, green);
    POINT triangle[3] = {{w / 2, top + unit * 5},
                         {w / 2 - unit * 3, top + unit * 9},
                         {w / 2 + unit * 3, top + unit * 9}};
    Polygon(dc, triangle, 3);
    SelectObject(dc, wide);
    MoveToEx(dc, unit, top + unit * 10, nullptr);
    LineTo(dc, w - unit, top + unit * 10);

    // The arrow-key marker.
    SelectObject(dc, outline);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // marker counts steps of one unit from a point 7 units below `top`; nothing limits it to the
    // window.
    int mx = w / 2 + demo.marker.x * unit;
    int my = top + unit * 7 + demo.marker.y * unit;
    // Rectangle leaves out its right and bottom edges, so the + 1 centres the square on mx, my:
    // with a unit of 15 it covers mx - 5 to mx + 5.
    Rectangle(dc, mx - unit / 3, my - unit / 3, mx + unit / 3 + 1, my + unit / 3 + 1);

    // Must come before the deletes: a pen or brush may not be deleted while it is selected into a
    // device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(green);
    DeleteObject(outline);
    DeleteObject(wide);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // 15 pixels at 96 dpi, scaled to the screen; the 48 rounds to the nearest pixel. 192 dpi gives
    // 2928 / 96 = 30.
    int unit = (GetDeviceCaps(dc, LOGPIXELSY) * 15 + 48) / 96;

    // Clears the whole client area, because the InvalidateRect calls ask for no background erase;
    // old text and markers would stay otherwise.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT band = {0, 0, client.right, unit * 2};
    HBRUSH bandBrush = CreateSolidBrush(RGB(0, 48, 120));
    FillRect(dc, &band, bandBrush);
    DeleteObject(bandBrush);

    LOGFONTW lf = {};
    // A positive height is the cell height: with a unit of 15 the title font is 20 pixels high,
    // inside the 30-pixel band.
    lf.lfHeight = unit + unit / 3;
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    lf.lfWeight = FW_NORMAL;
    lf.lfHeight = unit;
    HFONT normal = CreateFontIndirectW(&lf);

    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, L"Satrova platform demo", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    DrawShapes(dc, client, unit);

    SelectObject(dc, normal);
    SetTextColor(dc, RGB(0, 0, 0));
    wchar_t text[160];
    std::swprintf(text, sizeof text / sizeof text[0],
                  L"Key: 0x%02X\nTaps: %d at %ld, %ld\nSeconds: %d\nScreen: %ld x %ld",
                  demo.lastKey, demo.taps, static_cast<long>(demo.lastTap.x),
                  static_cast<long>(demo.lastTap.y), demo.seconds,
                  static_cast<long>(client.right), static_cast<long>(client.bottom));
    RECT info = {unit, unit * 14, client.right - unit, client.bottom - unit};
    DrawTextW(dc, text, -1, &info, DT_LEFT | DT_TOP);

    // A cross where the stylus was last.
    if (demo.lastTap.x >= 0) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 160));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        int r = unit / 2;
        MoveToEx(dc, demo.lastTap.x - r, demo.lastTap.y, nullptr);
        // LineTo does not draw its end point; the + 1 makes both arms equally long.
        LineTo(dc, demo.lastTap.x + r + 1, demo.lastTap.y);
        MoveToEx(dc, demo.lastTap.x, demo.lastTap.y - r, nullptr);
        LineTo(dc, demo.lastTap.x, demo.lastTap.y + r + 1);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }

    if (demo.answer) {
        HBRUSH dot = CreateSolidBrush(AnswerColour(demo.answer));
        RECT r = {client.right - unit * 2, unit * 14, client.right - unit, unit * 15};
        FillRect(dc, &r, dot);
        DeleteObject(dot);
    }

    // The original font goes back first, so that neither of the two fonts is selected when it is
    // deleted.
    SelectObject(dc, oldFont);
    DeleteObject(bold);
    DeleteObject(normal);
    EndPaint(hwnd, &ps);
}

LRESULT DemoWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Each new window starts from fresh state; this must precede SetTimer, or the timer id
        // would be wiped.
        demo = DemoState();
        demo.timer = SetTimer(hwnd, 1, 1000, nullptr);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_TIMER:
        ++demo.seconds;
        // Only marks the window; the drawing happens in the WM_PAINT that follows.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        demo.lastKey = static_cast<UINT>(wParam);
        switch (wParam) {
        case VK_RETURN: demo.inverted = !demo.inverted; break;
        case VK_LEFT: --demo.marker.x; break;
        case VK_RIGHT: ++demo.marker.x; break;
        case VK_UP: --demo.marker.y; break;
        case VK_DOWN: ++demo.marker.y; break;
        case VK_F8:
            // Returns only once the box is closed, so the InvalidateRect after the switch already
            // paints the new answer.
            demo.answer = MessageBoxW(hwnd, L"Show the\tanswer \"now\"?\n(Yes or No)", L"Satrova",
                                      MB_YESNO | MB_ICONQUESTION);
            break;
        case VK_TSOFT1:
            demo.answer = MessageBoxW(hwnd, L"Soft key 1", L"Satrova", MB_OK | MB_ICONINFORMATION);
            break;
        default: break;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        ++demo.taps;
        demo.dragging = true;
        // Capture keeps the moves and the button-up coming when the stylus leaves the window;
        // without it `dragging` could stay set. The fall through records the position of a tap
        // that never moves.
        SetCapture(hwnd);
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (demo.dragging) {
            demo.lastTap = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        demo.dragging = false;
        ReleaseCapture();
        return 0;
    case WM_SIZE:
    case WM_SETTINGCHANGE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        // A timer id of 0 means SetTimer failed and there is nothing to stop.
        if (demo.timer) KillTimer(hwnd, demo.timer);
        demo.timer = 0;
        // Posts WM_QUIT, which ends the loop in PlatformDemoMain.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Returns 1 when the class or the window cannot be made, else the exit code given to
// PostQuitMessage.
int PlatformDemoMain(HINSTANCE instance, int showCmd) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DemoWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDemoClass;
    if (!RegisterClassW(&wc)) return 1;
    HWND hwnd = CreateWindowExW(0, kDemoClass, L"Satrova", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!hwnd) {
        UnregisterClassW(kDemoClass, instance);
        return 1;
    }
    ShowWindow(hwnd, showCmd);
    UpdateWindow(hwnd);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, and msg.wParam then holds the exit code.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    UnregisterClassW(kDemoClass, instance);
    return static_cast<int>(msg.wParam);
}
