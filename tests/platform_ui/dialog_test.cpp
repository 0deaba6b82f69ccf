// Dialogs: the modal loop, full-screen placement, the dialog keys, and the helpers by control id.
#include <atomic>

#include "platform/ui/dialog_internal.h"
#include "ui_fixture.h"

namespace {

// The static has no WS_TABSTOP, so the focus runs 1146, 1003, 1148. The Back key test relies on
// the edit starting with "12".
const PlatformDialogControlResource kControls[] = {
    {L"STATIC", L"General", 1151, WS_VISIBLE | SS_LEFT, 0, 4, 4, 100, 10},
    {L"BUTTON", L"Keep backlight on", 1146, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 18, 120, 10},
    {L"EDIT", L"12", 1003, WS_VISIBLE | WS_TABSTOP, 0, 4, 32, 80, 12},
    {L"COMBOBOX", nullptr, 1148, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 4, 48, 100, 60},
};
// The last number must match the entries in kControls. No style is given, so without WS_VISIBLE a
// modeless dialog starts hidden.
const PlatformDialogResource kDialog = {L"Satrova", 0, 0, 0, 0, 140, 120, kControls, 4};

std::vector<std::string> gDialogLog;
// Set on WM_INITDIALOG so that steps can reach the dialog while DialogBoxW blocks. It keeps the
// old handle after the window is gone, which lets tests check that a dead handle is refused.
HWND gDialog = nullptr;
// Proc reads this during WM_INITDIALOG, so a test must change it before opening the dialog.
DWORD gInitFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
RECT gClientAtSettingChange = {};

INT_PTR Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        gDialog = dialog;
        gDialogLog.push_back("init " + std::to_string(lParam));
        if (gInitFlags) {
            SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, gInitFlags};
            SHInitDialog(&info);
        }
        return TRUE;
    }
    case WM_SIZE:
        gDialogLog.push_back("size " + std::to_string(LOWORD(static_cast<uintptr_t>(lParam))) + "x" +
                             std::to_string(HIWORD(static_cast<uintptr_t>(lParam))));
        return TRUE;
    case WM_SETTINGCHANGE:
        // Measured inside the handler, because a later reading could not tell whether the resize
        // came before or after this message.
        GetClientRect(dialog, &gClientAtSettingChange);
        gDialogLog.push_back("settingchange");
        return TRUE;
    case WM_COMMAND:
        // The low word is the id and the high word the notification code, so Cancel is logged as
        // "command 2 0".
        gDialogLog.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        // 42 differs from IDCANCEL, which is 2, so a result of 42 shows that the value given to
        // EndDialog was returned.
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 42);
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
    case WM_KEYDOWN:
        gDialogLog.push_back("key " + std::to_string(wParam));
        return TRUE;
    case WM_DESTROY:
        gDialogLog.push_back("destroy");
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogTest : public UiTest {
protected:
    // The globals outlive a test, so log, handle and flags are put back each time. If the
    // registration fails, the ASSERT keeps the test body from running.
    void SetUp() override {
        UiTest::SetUp();
        gDialogLog.clear();
        gDialog = nullptr;
        gInitFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
        ASSERT_TRUE(PlatformRegisterDialogResource(200, &kDialog));
    }
};

int gTicks = 0;
void Tick(HWND, UINT, UINT_PTR, DWORD) { ++gTicks; }

std::atomic<LRESULT> gSendResult{0};
// A send to another thread's window returns only when that thread has handled it, so this thread
// cannot finish unless the modal loop serves sent messages.
DWORD SendFix(void *param) {
    gSendResult = SendMessageW(static_cast<HWND>(param), WM_APP_FIX_UPDATE, 0, 0);
    return 0;
}

