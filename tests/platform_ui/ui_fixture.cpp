/*
 * Runs the UI tests on the real platform layer with a test backend, and scripts them as a queue of
 * steps. Play and Queue fill the queue, and the backend's idle hook takes one step whenever a
 * message loop has nothing to do. A step that opens a box or menu therefore blocks, and the next
 * steps run inside its loop. The main window writes what it receives to a shared log, which the
 * tests search by prefix. SetUp must set the profile and the backend before it starts the
 * platform, and register the menus before a test makes a bar.
 */
#include "ui_fixture.h"

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "resources/program_resources.h"

std::vector<std::string> gLog;
std::function<void(HMENU menu)> gOnInitMenu;
int gMainPaints = 0;

namespace {

std::deque<std::function<void()>> gSteps;
// True once Idle has found the queue empty; Play uses it to see that the loop came to rest after
// the last step.
bool gIdleWithoutWork = false;
int gIdleSpins = 0;

// Runs at most one step per call, so the messages a step causes are handled before the next step
// starts.
void Idle() {
    if (!gSteps.empty()) {
        // The step is taken out of the queue before it runs. It may enter a nested loop that calls
        // Idle again, which would otherwise start the same step a second time.
        std::function<void()> step = std::move(gSteps.front());
        gSteps.pop_front();
        gIdleWithoutWork = false;
        gIdleSpins = 0;
        step();
        return;
    }
    gIdleWithoutWork = true;
    // The 2001st idle call in a row without a step fails the test and posts a quit, so that a box
    // nobody answers cannot hang the run. The counter restarts in case an outer loop is stuck as
    // well.
    if (++gIdleSpins > 2000) {
        ADD_FAILURE() << "the UI thread waits in a loop that the steps never end";
        gIdleSpins = 0;
        PostQuitMessage(99);
    }
}

// Lives outside the fixture because the platform is given its address and uses it until TearDown.
PlatformBackend gBackend;

// The program's menu bars cut down to the parts the tests walk (their rows are counted by
// position); the numbers are the program's. 116 is a plain OK/Cancel bar of the tests' own.
const int kOkCancelMenu = 116;
const int kOkCancelCancel = CMD_DIALOG_CANCEL;
// The first number is the depth: 0 for a menu on the bar, 1 for its rows, 2 for the rows of a
// sub-menu. Children directly follow their parent, and a null text is a separator. The part after
// the tab is the key hint.
const PlatformMenuItemResource kMainItems[] = {
    {0, L"View", 0, 0},
    {1, L"GPS Info\t[1]", CMD_GPS_INFO, 0},
    {1, L"Satellite", 0, 0},
    {2, L"Graph\t[2]", CMD_SATELLITE_GRAPH, 0},
    {2, L"Statistics\t[3]", CMD_STATISTICS, 0},
    {1, nullptr, 0, 0},
    {1, L"Map", 0, 0},
    {2, L"World Map\t[4]", CMD_WORLD_MAP, 0},
    {2, nullptr, 0, 0},
    {2, L"Show Map", CMD_SHOW_MAP, 0},
    {2, L"Show Ref Points", CMD_SHOW_REF_POINTS, 0},
    {2, L"Show Track", CMD_SHOW_TRACK, 0},
    {2, L"Show POI", CMD_SHOW_POI, 0},
    {1, L"Compass\t[6]", CMD_COMPASS, 0},
    {1, L"Speed\t[7]", CMD_SPEED, 0},
    {0, L"Menu", 0, 0},
    {1, L"Start GPS\t[0]", CMD_START_GPS, 0},
    {1, L"GPS Setup\t[*]", CMD_GPS_SETUP, 0},
    {1, nullptr, 0, 0},
    {1, L"Track", 0, 0},
    {2, L"Interval 10s", CMD_INTERVAL_10S, 0},
    {2, L"Interval 20s", CMD_INTERVAL_20S, 0},
    {2, L"Interval 30s", CMD_INTERVAL_30S, 0},
    {2, L"Interval 60s", CMD_INTERVAL_60S, 0},
    {2, nullptr, 0, 0},
    {2, L"Enable Logger", CMD_ENABLE_LOGGER, 0},
    {2, L"View Log File", CMD_VIEW_LOG_FILE, 0},
    {1, L"Unit", 0, 0},
    {2, L"Metric", CMD_UNIT_METRIC, 0},
    {2, L"Imperial", CMD_UNIT_IMPERIAL, 0},
    {2, L"Nautical", CMD_UNIT_NAUTICAL, 0},
    {1, nullptr, 0, 0},
    {1, L"Options", CMD_OPTIONS, 0},
    {1, L"About", CMD_ABOUT, 0},
    {1, L"Exit", CMD_EXIT, 0},
};
// The fourth value picks the depth-0 menu that the key opens, 0 for View and 1 for Menu. The bars
// below have no menus and use -1.
const PlatformSoftKeyResource kMainKeys[] = {
    {CMD_VIEW_KEY, L"View", IDS_VIEW, 0, TBSTATE_ENABLED},
    {CMD_MENU_KEY, L"Menu", IDS_MENU, 1, TBSTATE_ENABLED},
};
const PlatformSoftKeyResource kPickKeys[] = {
    {CMD_PICK_OK, L"_Blank", IDS_BLANK, -1, TBSTATE_ENABLED},
    {CMD_PICK_CANCEL, L"Cancel", IDS_CANCEL, -1, TBSTATE_ENABLED},
};
const PlatformSoftKeyResource kOkCancelKeys[] = {
    {1, L"OK", 0, -1, TBSTATE_ENABLED},
    {kOkCancelCancel, L"Cancel", IDS_CANCEL, -1, TBSTATE_ENABLED},
};
const PlatformSoftKeyResource kSearchKeys[] = {
    {IDM_BT_SEARCH, L"Search", 0, -1, TBSTATE_ENABLED},
    {IDM_BT_SETUP_CANCEL, L"Cancel", IDS_CANCEL, -1, TBSTATE_ENABLED},
};

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        gLog.push_back("command " + std::to_string(LOWORD(wParam)));
        return 0;
    case WM_INITMENUPOPUP: {
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        // Called before the label is read, so the log shows the menu as the test has changed it.
        if (gOnInitMenu) gOnInitMenu(menu);
        wchar_t first[64] = {0};
        GetMenuStringW(menu, 0, first, 64, MF_BYPOSITION);
        std::wstring label = first;
        // "GPS Info\t[1]" becomes "GPS Info". Without a tab, find returns npos and substr keeps
        // the whole text.
        label = label.substr(0, label.find(L'\t'));
        gLog.push_back("initmenupopup " + std::to_string(LOWORD(static_cast<uintptr_t>(lParam))) + " " + Narrow(label));
        return 0;
    }
    case WM_APP_FIX_UPDATE:
        gLog.push_back("fix");
        return 1;
    case WM_ERASEBKGND:
        // Claims the background is erased, since WM_PAINT fills the whole client area itself.
        return 1;
    case WM_PAINT: {
        ++gMainPaints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT c;
        GetClientRect(hwnd, &c);
        HBRUSH b = CreateSolidBrush(RGB(0xF0, 0xF4, 0xF8));
        FillRect(dc, &c, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Replaces each character from 0x80 up with '?', so the length stays the same.
std::string Narrow(const std::wstring &text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

int CountLog(const std::string &prefix) {
    int n = 0;
    // rfind with position 0 tests only the start of the line. "command" counts all commands, and
    // "command 4" would also match "command 40055".
    for (const std::string &line : gLog) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void TapAt(int x, int y) {
    PlatformInjectStylusDown(x, y);
    // The press is handled before the release is injected. The release is left for whichever loop
    // runs next.
    PlatformSettle();
    PlatformInjectStylusUp(x, y);
}

void PressKey(UINT vk) {
    PlatformInjectKey(vk, true);
    PlatformSettle();
    PlatformInjectKey(vk, false);
}

void UiTest::SetUp() {
    ASSERT_FALSE(temp_.Path().empty());
    runtime_ = temp_.Path();
    // PlatformStart reads the screen from the profile, so these values have to be set first.
    DeviceProfile &p = PlatformMutableProfile();
    p.runtime = runtime_;
    p.width = width_;
    p.height = height_;
    p.dpi = dpi_;
    gLog.clear();
    gMainPaints = 0;
    gOnInitMenu = nullptr;
    // A test that failed early may have left steps behind, and they would run in this one.
    gSteps.clear();
    gBackend = PlatformBackend{};
    gBackend.name = "ui-test";
    // Time is moved by PlatformAdvanceClock, so holds and timers need no real waiting.
    gBackend.virtualClock = true;
    gBackend.idle = Idle;
    PlatformSetBackend(&gBackend);
    ASSERT_TRUE(PlatformStart());
    // A second test in the same process may need another screen.
    if (PlatformScreenWidth() != width_ || PlatformScreenHeight() != height_) PlatformResizeScreen(width_, height_);
    PlatformUiInit();
    MSG leftover;  // a quit left by a failed test of the same process
    while (PeekMessageW(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
    PlatformMenuResource main = {kMainItems, static_cast<int>(sizeof kMainItems / sizeof kMainItems[0]),
                                 kMainKeys, 2};
    ASSERT_TRUE(PlatformRegisterMenuResource(MENU_MAIN, &main));
    PlatformMenuResource pick = {nullptr, 0, kPickKeys, 2};
    PlatformMenuResource okCancel = {nullptr, 0, kOkCancelKeys, 2};
    PlatformMenuResource search = {nullptr, 0, kSearchKeys, 2};
    ASSERT_TRUE(PlatformRegisterMenuResource(MENU_REF_POINT_PICK, &pick));
    ASSERT_TRUE(PlatformRegisterMenuResource(kOkCancelMenu, &okCancel));
    ASSERT_TRUE(PlatformRegisterMenuResource(MENU_GPS_SETUP, &search));
    // The class may remain from an earlier test in this process, and a second registration would
    // fail.
    UnregisterClassW(L"UiTestMain", nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = L"UiTestMain";
    ASSERT_NE(RegisterClassW(&wc), 0u);
    main_ = CreateWindowExW(0, L"UiTestMain", L"Satrova", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    PlatformSettle();
}

void UiTest::TearDown() {
    // Covers a test that stopped at a failed ASSERT before it could end its own recording.
    PlatformStopMessageBoxRecorder();
    gOnInitMenu = nullptr;
    // The platform stops while its backend is still set; only then is the backend taken away.
    PlatformStop();
    PlatformSetBackend(nullptr);
}

void UiTest::Play(std::vector<std::function<void()>> steps) {
    for (auto &s : steps) gSteps.push_back(std::move(s));
    gIdleWithoutWork = false;
    gIdleSpins = 0;
    // An empty queue alone is not enough, as the last step may have left messages. With a box
    // opened and answered in two steps, the second step empties the queue inside the box's loop,
    // and this loop ends only after a further idle call finds no work.
    UiModalLoop([] { return gSteps.empty() && gIdleWithoutWork; });
    PlatformSettle();
}

// Only adds the steps. They run when the caller enters a loop of its own, for example by a direct
// call that blocks.
void UiTest::Queue(std::vector<std::function<void()>> steps) {
    for (auto &s : steps) gSteps.push_back(std::move(s));
    gIdleWithoutWork = false;
    gIdleSpins = 0;
}

HWND UiTest::MakeBar(HWND parent, UINT id) {
    SHMENUBARINFO mbi{};
    mbi.cbSize = sizeof mbi;
    mbi.hwndParent = parent;
    mbi.dwFlags = SHCMBF_HMENU;
    mbi.nToolBarId = id;
    EXPECT_TRUE(SHCreateMenuBar(&mbi));
    PlatformSettle();
    return mbi.hwndMB;
}

// Pixels are stored row by row, and the mask drops the top byte so that only the colour is
// compared. x and y go straight into the index, so they must lie on the screen.
uint32_t UiTest::Pixel(int x, int y) const {
    return PlatformScreenPixels()[static_cast<size_t>(y) * static_cast<size_t>(PlatformScreenWidth()) + static_cast<size_t>(x)] & 0xFFFFFFu;
}

// Right and bottom are not included. Each channel is compared separately: with a tolerance of 10,
// a wanted 0x60 accepts 0x56 to 0x6A.
int UiTest::CountColour(RECT r, uint32_t colour, int tolerance) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = Pixel(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((colour >> shift) & 0xFF);
                if (std::abs(a - b) > tolerance) near = false;
            }
            n += near ? 1 : 0;
        }
    }
    return n;
}

bool UiTest::WritePng(const std::string &path) const {
    PlatformPresentScreen();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here, so a failure further down ends in the same
    // cleanup as a failed allocation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    int w = PlatformScreenWidth(), h = PlatformScreenHeight();
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = Pixel(x, y);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, while the PNG row
            // wants them as three bytes in that order.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last data, so a full disk may show up only here and must count as a
    // failure.
    return std::fclose(f) == 0;
}
