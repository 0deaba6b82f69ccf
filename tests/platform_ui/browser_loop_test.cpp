// A modeless full-screen dialog with its own message loop, as the file browser runs it: the
// loop gets the next message, then looks at its flags, then dispatches.
#include "platform/internal/quit_request.h"
#include "ui_fixture.h"

namespace {

// The Cancel key's command is 2, the value of IDCANCEL, so pressing it reaches the cancel branch
// of BrowserProc. Up's command 40080 is also the id used to grey it once the bar exists.
const PlatformSoftKeyResource kBrowserKeys[] = {
    {40080, L"Up", 40190, -1, TBSTATE_ENABLED},
    {2, L"Cancel", 40075, -1, TBSTATE_ENABLED},
};
const PlatformDialogResource kEmpty = {L"", 0, 0, 0, 0, 100, 100, nullptr, 0};

// State shared by BrowserProc, Browse and the tests. The procedure only records what happened; the
// loop in Browse reads the flags and decides when to end. The row stays -1 until a row is
// activated.
struct Browser {
    bool chosen = false;
    bool cancelled = false;
    int row = -1;
    int backs = 0;
    HWND list = nullptr;
} gBrowser;

INT_PTR BrowserProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
        SHInitDialog(&info);
        SHMENUBARINFO mbi{};
        mbi.cbSize = sizeof mbi;
        mbi.hwndParent = dialog;
        mbi.dwFlags = SHCMBF_HMENU;
        mbi.nToolBarId = 115;
        SHCreateMenuBar(&mbi);
        // TB_SETSTATE finds the button by command id and replaces its whole state, so
        // TBSTATE_ENABLED is dropped and Up turns grey. It has to follow SHCreateMenuBar, which
        // fills in mbi.hwndMB.
        SendMessageW(mbi.hwndMB, TB_SETSTATE, 40080, TBSTATE_INDETERMINATE);
        SetWindowTextW(dialog, L"Open File");
        RECT c;
        GetClientRect(dialog, &c);
        // The list leaves 18 pixels free above and below: in a client area 300 high it is 264 high
        // and runs from 18 to 282.
        gBrowser.list = CreateWindowExW(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                            LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
                                        0, 18, c.right, c.bottom - 36, dialog,
                                        reinterpret_cast<HMENU>(static_cast<intptr_t>(40025)), nullptr, nullptr);
        for (const wchar_t *name : {L"My Documents", L"Storage Card", L"harbour.jpg"}) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            // An index past the end appends, so the rows keep the order of the names and
            // harbour.jpg becomes row 2, the one the first test activates.
            item.iItem = 99;
            std::wstring text = name;
            item.pszText = &text[0];
            SendMessageW(gBrowser.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        LVITEMW first{};
        first.state = first.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(gBrowser.list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
        SetFocus(gBrowser.list);
        // FALSE keeps the focus just given to the list; TRUE would let the dialog manager choose a
        // control itself.
        return FALSE;
    }
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR *>(lParam)->code == LVN_ITEMACTIVATE) {
            gBrowser.chosen = true;
            gBrowser.row = reinterpret_cast<const NMITEMACTIVATE *>(lParam)->iItem;
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) gBrowser.cancelled = true;
        return TRUE;
    default:
        return FALSE;
    }
}

// The browser's loop: 1 when a file was chosen, 0 when cancelled.
int Browse(HWND owner) {
    // Expects a fresh gBrowser: a flag left set from an earlier run would end the loop at its
    // first message.
    HWND dialog = CreateDialogW(nullptr, MAKEINTRESOURCE(112), owner, BrowserProc);
    if (!dialog) return -1;
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    int result = 0;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        // The flags are read after a message is fetched and before it is dispatched. A choice made
        // while dispatching one message is therefore noticed only when the next one arrives, and
        // that next message is dropped. Without a further message GetMessageW would go on waiting.
        if (gBrowser.chosen) {
            result = 1;
            break;
        }
        if (gBrowser.cancelled) break;
        if (m.message == WM_KEYUP && m.wParam == VK_ESCAPE) ++gBrowser.backs;  // the Back key goes up
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // The dialog is modeless, so it is ended with DestroyWindow and not EndDialog. Its child list
    // goes with it, which is why the tests can use IsWindow on the list to see that the loop has
    // ended.
    DestroyWindow(dialog);
    return result;
}

class BrowserLoopTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gBrowser = Browser();
        PlatformMenuResource keys = {nullptr, 0, kBrowserKeys, 2};
        ASSERT_TRUE(PlatformRegisterMenuResource(115, &keys));
        ASSERT_TRUE(PlatformRegisterDialogResource(112, &kEmpty));
        MakeBar(main_, 101);
    }
};

TEST_F(BrowserLoopTest, ActivatingARowEndsTheLoopAtOnce) {
    int result = -1;
    UiDialogView view;
    std::string error;
    // Browse does not return until its loop ends, so the later steps have to run while that loop
    // is pumping messages. The last one finds the list already destroyed.
    Play({
        [&] { result = Browse(main_); },
        [&] {
            view = PlatformUiDialogView();
            EXPECT_TRUE(PlatformUiDialogSelect(40025, 2, error)) << error;
        },
        [&] { EXPECT_TRUE(PlatformUiDialogPress(40025, error)) << error; },
        [&] { EXPECT_FALSE(IsWindow(gBrowser.list)) << "the loop ended without further input"; },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gBrowser.row, 2);
    EXPECT_FALSE(view.modal);
    EXPECT_FALSE(view.doneButton);
    EXPECT_EQ(Narrow(view.caption), "Open File");
    ASSERT_EQ(view.controls.size(), 1u);
    EXPECT_EQ(view.controls[0].items.size(), 3u);
    EXPECT_TRUE(IsWindowEnabled(main_)) << "a modeless dialog leaves its owner enabled";
}

TEST_F(BrowserLoopTest, BackKeyReachesTheLoopAndCancelEndsIt) {
    int result = -1;
    std::string upError;
    UiMenuView bar;
    Play({
        [&] { result = Browse(main_); },
        [&] {
            bar = PlatformUiMenuView();
            PressKey(VK_ESCAPE);
        },
        [&] {
            // Soft keys are numbered from 1 here but stored from 0: key 1 is bar.keys[0], Up, and
            // key 2 is bar.keys[1], Cancel.
            EXPECT_FALSE(PlatformUiPressSoftKey(1, upError)) << "Up is grey at the root";
            std::string error;
            EXPECT_TRUE(PlatformUiPressSoftKey(2, error)) << error;
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gBrowser.backs, 1);
    EXPECT_NE(upError.find("\"Up\" is greyed"), std::string::npos) << upError;
    ASSERT_EQ(bar.keys.size(), 2u);
    EXPECT_EQ(Narrow(bar.keys[0].text), "Up");
    EXPECT_FALSE(bar.keys[0].enabled);
    EXPECT_TRUE(bar.keys[1].enabled);
    EXPECT_EQ(Narrow(PlatformUiMenuView().keys[0].text), "View") << "the main bar is back on top";
}

// The desktop's close while the browser's own loop runs: the browser gets its Cancel first and
// its loop ends with 0; only then, back in the outer loop, does the owner get WM_CLOSE.
TEST_F(BrowserLoopTest, AQuitRequestCancelsTheBrowserBeforeItsOwnerIsClosed) {
    // Queued, not called directly, so that the request arrives once Browse is running its own
    // loop.
    Queue({[] { PlatformRequestQuit(1); }});
    int result = Browse(main_);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(gBrowser.cancelled);
    EXPECT_FALSE(IsWindow(gBrowser.list));
    EXPECT_TRUE(IsWindow(main_)) << "no close inside the browser's loop";
    PlatformSettle();
    EXPECT_FALSE(IsWindow(main_)) << "the owner's default close destroyed it";
}

}  // namespace