// The first step blocks in DialogBoxParamW until EndDialog, so the later steps run from inside the
// dialog's own message loop, and what they observe is that loop's work.
TEST_F(DialogTest, ModalLoopKeepsTimersSentMessagesAndPaintsGoing) {
    gTicks = 0;
    // With a null window the id passed in is ignored and a new one is returned, which KillTimer
    // needs at the end.
    UINT_PTR timer = SetTimer(nullptr, 0, 1000, Tick);
    ASSERT_NE(timer, 0u);
    INT_PTR result = -9;
    HANDLE reader = nullptr;
    int ticksWhileOpen = 0, paintsBefore = 0;
    bool mainDisabled = false;
    Play({
        [&] { result = DialogBoxParamW(nullptr, MAKEINTRESOURCE(200), main_, Proc, 77); },
        [&] {
            // A failed ASSERT leaves only this lambda and the remaining steps still run, which is
            // why the next step checks reader before waiting on it.
            ASSERT_NE(gDialog, nullptr);
            mainDisabled = !IsWindowEnabled(main_);
            // 3000 ms at a period of 1000 ms gives three ticks, copied at once so that later ones
            // do not count.
            PlatformAdvanceClock(3000);
            ticksWhileOpen = gTicks;
            reader = CreateThread(nullptr, 0, SendFix, main_, 0, nullptr);
            paintsBefore = gMainPaints;
            // This only marks the window; the paint comes when the loop runs again, so the counts
            // are compared in the next step. Waiting for the thread here would likewise block the
            // very thread that has to answer it.
            InvalidateRect(main_, nullptr, FALSE);
        },
        [&] {
            ASSERT_NE(reader, nullptr);
            EXPECT_EQ(WaitForSingleObject(reader, 1000), WAIT_OBJECT_0);
            EXPECT_GT(gMainPaints, paintsBefore) << "the window behind the dialog was repainted";
            std::string error;
            EXPECT_TRUE(PlatformUiDialogPress(IDCANCEL, error)) << error;
        },
    });
    EXPECT_TRUE(mainDisabled) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(ticksWhileOpen, 3);
    EXPECT_EQ(gSendResult.load(), 1) << "the cross-thread send was handled while the dialog was open";
    EXPECT_EQ(CountLog("fix"), 1);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(gDialogLog.front(), "init 77");
    EXPECT_EQ(gDialogLog.back(), "destroy");
    EXPECT_FALSE(IsWindow(gDialog));
    CloseHandle(reader);
    KillTimer(nullptr, timer);
}

// A dialog that cannot open must return -1 and leave the owner enabled, or the main window would
// ignore input with no dialog left to close.
TEST_F(DialogTest, FailuresAndDestroyFromOutside) {
    EXPECT_EQ(DialogBoxW(nullptr, MAKEINTRESOURCE(999), main_, Proc), -1) << "no such template";
    const PlatformDialogControlResource bad[] = {{L"NoSuchClass", L"x", 5, WS_VISIBLE, 0, 0, 0, 5, 5}};
    PlatformDialogResource t = {L"x", 0, 0, 0, 0, 50, 50, bad, 1};
    ASSERT_TRUE(PlatformRegisterDialogResource(201, &t));
    EXPECT_EQ(DialogBoxW(nullptr, MAKEINTRESOURCE(201), main_, Proc), -1) << "a control class that does not exist";
    EXPECT_TRUE(IsWindowEnabled(main_));
    std::wstring longCaption(PLATFORM_UI_TEXT_MAX + 1, L'c');
    PlatformDialogResource tooLong = {longCaption.c_str(), 0, 0, 0, 0, 50, 50, nullptr, 0};
    EXPECT_FALSE(PlatformRegisterDialogResource(202, &tooLong));
    EXPECT_FALSE(PlatformRegisterDialogResource(202, nullptr));

    INT_PTR result = -9;
    // Destroying the window gives the loop no result to return, yet it must still stop, return 0
    // and enable the owner again.
    Play({
        [&] { result = DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [] { DestroyWindow(gDialog); },
    });
    EXPECT_EQ(result, 0) << "destroyed without EndDialog";
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_FALSE(EndDialog(gDialog, 1)) << "no longer a dialog";
}

// On the 240 x 320 screen the dialog spans 26 to 294. Rotated to 320 x 240 it spans 26 to 214, so
// its client area is 320 x 188.
TEST_F(DialogTest, FullScreenPlacementFollowsRotation) {
    RECT placed = {}, title = {};
    bool done = false;
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [&] {
            GetWindowRect(gDialog, &placed);
            done = UiDialogHasDone(gDialog);
            PlatformRotateScreen();
        },
        [&] {
            GetWindowRect(gDialog, &title);
            std::string error;
            EXPECT_TRUE(PlatformUiDialogPress(IDOK, error)) << error;
        },
    });
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 26) << "below the title strip";
    EXPECT_EQ(placed.right, 240);
    EXPECT_EQ(placed.bottom, 320 - 26) << "above the menu bar";
    EXPECT_TRUE(done);
    EXPECT_EQ(title.right, 320) << "rotated to 320 x 240";
    EXPECT_EQ(title.bottom, 240 - 26);
    // The dialog had its new size when it heard of the rotation.
    EXPECT_EQ(gClientAtSettingChange.right, 320);
    EXPECT_EQ(gClientAtSettingChange.bottom, 240 - 52);
    auto change = std::find(gDialogLog.begin(), gDialogLog.end(), "settingchange");
    ASSERT_NE(change, gDialogLog.end());
    // Stepping back one entry is valid because "init 0" is logged earlier. The entry just before
    // must be the resize, so the dialog is sized before it is told.
    EXPECT_EQ(*(change - 1), "size 320x188");
    EXPECT_NE(std::find(gDialogLog.begin(), gDialogLog.end(), "command 1 0"), gDialogLog.end()) << "Done sends IDOK";
}

