// Window creation, destruction, data, text, input delivery and rotation.
#include <string>
#include <vector>

#include "core_fixture.h"

namespace {

// Creates windows whose procedure writes each message of interest as a line of text with the
// window's name, then compares the whole list, so order and absence of messages are checked along
// with their content. SetUp empties the list, and tests empty it again once their windows exist,
// which keeps creation messages out of the comparison. Input is injected first and reaches the
// windows only when PlatformSettle runs the queue. The fixture remembers the windows it made and
// destroys those still alive.
std::vector<std::string> gLog;

// Reads up to 31 characters plus the terminator. The cast to char keeps only plain ASCII names
// intact, which is what the tests use.
std::string Name(HWND hwnd) {
    wchar_t text[32];
    // Read the text straight from the default procedure so logging sends nothing.
    DefWindowProcW(hwnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    std::string s;
    for (wchar_t *p = text; *p; ++p) s += static_cast<char>(*p);
    return s;
}

void *gCreateParam = nullptr;
SIZE gSize{-1, -1};

// The logged cases answer by themselves and skip the default procedure, except WM_ACTIVATE, which
// breaks out of the switch so that default handling still takes place.
LRESULT LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            gCreateParam = reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams;
            gLog.push_back("create " + Name(hwnd));
            // Returning -1 from WM_CREATE makes the creation fail; the window's name alone selects
            // this.
            if (Name(hwnd) == "refuse") return -1;
            return 0;
        case WM_SIZE:
            gSize = SIZE{LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
            gLog.push_back("size " + Name(hwnd) + " " + std::to_string(gSize.cx) + "x" + std::to_string(gSize.cy));
            return 0;
        case WM_DESTROY: gLog.push_back("destroy " + Name(hwnd)); return 0;
        case WM_NCDESTROY: gLog.push_back("ncdestroy " + Name(hwnd)); return 0;
        // Returns 1 where the other cases return 0, so a test can tell that the answer came from
        // this procedure.
        case WM_SETTINGCHANGE: gLog.push_back("setting " + Name(hwnd) + " " + std::to_string(wParam)); return 1;
        case WM_KEYDOWN: gLog.push_back("keydown " + Name(hwnd) + " " + std::to_string(wParam)); return 0;
        case WM_KEYUP: gLog.push_back("keyup " + Name(hwnd) + " " + std::to_string(wParam)); return 0;
        case WM_CHAR: gLog.push_back("char " + Name(hwnd) + " " + std::string(1, static_cast<char>(wParam))); return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const char *what = msg == WM_LBUTTONDOWN ? "down " : msg == WM_MOUSEMOVE ? "move " : "up ";
            // These macros give signed values, so a position left of or above a window with the
            // stroke would come out negative.
            gLog.push_back(what + Name(hwnd) + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                           std::to_string(GET_Y_LPARAM(lParam)));
            return 0;
        }
        case WM_ACTIVATE:
            gLog.push_back("activate " + Name(hwnd) + " " + std::to_string(LOWORD(wParam)));
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class WindowTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gLog.clear();
        RegisterTestClass(L"LogWindow", LogProc);
    }
    void TearDown() override {
        for (HWND h : made_) {
            // Children have gone with their parent by the time their turn comes, and a refused
            // creation left a null entry; the check skips both.
            if (IsWindow(h)) DestroyWindow(h);
        }
        CoreTest::TearDown();
    }
    // For a child window the menu argument carries the control id, hence the cast. The handle is
    // recorded even when it is null.
    HWND Make(const wchar_t *name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
              int id = 0, void *param = nullptr) {
        HWND hwnd = CreateWindowExW(0, L"LogWindow", name, style, x, y, w, h, parent,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, param);
        made_.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made_;
};

TEST_F(WindowTest, DefaultSizeIsTheScreenAndCreateSeesItsParameter) {
    int param = 0;
    HWND main = Make(L"main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     nullptr, 0, &param);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gCreateParam, &param);
    RECT r;
    GetClientRect(main, &r);
    EXPECT_EQ(r.right, PlatformProfile().width);
    EXPECT_EQ(r.bottom, PlatformProfile().height);
    // Guards the indexing below. More lines may follow the first two, so the list is not compared
    // as a whole.
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[0], "create main");
    EXPECT_EQ(gLog[1], "size main " + std::to_string(r.right) + "x" + std::to_string(r.bottom));
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(FindWindowW(L"logwindow", L"main"), main);  // class names ignore case
    // Titles, unlike class names, must match in case.
    EXPECT_EQ(FindWindowW(L"LogWindow", L"Main"), nullptr);
}

// A refused window still goes through both destroy messages, so a procedure can release there what
// it set up in WM_CREATE. An unknown class fails before a window exists and logs nothing.
TEST_F(WindowTest, CreateReturningMinusOneGivesNoWindow) {
    EXPECT_EQ(Make(L"refuse", 0, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"create refuse", "destroy refuse", "ncdestroy refuse"}));
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The tree is parent with children a and b, and a1 inside a. WM_DESTROY visits a window before its
// children, so they still exist then; WM_NCDESTROY comes in exactly the reverse order, the parent
// last.
TEST_F(WindowTest, DestroyWindowReachesChildrenTopDownThenFinalMessagesBottomUp) {
    HWND parent = Make(L"parent", WS_VISIBLE, 0, 0, 100, 100);
    HWND a = Make(L"a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, 1);
    HWND a1 = Make(L"a1", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 2);
    HWND b = Make(L"b", WS_CHILD, 50, 50, 50, 50, parent, 3);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetDlgItem(parent, 3), b);
    EXPECT_EQ(GetDlgCtrlID(b), 3);
    EXPECT_TRUE(IsChild(parent, a1));
    gLog.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(gLog, (std::vector<std::string>{"destroy parent", "destroy a", "destroy a1", "destroy b",
                                              "ncdestroy b", "ncdestroy a1", "ncdestroy a", "ncdestroy parent"}));
    for (HWND h : {parent, a, a1, b}) EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(parent));
}

