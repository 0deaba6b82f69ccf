// The kit as it looks: a menu open over the bar, a full-screen dialog, a message box, at both
// screen sizes. Checked at a few telling pixels; with SATROVA_UI_SHOTS set to a folder, the
// screens are written there as PNG files (the screenshots in docs/screenshots come from here).
#include <cstdlib>

#include "platform/ui/menu_track.h"
#include "ui_fixture.h"

namespace {

// The positions and sizes here are placeholders, as WM_SIZE in SetupProc lays out all seven
// controls.
const PlatformDialogControlResource kSetupControls[] = {
    {L"BUTTON", L"Auto Search", 1106, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 10, 10},
    {L"STATIC", L"Device:", 1006, WS_VISIBLE | SS_LEFT, 0, 0, 0, 10, 10},
    {L"COMBOBOX", nullptr, 1001, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0, 10, 60},
    {L"STATIC", L"COM Port:", 1110, WS_VISIBLE | SS_LEFT, 0, 0, 0, 10, 10},
    {L"COMBOBOX", nullptr, 1108, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0, 10, 60},
    {L"STATIC", L"Baudrate:", 1109, WS_VISIBLE | SS_LEFT, 0, 0, 0, 10, 10},
    {L"COMBOBOX", nullptr, 1107, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0, 10, 60},
};
// The 7 is the length of kSetupControls and must follow it.
const PlatformDialogResource kSetup = {L"GPS Setup", 0, 0, 0, 0, 160, 200, kSetupControls, 7};

// Scales 15 pixels at 96 dpi, with 48 added to round to the nearest: 96 gives 15 and 192 gives 30.
int LayoutUnitFor(int dpi) { return (dpi * 15 + 48) / 96; }

// Belongs to SetupProc, which creates it in WM_INITDIALOG and deletes it in WM_DESTROY.
HFONT gBold = nullptr;

INT_PTR SetupProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
        SHInitDialog(&info);
        SHMENUBARINFO mbi{};
        mbi.cbSize = sizeof mbi;
        mbi.hwndParent = dialog;
        mbi.dwFlags = SHCMBF_HMENU;
        mbi.nToolBarId = 102;
        SHCreateMenuBar(&mbi);
        SendDlgItemMessageW(dialog, 1001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Demo GPS"));
        SendDlgItemMessageW(dialog, 1001, CB_SETCURSEL, 0, 0);
        for (int i = 0; i < 10; ++i) {
            std::wstring text = L"COM" + std::to_wstring(i) + (i == 3 || i == 5 ? L" (available)" : L"");
            SendDlgItemMessageW(dialog, 1108, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendDlgItemMessageW(dialog, 1108, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Automatic"));
        // COM0 to COM9 take indexes 0 to 9, and the list has no sort style, so index 10 is
        // "Automatic".
        SendDlgItemMessageW(dialog, 1108, CB_SETCURSEL, 10, 0);
        for (const wchar_t *b : {L"4800", L"9600", L"14400", L"19200", L"38400", L"57600"})
            SendDlgItemMessageW(dialog, 1107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b));
        SendDlgItemMessageW(dialog, 1107, CB_SETCURSEL, 0, 0);
        CheckDlgButton(dialog, 1106, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, 1110), FALSE);
        EnableWindow(GetDlgItem(dialog, 1108), FALSE);
        LOGFONTW lf{};
        // One pixel less than the row height used in WM_SIZE: 18 - 1 = 17 at 96 dpi and 36 - 1 =
        // 35 at 192.
        lf.lfHeight = LayoutUnitFor(UiDpi()) * 6 / 5 - 1;
        lf.lfWeight = FW_BOLD;
        gBold = CreateFontIndirectW(&lf);
        // WM_SETFONT does not pass ownership to the control, so one font can serve all four and is
        // still ours to delete.
        for (int id : {1106, 1006, 1109, 1110}) SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(gBold), TRUE);
        return TRUE;
    }
    case WM_SIZE: {
        int u = LayoutUnitFor(UiDpi()), h = u * 6 / 5;
        RECT c;
        GetClientRect(dialog, &c);
        const int ids[] = {1106, 1006, 1001, 1110, 1108, 1109, 1107};
        // Paired by index with ids. At 96 dpi u is 15 and h is 18, which gives 7, 40, 58, 84, 102,
        // 127 and 145. Each label sits exactly one row above its list, with a gap before the next
        // group.
        const int ys[] = {u / 2, h + 3 * u / 2, 2 * h + 3 * u / 2, 2 * u + 3 * h, 4 * h + 2 * u, 5 * h + 5 * u / 2, 6 * h + 5 * u / 2};
        for (int i = 0; i < 7; ++i) MoveWindow(GetDlgItem(dialog, ids[i]), u, ys[i], c.right - 2 * u, h, TRUE);
        return TRUE;
    }
    case WM_COMMAND:
        // 7 is not a button id, so the caller can tell that this line ended the dialog.
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 7);
        return TRUE;
    case WM_DESTROY:
        DeleteObject(gBold);
        gBold = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}

struct Screen {
    int width, height, dpi;
    const char *suffix;
};