TEST_F(DialogTest, WithoutMenuBarRoomAndWithoutDone) {
    gInitFlags = SHIDIF_FULLSCREENNOMENUBAR;
    RECT placed = {};
    std::string error;
    bool pressed = true;
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [&] {
            GetWindowRect(gDialog, &placed);
            // Without SHIDIF_DONEBUTTON there is nothing to press, so the call fails and fills in
            // the error. The dialog stays open until Escape sends IDCANCEL.
            pressed = PlatformUiDialogPress(IDOK, error);
            PressKey(VK_ESCAPE);  // the Back key
        },
    });
    EXPECT_EQ(placed.bottom, 320);
    EXPECT_FALSE(pressed);
    EXPECT_NE(error.find("no Done button"), std::string::npos) << error;
    EXPECT_NE(std::find(gDialogLog.begin(), gDialogLog.end(), "command 2 0"), gDialogLog.end());
}

TEST_F(DialogTest, BackKeyIsBackspaceInAnEditAndCancelElsewhere) {
    std::wstring afterBack;
    int cancelsAfterBack = -1;
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [&] {
            SetFocus(GetDlgItem(gDialog, 1003));
            SendDlgItemMessageW(gDialog, 1003, EM_SETSEL, 2, 2);  // caret after "12"
            PressKey(VK_ESCAPE);
        },
        [&] {
            wchar_t text[16];
            GetDlgItemTextW(gDialog, 1003, text, 16);
            afterBack = text;
            // Counted before the second Escape to tell the two presses apart: none so far, one in
            // total at the end.
            cancelsAfterBack = static_cast<int>(std::count(gDialogLog.begin(), gDialogLog.end(), "command 2 0"));
            SetFocus(GetDlgItem(gDialog, 1146));
            PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(Narrow(afterBack), "1");
    EXPECT_EQ(cancelsAfterBack, 0);
    EXPECT_EQ(std::count(gDialogLog.begin(), gDialogLog.end(), "command 2 0"), 1);
}

// From 1146, Down goes to 1003, Tab to 1148, Down wraps to 1146 and Up wraps back to 1148. Each
// step reads the focus left by the previous key before pressing the next.
TEST_F(DialogTest, DownAndTabMoveTheFocusAcrossTabStops) {
    std::vector<int> focus;
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [&] {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            PressKey(VK_DOWN);
        },
        [&] {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            PressKey(VK_TAB);
        },
        [&] {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            PressKey(VK_DOWN);
        },
        [&] {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            PressKey(VK_UP);
        },
        [&] {
            focus.push_back(GetDlgCtrlID(GetFocus()));
            EndDialog(gDialog, 0);
        },
    });
    // The static is no tab stop; the order wraps round.
    EXPECT_EQ(focus, (std::vector<int>{1146, 1003, 1148, 1146, 1148}));
}

// The statistics table: statics only, so the dialog itself takes the keys (and passes them on).
TEST_F(DialogTest, KeysReachADialogWithoutTabStops) {
    // Without WS_TABSTOP on its single control, nothing in this dialog can take the focus.
    const PlatformDialogControlResource cells[] = {{L"STATIC", L"ID", 1051, WS_VISIBLE | SS_CENTER, 0, 0, 0, 20, 10}};
    PlatformDialogResource table = {L"Satrova", 0, 0, 0, 0, 100, 100, cells, 1};
    ASSERT_TRUE(PlatformRegisterDialogResource(203, &table));
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(203), main_, Proc); },
        [] { PressKey(0x31); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_RETURN); },
        [] { EndDialog(gDialog, 0); },
    });
    std::vector<std::string> keys;
    for (const std::string &line : gDialogLog) {
        if (line.rfind("key", 0) == 0) keys.push_back(line);
    }
    // 0x31 is 49 in decimal. Down and Enter arrive as plain keys too, since there is no tab stop
    // to move to.
    EXPECT_EQ(keys, (std::vector<std::string>{"key 49", "key 40", "key 13"}));
}