LRESULT Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) return 77;
    // The window's user data holds the procedure that was replaced. It must be stored before a
    // message other than WM_USER arrives, or there is nothing to call.
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWL_USERDATA));
    return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, WindowDataSubclassingAndText) {
    HWND w = Make(L"data", 0, 0, 0, 10, 10);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE), 0);
    // Setting the procedure returns the one before it, which the next lines store for Subclass.
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(old, LogProc);
    SetWindowLongPtrW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(old));
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 77);
    EXPECT_EQ(SendMessageW(w, WM_SETTINGCHANGE, 5, 0), 1);  // passed on to the old procedure
    EXPECT_EQ(gLog.back(), "setting data 5");

    EXPECT_TRUE(SetWindowTextW(w, L"Satrova GPS"));
    EXPECT_EQ(GetWindowTextLengthW(w), 11);
    wchar_t buf[8];
    // Filled with a visible character so that a missing terminator would show up in the
    // comparison.
    std::fill(std::begin(buf), std::end(buf), L'X');
    // Eight places hold seven characters and the terminator, so the text is cut to its first word
    // and 7 is returned.
    EXPECT_EQ(GetWindowTextW(w, buf, 8), 7);
    EXPECT_EQ(std::wstring(buf), L"Satrova");
    // Returns the previous id, 0, which is what Make passes by default.
    EXPECT_EQ(SetWindowLongW(w, GWL_ID, 12), 0);
    EXPECT_EQ(GetWindowLongW(w, GWL_ID), 12);
}

// The target is fixed when the key is injected: the first key goes to main although the focus has
// moved to edit before the queue runs. Each character comes right after its key press and before
// the release, and 0x41 without shift gives a lower-case a.
TEST_F(WindowTest, KeysGoToTheFocusWindowAndTranslateAddsCharacters) {
    HWND main = Make(L"main", WS_VISIBLE, 0, 0, 240, 320);
    HWND edit = Make(L"edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 1);
    gLog.clear();
    PlatformInjectKey(0x30, true);
    PlatformInjectKey(0x30, false);
    SetFocus(edit);
    PlatformInjectKey(0x41, true);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gLog, (std::vector<std::string>{"keydown main 48", "char main 0", "keyup main 48",
                                              "keydown edit 65", "char edit a"}));
}