class ScreenshotTest : public UiTest, public ::testing::WithParamInterface<Screen> {
protected:
    // googletest sets the parameter before it constructs the test, so GetParam can be used here to
    // choose the screen.
    ScreenshotTest() : UiTest(GetParam().width, GetParam().height, GetParam().dpi) {}
    // Writes a file such as menu-240x320.png. Without the variable it does nothing, and the pixel
    // checks still run.
    void Shot(const std::string &name) {
        const char *dir = std::getenv("SATROVA_UI_SHOTS");
        if (!dir || !*dir) return;
        std::string path = std::string(dir) + "/" + name + "-" + GetParam().suffix + ".png";
        EXPECT_TRUE(WritePng(path)) << path;
    }
};

TEST_P(ScreenshotTest, MenuOpenOverTheBar) {
    MakeBar(main_, 101);
    // MainProc calls this each time a pop-up is about to open, so the marks are in place before
    // the menu is drawn.
    gOnInitMenu = [](HMENU menu) {
        CheckMenuRadioItem(menu, 40055, 40058, 40056, MF_BYCOMMAND);
        CheckMenuItem(menu, 40039, MF_CHECKED);
        EnableMenuItem(menu, 40040, MF_GRAYED);
        EnableMenuItem(menu, 40043, MF_GRAYED);
    };
    // 1 at 96 dpi and 2 at 192; it scales the sample points below.
    int s = GetParam().dpi / 96;
    std::vector<UiOpenMenuLevel> open;
    // The second Down and the Right lead into a sub-menu, and the Down after that moves to its
    // second row. The steps must close the menus again, because Play waits until nothing is left
    // to do.
    Play({
        [] { PressKey(VK_TSOFT2); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_RIGHT); },
        [] { PressKey(VK_DOWN); },
        [&] {
            open = UiOpenMenuLevels();
            Shot("menu");
            // The bar, the right key pressed, and both pop-ups with their frames.
            EXPECT_EQ(Pixel(2, height_ - 2), Rgb(kUiBarColour));
            EXPECT_EQ(Pixel(width_ - 3, height_ - 3), Rgb(kUiBarPressed));
            // Guards open[1] below. On failure it leaves only this step, so the Escape at its end
            // would not be sent.
            ASSERT_EQ(open.size(), 2u);
            EXPECT_EQ(Pixel(open[0].rect.left, open[0].rect.top + 10 * s), Rgb(kUiFrame));
            // The sample lies 29 pixels below the top of the sub-menu at 96 dpi and 58 at 192, a
            // little in from the left edge to miss the frame.
            EXPECT_EQ(Pixel(open[1].rect.left + 3 * s, open[1].rect.top + 20 * s + 9 * s), Rgb(UiHighlight()))
                << "the second row of the sub-menu is highlighted";
            PressKey(VK_ESCAPE);
        },
        [] { PressKey(VK_ESCAPE); },
    });
}

TEST_P(ScreenshotTest, FullScreenDialogWithDoneAndItsBar) {
    MakeBar(main_, 101);
    ASSERT_TRUE(PlatformRegisterDialogResource(113, &kSetup));
    // Neither 7 nor a usual failure value such as -1, so a dialog that never returned is easy to
    // recognise.
    INT_PTR result = -5;
    int bar = PlatformMenuBarHeight();
    Play({
        [&] { result = DialogBoxW(nullptr, MAKEINTRESOURCE(113), main_, SetupProc); },
        [&] {
            Shot("dialog");
            EXPECT_EQ(Pixel(2, 2), Rgb(kUiBarColour)) << "the title strip";
            // The title strip is as high as the menu bar, so two pixels below that height is
            // already the dialog's own area.
            EXPECT_EQ(Pixel(2, bar + 2), 0xFFFFFFu) << "the white dialog";
            EXPECT_EQ(Pixel(2, height_ - 2), Rgb(kUiBarColour)) << "its own bar";
            UiDialogView view = PlatformUiDialogView();
            EXPECT_TRUE(view.doneButton);
            EXPECT_EQ(Narrow(view.caption), "GPS Setup");
            // The Done button, at the right of the title strip.
            TapAt(width_ - bar / 2 - 2, bar / 2);
        },
    });
    EXPECT_EQ(result, 7) << "Done sent IDOK, which ended the dialog";
}

TEST_P(ScreenshotTest, MessageBoxOverTheMainWindow) {
    MakeBar(main_, 101);
    int answer = 0;
    Play({
        [&] {
            answer = MessageBoxW(main_, L"Do you really want to exit the program?", L"Satrova",
                                 MB_YESNO | MB_ICONQUESTION);
        },
        [&] {
            Shot("msgbox");
            int bar = PlatformMenuBarHeight();
            // The box is centred in the area above the bar, not on the whole screen.
            int mid = (height_ - bar) / 2;
            EXPECT_EQ(Pixel(width_ / 2, mid), 0xFFFFFFu) << "the box is white";
            // Counts pixels within 10 of the blue in each channel, so slightly blended edges count
            // too. More than 50 are required, because the exact number depends on the screen size.
            EXPECT_GT(CountColour(RECT{0, 0, width_, height_ - bar}, Rgb(RGB(0x20, 0x60, 0xC0)), 10), 50)
                << "with the blue question icon";
            // Yes has the focus at first, so without this key Return would answer IDYES.
            PressKey(VK_RIGHT);  // to "No"
        },
        [] { PressKey(VK_RETURN); },
    });
    EXPECT_EQ(answer, IDNO);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotTest,
                         ::testing::Values(Screen{240, 320, 96, "240x320"}, Screen{480, 640, 192, "480x640"}),
                         [](const ::testing::TestParamInfo<Screen> &info) { return std::string(info.param.suffix); });

}  // namespace
