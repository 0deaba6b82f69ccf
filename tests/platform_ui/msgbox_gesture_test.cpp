// Message boxes (recorded and drawn) and the tap-and-hold gesture.
#include "ui_fixture.h"

namespace {

// Shares the fixture's window and step queue; it adds nothing of its own.
class MessageBoxTest : public UiTest {};

// One flag word with the icon name, the button-set name and the id of the first button expected
// for it.
struct BoxCase {
    UINT type;
    const char *icon;
    const char *buttons;
    int first;
};

TEST_F(MessageBoxTest, NamesAndFirstButtons) {
    // MB_ICONEXCLAMATION has the same value as MB_ICONWARNING, and MB_ICONSTOP the same as
    // MB_ICONERROR, so these pairs must share a name. The MB_YESNOCANCEL row sets no icon bits and
    // expects "none".
    const BoxCase cases[] = {
        {MB_OK | MB_ICONERROR, "error", "ok", IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, "warning", "okcancel", IDOK},
        {MB_YESNO | MB_ICONQUESTION, "question", "yesno", IDYES},
        {MB_OK | MB_ICONINFORMATION, "information", "ok", IDOK},
        {MB_OK | MB_ICONEXCLAMATION, "warning", "ok", IDOK},
        {MB_YESNOCANCEL, "none", "yesnocancel", IDYES},
        {MB_RETRYCANCEL | MB_ICONSTOP, "error", "retrycancel", IDRETRY},
    };
    for (const BoxCase &c : cases) {
        EXPECT_STREQ(PlatformMessageBoxIconName(c.type), c.icon) << c.type;
        EXPECT_STREQ(PlatformMessageBoxButtonsName(c.type), c.buttons) << c.type;
        EXPECT_EQ(PlatformMessageBoxFirstButton(c.type), c.first) << c.type;
    }
}

TEST_F(MessageBoxTest, RecorderKeepsExactTextAndAnswersFromTheQueue) {
    // While the recorder runs, MessageBoxW returns at once, so this test needs no Play steps to
    // answer the boxes. One answer is queued for three calls: the first call uses it up, and the
    // other two fall back to their first button.
    PlatformStartMessageBoxRecorder();
    PlatformQueueMessageBoxAnswer(IDNO);
    int first = MessageBoxW(main_, L"Do you really want to exit the program?", L"Satrova", MB_YESNO | MB_ICONQUESTION);
    int second = MessageBoxW(nullptr, L"Initialization failed: 0x08200a15\n\nThe program will now exit.", L"Satrova",
                             MB_OK | MB_ICONERROR);
    int third = MessageBoxW(main_, L"Please load map first!", L"Satrova", MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_EQ(first, IDNO) << "the queued answer";
    EXPECT_EQ(second, IDOK) << "the first button when nothing is queued";
    EXPECT_EQ(third, IDOK);
    const std::vector<PlatformMessageBoxRecord> &boxes = PlatformRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(Narrow(boxes[1].text), "Initialization failed: 0x08200a15\n\nThe program will now exit.");
    EXPECT_EQ(Narrow(boxes[1].caption), "Satrova");
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[0].owner, main_);
    EXPECT_EQ(boxes[0].answer, IDNO);
    // One character over the limit. The result 0 is no button id, and the count below stays at 3
    // because a refused box is not recorded.
    std::wstring tooLong(PLATFORM_UI_TEXT_MAX + 1, L'!');
    EXPECT_EQ(MessageBoxW(main_, tooLong.c_str(), L"Satrova", MB_OK), 0) << "an over-long text is refused";
    EXPECT_EQ(PlatformRecordedMessageBoxes().size(), 3u);
    PlatformStopMessageBoxRecorder();
    // Stopping the recorder must also take its hook out, or later boxes would not be drawn.
    EXPECT_EQ(PlatformGetMessageBoxHook(), nullptr);
}

TEST_F(MessageBoxTest, DrawnBoxAnswersByTapAndKeys) {
    MakeBar(main_, 101);
    int tapped = 0, escaped = 0, entered = 0;
    bool ownerDisabled = false;
    // The steps go in pairs. MessageBoxW blocks in its own loop, and the idle hook runs the next
    // step from inside that loop, so each opening step is followed by the one that answers it.
    Play({
        [&] { tapped = MessageBoxW(main_, L"Please load map first!", L"Satrova", MB_OKCANCEL | MB_ICONWARNING); },
        [&] {
            // Has to be read while the box is open, because the owner is enabled again once
            // MessageBoxW returns.
            ownerDisabled = !IsWindowEnabled(main_);
            // The second button ("Cancel") of the box.
            HWND box = GetForegroundWindow();
            HWND cancel = GetDlgItem(box, IDCANCEL);
            // A failed ASSERT leaves only this lambda, not the test, so the later steps would
            // still run.
            ASSERT_NE(cancel, nullptr);
            RECT r;
            GetWindowRect(cancel, &r);
            TapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        },
        [&] { escaped = MessageBoxW(main_, L"Exit?", L"Satrova", MB_YESNO | MB_ICONQUESTION); },
        [] { PressKey(VK_ESCAPE); },
        [&] { entered = MessageBoxW(nullptr, L"Save Referent Point Information failed!", L"Satrova", MB_OK | MB_ICONERROR); },
        [] { PressKey(VK_RETURN); },
    });
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(tapped, IDCANCEL);
    EXPECT_EQ(escaped, IDNO) << "the Back key answers No";
    EXPECT_EQ(entered, IDOK);
    EXPECT_EQ(CountLog("command"), 0) << "the keys went to the boxes, not the main window";
}

TEST_F(MessageBoxTest, ABoxOverAnotherIsAnsweredFirst) {
    int outer = 0, inner = 0;
    // The second step runs inside the first box's loop and the third inside the second box's, so
    // the calls are stacked. The inner MessageBoxW has to return before the outer one can.
    Play({
        [&] { outer = MessageBoxW(main_, L"Create Time Timer fail: 0x08200a21\n\nPress OK to continue...", L"Satrova",
                                  MB_OK | MB_ICONERROR); },
        [&] { inner = MessageBoxW(main_, L"Exit?", L"Satrova", MB_YESNO | MB_ICONQUESTION); },
        [&] {
            // Zero is the starting value and no button id, so it proves that the outer call has
            // not returned.
            EXPECT_EQ(outer, 0) << "the first box still waits";
            PressKey(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(inner, IDYES);
            PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(inner, IDYES);
    EXPECT_EQ(outer, IDOK) << "Escape on an OK box answers OK";
    EXPECT_TRUE(IsWindowEnabled(main_));
}

// --- tap-and-hold ---------------------------------------------------------------------------

std::vector<DWORD> gGestures;
std::vector<std::string> gStylus;
// When false, HoldProc logs the stylus without starting the recogniser.
bool gRecognise = true;

// Window procedure of the hold target. It logs the press before it calls SHRecognizeGesture,
// because that call returns only when the hold is decided, and the steps that move the clock or
// the stylus run in the meantime.
LRESULT HoldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) {
        gStylus.push_back("down");
        if (gRecognise) {
            SHRGINFO info{};
            info.cbSize = sizeof info;
            info.hwndClient = hwnd;
            info.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Asks for the outcome as the return value, which the tests then find in gGestures.
            info.dwFlags = SHRG_RETURNCMD;
            gGestures.push_back(SHRecognizeGesture(&info));
        }
        return 0;
    }
    if (msg == WM_LBUTTONUP) gStylus.push_back("up");
    if (msg == WM_MOUSEMOVE) gStylus.push_back("move " + std::to_string(GET_X_LPARAM(lParam)));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class GestureTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gGestures.clear();
        gStylus.clear();
        gRecognise = true;
        // An earlier test in the same process may have left the class registered, and registering
        // the same name twice fails.
        UnregisterClassW(L"HoldTarget", nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = HoldProc;
        wc.lpszClassName = L"HoldTarget";
        ASSERT_NE(RegisterClassW(&wc), 0u);
        // Placed at the origin, so the injected points fall inside it and a screen x of 120
        // arrives as "move 120".
        target_ = CreateWindowExW(0, L"HoldTarget", L"", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(target_, nullptr);
    }
    HWND target_ = nullptr;
};

// A named list of steps with the one gesture result and the exact stylus log it must leave.
struct HoldCase {
    const char *name;
    std::vector<std::function<void()>> steps;
    DWORD expected;
    std::vector<std::string> stylus;
};

TEST_F(GestureTest, HoldReleaseAndMove) {
    // A hold of 300 ms is too short and one of 500 ms is enough. Moving by 3 and 2 pixels neither
    // cancels the hold nor reaches the window as a move. Moving by 20 pixels after 200 ms ends it,
    // and the 500 ms that follow no longer count.
    const HoldCase cases[] = {
        {"HeldHalfASecond", {[] { PlatformInjectStylusDown(100, 100); }, [] { PlatformAdvanceClock(600); },
                             [] { PlatformInjectStylusUp(100, 100); }},
         GN_CONTEXTMENU, {"down", "up"}},
        {"ReleasedAfter300ms", {[] { PlatformInjectStylusDown(100, 100); }, [] { PlatformAdvanceClock(300); },
                                [] { PlatformInjectStylusUp(100, 100); }},
         0, {"down", "up"}},
        {"WobbleInsideTheSlop", {[] { PlatformInjectStylusDown(100, 100); }, [] { PlatformInjectStylusMove(103, 98); },
                                 [] { PlatformAdvanceClock(500); }, [] { PlatformInjectStylusUp(103, 98); }},
         GN_CONTEXTMENU, {"down", "up"}},
        {"MovedAway", {[] { PlatformInjectStylusDown(100, 100); }, [] { PlatformAdvanceClock(200); },
                       [] { PlatformInjectStylusMove(120, 100); }, [] { PlatformAdvanceClock(500); },
                       [] { PlatformInjectStylusUp(120, 100); }},
         0, {"down", "move 120", "up"}},
    };
    for (const HoldCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and these logs, so each starts with empty ones. Each case
        // also ends with a stylus release, which leaves nothing pressed for the next.
        gGestures.clear();
        gStylus.clear();
        Play(c.steps);
        // Stops the test before gGestures[0] is read from an empty list.
        ASSERT_EQ(gGestures.size(), 1u);
        EXPECT_EQ(gGestures[0], c.expected);
        EXPECT_EQ(gStylus, c.stylus) << "the window still sees the release or move that ended the hold";
    }
}

TEST_F(GestureTest, TimersRunDuringTheHoldAndBadRecordsFail) {
    // Static because the timer callback is a lambda without captures. It is set to zero
    // separately, since a static keeps its value if the test is repeated.
    static int ticks;
    ticks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    Play({[] { PlatformInjectStylusDown(50, 50); }, [] { PlatformAdvanceClock(450); },
          [] { PlatformInjectStylusUp(50, 50); }});
    KillTimer(nullptr, timer);
    // A 100 ms timer over 450 ms fires at 100, 200, 300 and 400. The same 450 ms are still too
    // short for a hold, so the gesture below is 0.
    EXPECT_EQ(ticks, 4);
    ASSERT_EQ(gGestures.size(), 1u);
    EXPECT_EQ(gGestures[0], 0u);
    SHRGINFO info{};
    info.cbSize = 4;
    info.hwndClient = target_;
    EXPECT_EQ(SHRecognizeGesture(&info), 0u) << "a short record";
    // The size is put right again so that the missing window is the only reason left to refuse the
    // record.
    info.cbSize = sizeof info;
    info.hwndClient = nullptr;
    EXPECT_EQ(SHRecognizeGesture(&info), 0u) << "no window";
    EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
}

}  // namespace