// Positions are given on the screen and arrive relative to the window. The button lies at 20,30,
// so 25,35 becomes 5,5 and 100,100 becomes 80,70, outside its 40 x 40 area but still its stroke.
// The press on the disabled control is not handed to the parent either.
TEST_F(WindowTest, StylusGoesToTheWindowUnderItOrTheCapture) {
    HWND main = Make(L"main", WS_VISIBLE, 0, 0, 240, 320);
    HWND button = Make(L"button", WS_CHILD | WS_VISIBLE, 20, 30, 40, 40, main, 1);
    HWND off = Make(L"off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 100, 20, 20, main, 2);
    ASSERT_TRUE(button && off);
    gLog.clear();
    PlatformInjectStylusDown(25, 35);
    PlatformInjectStylusMove(100, 100);  // still the button's stroke
    PlatformInjectStylusUp(101, 101);
    PlatformInjectStylusDown(105, 105);  // a disabled control gets nothing
    PlatformInjectStylusUp(105, 105);
    SetCapture(main);
    PlatformInjectStylusDown(25, 35);
    // Released between press and lift: the lift still goes to main, which received the press.
    ReleaseCapture();
    PlatformInjectStylusUp(25, 35);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gLog, (std::vector<std::string>{"down button 5,5", "move button 80,70", "up button 81,71",
                                              "down main 25,35", "up main 25,35"}));
}

TEST_F(WindowTest, RotationResizesFullScreenWindowsAndTellsThem) {
    HWND main = Make(L"main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    HWND small = Make(L"small", WS_VISIBLE, 10, 10, 50, 50);
    // Read before rotating, because the two values change places afterwards.
    int w = PlatformScreenWidth(), h = PlatformScreenHeight();
    gLog.clear();
    PlatformRotateScreen();
    EXPECT_EQ(PlatformScreenWidth(), h);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), w);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right, h);
    EXPECT_EQ(r.bottom, w);
    GetWindowRect(small, &r);
    EXPECT_EQ(r.right - r.left, 50);
    std::string size = "size main " + std::to_string(h) + "x" + std::to_string(w);
    // Only the full-screen window gets a size message, and it comes before either window is told
    // of the change.
    EXPECT_EQ(gLog, (std::vector<std::string>{size, "setting main 12290", "setting small 12290"}));
    // Turns the screen back so that later tests find it as it was.
    PlatformRotateScreen();
    EXPECT_EQ(PlatformScreenWidth(), w);
}

// The quit request is held back until the posted message has been taken. GetMessageW then returns
// FALSE with the exit code in wParam, and taking it clears the pending state.
TEST_F(WindowTest, QuitComesAfterWhatWasPostedBeforeIt) {
    HWND w = Make(L"q", 0, 0, 0, 1, 1);
    PostMessageW(w, WM_USER + 5, 1, 2);
    PostQuitMessage(3);
    EXPECT_TRUE(PlatformQuitPending());
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PlatformQuitPending());
}

TEST_F(WindowTest, ActivationFollowsShowAndDestroy) {
    HWND first = Make(L"first", WS_VISIBLE, 0, 0, 240, 320);
    HWND second = Make(L"second", WS_VISIBLE, 0, 0, 240, 320);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), second);  // the newer one is on top
    gLog.clear();
    DestroyWindow(second);
    EXPECT_EQ(GetForegroundWindow(), first);
    // The remaining window is activated only after the other has finished both destroy messages.
    EXPECT_EQ(gLog, (std::vector<std::string>{"destroy second", "ncdestroy second", "activate first 1"}));
    ShowWindow(first, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(first));
    // No visible window is left to take over, so there is no foreground window.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

}  // namespace