// Both windows have a menu bar while the dialog is open, and the soft key must act on the
// dialog's. Command 40004 is neither IDOK nor IDCANCEL, so Proc only logs it and the last step has
// to end the dialog.
TEST_F(DialogTest, ItsOwnMenuBarActsAndTheOwnersDoesNot) {
    Play({
        [&] { DialogBoxW(nullptr, MAKEINTRESOURCE(200), main_, Proc); },
        [&] {
            MakeBar(main_, 101);  // the owner's bar, behind
            HWND bar = MakeBar(gDialog, 116);
            ASSERT_NE(bar, nullptr);
            UiMenuView view = PlatformUiMenuView();
            ASSERT_EQ(view.keys.size(), 2u);
            EXPECT_EQ(Narrow(view.keys[0].text), "OK");
            PressKey(VK_TSOFT2);
        },
        [] { EndDialog(gDialog, 0); },
    });
    EXPECT_NE(std::find(gDialogLog.begin(), gDialogLog.end(), "command 40004 0"), gDialogLog.end());
    EXPECT_EQ(CountLog("command"), 0) << "the main window heard nothing";
    UiMenuView view = PlatformUiMenuView();
    ASSERT_TRUE(view.hasBar);
    EXPECT_EQ(Narrow(view.keys[0].text), "View") << "the owner's bar is active again";
}

TEST_F(DialogTest, HelpersByControlId) {
    // Zero makes Proc skip SHInitDialog. The dialog is modeless, so creation returns at once and
    // no Play steps are needed.
    gInitFlags = 0;
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCE(200), main_, Proc, 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "a modeless dialog without WS_VISIBLE starts hidden";
    EXPECT_TRUE(SetDlgItemTextW(dialog, 1151, L"Storage Location:"));
    wchar_t small[8];
    // Filled with X so that the terminator must come from the call: seven letters and a null fill
    // all eight places.
    std::fill(std::begin(small), std::end(small), L'X');
    EXPECT_EQ(GetDlgItemTextW(dialog, 1151, small, 8), 7u) << "cut to the buffer";
    EXPECT_EQ(Narrow(small), "Storage");
    EXPECT_FALSE(SetDlgItemTextW(dialog, 4242, L"x")) << "unknown control id";
    EXPECT_EQ(GetDlgItemTextW(dialog, 4242, small, 8), 0u);
    EXPECT_EQ(small[0], 0);
    std::wstring longText(PLATFORM_UI_TEXT_MAX + 1, L'y');
    EXPECT_FALSE(SetDlgItemTextW(dialog, 1151, longText.c_str())) << "over-long text";
    EXPECT_FALSE(SetDlgItemTextW(dialog, 1003, longText.c_str()));
    GetDlgItemTextW(dialog, 1151, small, 8);
    EXPECT_EQ(Narrow(small), "Storage") << "unchanged";

    BOOL ok = TRUE;
    EXPECT_TRUE(SetDlgItemInt(dialog, 1003, static_cast<UINT>(-15), TRUE));
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 1003, &ok, TRUE)), -15);
    EXPECT_TRUE(ok);
    // The edit still holds "-15", which reads as signed but fails as unsigned.
    GetDlgItemInt(dialog, 1003, &ok, FALSE);
    EXPECT_FALSE(ok) << "a sign is no unsigned number";
    SetDlgItemTextW(dialog, 1003, L"4x");
    GetDlgItemInt(dialog, 1003, &ok, TRUE);
    EXPECT_FALSE(ok);
    GetDlgItemInt(dialog, 4242, &ok, TRUE);
    EXPECT_FALSE(ok);

    EXPECT_TRUE(CheckDlgButton(dialog, 1146, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1146), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(dialog, 4242, BST_CHECKED));
    // 0 is also BST_UNCHECKED, so a caller cannot tell a missing button from a clear one.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4242), 0u);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 4242, CB_GETCOUNT, 0, 0), 0);

    // Four horizontal and eight vertical dialog units stand for one average character, so the
    // bottom becomes exactly the font's height.
    RECT r = {0, 0, 4, 8};
    EXPECT_TRUE(MapDialogRect(dialog, &r));
    EXPECT_GT(r.right, 0);
    EXPECT_EQ(r.bottom, UiFontHeight(UiFont()));
    // On a modeless dialog EndDialog does not destroy the window, so DestroyWindow still has work
    // to do.
    EXPECT_TRUE(EndDialog(dialog, 3));
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(SHInitDialog(nullptr));
    SHINITDLGINFO info = {SHIDIM_FLAGS, main_, SHIDIF_DONEBUTTON};
    EXPECT_FALSE(SHInitDialog(&info)) << "the main window is no dialog";
}

}  // namespace
