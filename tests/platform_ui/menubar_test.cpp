// Soft-key bars and their pop-ups, driven as the user and the script runner drive them.
#include <algorithm>

#include "platform/ui/menu_layout.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/ui_draw.h"
#include "ui_fixture.h"

namespace {

// The screen rectangle of row `index` of an open pop-up level.
RECT RowRect(const UiOpenMenuLevel &level, size_t index) {
    UiMenuMetrics m = UiMenuMetricsFor(UiDpi(), UiFontHeight(UiFont()));
    int y = level.rect.top + m.border;
    // Separators have their own height, so the offset is added up row by row instead of
    // multiplying the index by one height. This has to agree with how the pop-up is laid out, or
    // taps and pixel counts hit the wrong row.
    for (size_t i = 0; i < index; ++i) y += (level.items[i].flags & MF_SEPARATOR) ? m.separatorHeight : m.itemHeight;
    int h = (level.items[index].flags & MF_SEPARATOR) ? m.separatorHeight : m.itemHeight;
    return RECT{level.rect.left + m.border, y, level.rect.right - m.border, y + h};
}

// The left strip of a row, where check marks and radio dots are drawn. It ends exactly where Label
// begins, so ink from a mark and ink from the text are counted separately.
RECT Gutter(const UiOpenMenuLevel &level, size_t index) {
    UiMenuMetrics m = UiMenuMetricsFor(UiDpi(), UiFontHeight(UiFont()));
    RECT r = RowRect(level, index);
    r.right = r.left + m.checkGutter;
    return r;
}

RECT Label(const UiOpenMenuLevel &level, size_t index) {
    UiMenuMetrics m = UiMenuMetricsFor(UiDpi(), UiFontHeight(UiFont()));
    RECT r = RowRect(level, index);
    r.left += m.checkGutter;
    return r;
}

// Gives the midpoint in screen coordinates, which is what TapAt is handed to hit a row.
POINT Centre(const RECT &r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Track: the interval 10 s is the radio choice, the logger on, viewing a log greyed.
void TrackState(HMENU menu) {
    // The four interval commands 40055 to 40058 form one radio group, so marking 40055 also clears
    // the other three. Items are addressed by command, so the rows may move without breaking this.
    CheckMenuRadioItem(menu, 40055, 40058, 40055, MF_BYCOMMAND);
    CheckMenuItem(menu, 40039, MF_CHECKED);
    EnableMenuItem(menu, 40040, MF_GRAYED);
}

class MenuBarTest : public UiTest {};

TEST_F(MenuBarTest, SoftKeyKeysWalkIntoSubMenuAndChooseOnce) {
    HWND bar = MakeBar(main_, 101);
    ASSERT_NE(bar, nullptr);
    gOnInitMenu = TrackState;
    std::vector<UiOpenMenuLevel> seen;
    uint32_t highlight = Rgb(UiHighlight());
    // Each step acts on the menu state the previous one left. In "Menu" the highlight goes 0, 1,
    // 3, skipping the separator at row 2; in "Track" it goes 0, 1, 2, 3, 5, skipping the one at
    // row 4.
    Play({
        [] { PressKey(VK_TSOFT2); },
        [&] {
            // The Menu pop-up is open above the bar with its first row highlighted.
            std::vector<UiOpenMenuLevel> open = UiOpenMenuLevels();
            // An ASSERT inside a step leaves only that lambda, not the test, and the remaining
            // steps are separate functions. Results that matter later are therefore asserted again
            // after Play.
            ASSERT_EQ(open.size(), 1u);
            EXPECT_EQ(open[0].selected, 0);
            // The pop-up's lower edge meets the top of the 26 pixel bar, and its right edge meets
            // the screen edge because it belongs to the right key.
            EXPECT_EQ(open[0].rect.bottom, 320 - 26);
            EXPECT_EQ(open[0].rect.right, 240);
            EXPECT_GT(CountColour(RowRect(open[0], 0), highlight), 100);
            PressKey(VK_DOWN);
        },
        [] { PressKey(VK_DOWN); },   // past the separator to "Track"
        [] { PressKey(VK_RIGHT); },  // opens it, first row highlighted
        [&] { seen = UiOpenMenuLevels(); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_DOWN); },   // skips the separator: "Enable Logger"
        [] { PressKey(VK_RETURN); },
    });
    // The levels were copied while both were open; by now the choice has closed the menu and there
    // would be nothing to read.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].selected, 3);
    EXPECT_EQ(seen[1].selected, 0);
    // One init entry appears per opened level, giving its index in the parent and its first label:
    // key 1 of the bar, then row 3 of "Menu". Moving the highlight logs nothing, and the choice
    // gives exactly one command.
    std::vector<std::string> expected = {"initmenupopup 1 Start GPS", "initmenupopup 3 Interval 10s",
                                         "command 40039"};
    EXPECT_EQ(gLog, expected);
    EXPECT_FALSE(UiMenuIsOpen());
}

TEST_F(MenuBarTest, InitMenuPopupChecksAndGreysAreDrawnAndDumped) {
    MakeBar(main_, 101);
    gOnInitMenu = TrackState;
    std::vector<UiOpenMenuLevel> open;
    UiMenuView view;
    // These counts have to be taken while the pop-up is on the screen, so a step fills them and
    // they are judged after Play.
    int radioInk = 0, plainGutterInk = 0, checkInk = 0, greyInk = 0, greyBlack = 0, enabledBlack = 0;
    Play({
        [] {
            std::string error;
            EXPECT_TRUE(PlatformUiPressSoftKey(2, error)) << error;
        },
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 1u);
            TapAt(Centre(RowRect(open[0], 3)).x, Centre(RowRect(open[0], 3)).y);  // "Track"
        },
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 2u);
            const UiOpenMenuLevel &track = open[1];
            // The rows compared are 0 with the radio dot, 1 with no mark, 5 with the check mark
            // and 6 greyed, as TrackState sets them.
            radioInk = CountColour(Gutter(track, 0), 0x000000, 60);
            plainGutterInk = CountColour(Gutter(track, 1), 0xFFFFFF, 0);
            checkInk = CountColour(Gutter(track, 5), 0x000000, 60);
            greyInk = CountColour(Label(track, 6), 0x808080, 40);
            greyBlack = CountColour(Label(track, 6), 0x000000, 40);
            enabledBlack = CountColour(Label(track, 5), 0x000000, 40);
            // The dump is taken before the tap that closes the menu, since afterwards it would
            // have no open levels to report.
            view = PlatformUiMenuView();
            TapAt(5, 5);  // outside: closes the menu
        },
    });
    RECT g = Gutter(open[1], 1);
    // Row 1 was counted with a tolerance of 0, so equality with the strip's area means that every
    // pixel in it is pure white.
    int gutterArea = (g.right - g.left) * (g.bottom - g.top);
    EXPECT_EQ(plainGutterInk, gutterArea) << "an unchecked row has an empty check column";
    EXPECT_GT(radioInk, 3) << "the radio row's column holds its dot";
    EXPECT_GT(checkInk, 5) << "the logger row shows a check mark";
    EXPECT_GT(greyInk, 10) << "the greyed row's text is grey";
    EXPECT_EQ(greyBlack, 0) << "and not black";
    EXPECT_GT(enabledBlack, 10);
    // The dump shows the same state.
    ASSERT_EQ(view.open.size(), 2u);
    const std::vector<UiMenuItemView> &items = view.open[1].items;
    // Four intervals, a separator at 4, the logger at 5 and the log viewer at 6 make seven rows.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_TRUE(items[0].checked && items[0].radio);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[4].separator);
    EXPECT_TRUE(items[5].checked && !items[5].radio);
    EXPECT_TRUE(items[6].grayed);
    EXPECT_EQ(Narrow(items[6].text), "View Log File");
    EXPECT_EQ(CountLog("command"), 0) << "closing by a tap outside chooses nothing";
}

TEST_F(MenuBarTest, TapsOpenSubMenuAndChoose_GreyedItemDoesNothing) {
    MakeBar(main_, 101);
    gOnInitMenu = TrackState;
    std::vector<UiOpenMenuLevel> open;
    Play({
        [] { TapAt(200, 300); },  // the right soft key
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 1u);
            // Opening by key highlights row 0 at once, but opening by tap leaves -1, meaning no
            // row is selected.
            EXPECT_EQ(open[0].selected, -1) << "a tap opens the pop-up without a highlight";
            POINT p = Centre(RowRect(open[0], 3));
            TapAt(p.x, p.y);
        },
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 2u);
            POINT p = Centre(RowRect(open[1], 6));  // greyed "View Log File"
            TapAt(p.x, p.y);
        },
        [&] {
            ASSERT_TRUE(UiMenuIsOpen()) << "a greyed item keeps the menu open";
            // The levels are read again after the greyed tap, so the row rectangle comes from the
            // menu as it stands now.
            open = UiOpenMenuLevels();
            POINT p = Centre(RowRect(open[1], 1));  // "Interval 20s"
            TapAt(p.x, p.y);
        },
    });
    // Three rows were tapped, but opening the sub-menu and hitting the greyed row post nothing;
    // only "Interval 20s" counts.
    EXPECT_EQ(CountLog("command"), 1);
    EXPECT_EQ(gLog.back(), "command 40056");
}

TEST_F(MenuBarTest, OtherSoftKeySwitchesPopupAndEscapeCloses) {
    MakeBar(main_, 101);
    std::vector<std::wstring> first;
    Play({
        [] { PressKey(VK_TSOFT1); },
        [&] {
            ASSERT_EQ(UiOpenMenuLevels().size(), 1u);
            // The first row's text tells which key's pop-up is open. The number of levels cannot,
            // because it is 1 both before and after the switch.
            first.push_back(UiOpenMenuLevels()[0].items[0].text);
            PressKey(VK_TSOFT2);
        },
        [&] {
            ASSERT_EQ(UiOpenMenuLevels().size(), 1u);
            first.push_back(UiOpenMenuLevels()[0].items[0].text);
            PressKey(VK_ESCAPE);
        },
    });
    ASSERT_EQ(first.size(), 2u);
    // The stored text keeps the tab and shortcut, unlike the label written to the log.
    EXPECT_EQ(Narrow(first[0]), "GPS Info\t[1]");
    EXPECT_EQ(Narrow(first[1]), "Start GPS\t[0]");
    EXPECT_FALSE(UiMenuIsOpen());
    EXPECT_EQ(CountLog("command"), 0);
}

TEST_F(MenuBarTest, BarIsDockedAtTheBottomAndPaintedDark) {
    HWND bar = MakeBar(main_, 101);
    RECT r;
    ASSERT_TRUE(GetWindowRect(bar, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(r.bottom - r.top, 26);
    EXPECT_EQ(PlatformMenuBarHeight(), 26);
    Play({});
    // The point lies inside the bar, which spans rows 294 to 320, and close enough to the left
    // edge to miss the label and read plain background.
    EXPECT_EQ(Pixel(2, 300), Rgb(kUiBarColour));
    EXPECT_GT(CountColour(RECT{0, 294, 120, 320}, 0xFFFFFF, 30), 10) << "a white label on the left key";
}

// The lookup the program's menu routine makes: by command, by index, then the button's data.
TEST_F(MenuBarTest, PopupLookupByCommandIndexAndButtonData) {
    HWND bar = MakeBar(main_, 101);
    // Here the last argument is the key's command, not its index; an unknown command gives a null
    // menu instead of falling back to another key.
    HMENU view = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40010));
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40009));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(view, 0), 40059u);
    EXPECT_EQ(GetMenuItemID(menu, 0), 40011u);
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 12345), 0) << "no key has that command";
    TBBUTTON b{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b)));
    EXPECT_EQ(b.idCommand, 40009);
    EXPECT_EQ(reinterpret_cast<HMENU>(b.dwData), menu);
    EXPECT_FALSE(SendMessageW(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b))) << "two keys only";
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    // TBIF_BYINDEX makes the message read its first argument as a position; without it, 0 would be
    // looked up as a command. The result is the button's index, so the 0 expected below means
    // success, not failure.
    info.dwMask = TBIF_LPARAM | TBIF_BYINDEX;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(reinterpret_cast<HMENU>(info.lParam), view);
    // The pop-up changes the program makes show in the bar's menus.
    ASSERT_TRUE(DeleteMenu(menu, 40011, MF_BYCOMMAND));
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 40012, L"Stop GPS\t[0]"));
    UiMenuView v = PlatformUiMenuView();
    ASSERT_EQ(v.keys.size(), 2u);
    // The edit went through the handle the bar returned, and the bar's own view shows it without
    // any refresh call, so both refer to the same menu.
    EXPECT_EQ(Narrow(v.keys[1].items[0].text), "Stop GPS\t[0]");
    EXPECT_EQ(v.keys[1].items[0].command, 40012u);
}

TEST_F(MenuBarTest, RelabelGreyAndRecreate) {
    HWND bar = MakeBar(main_, 103);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    // The text pointer in the record is not const, so the label is a writable array and not a
    // literal.
    wchar_t ok[] = L"OK";
    info.pszText = ok;
    EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 40007, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFOW, 777, reinterpret_cast<LPARAM>(&info))) << "unknown command";
    std::wstring longText(PLATFORM_MENU_TEXT_MAX + 1, L'x');
    info.pszText = &longText[0];
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFOW, 40007, reinterpret_cast<LPARAM>(&info))) << "over-long label";
    UiMenuView v = PlatformUiMenuView();
    ASSERT_EQ(v.keys.size(), 2u);
    // The first key still reads "OK", so the unknown command and the over-long label changed
    // nothing.
    EXPECT_EQ(Narrow(v.keys[0].text), "OK");
    EXPECT_EQ(Narrow(v.keys[1].text), "Cancel");

    // A plain key posts its command; greyed, it does nothing and the script is told.
    std::string error;
    Play({[&] { EXPECT_TRUE(PlatformUiPressSoftKey(1, error)) << error; }});
    EXPECT_EQ(gLog, std::vector<std::string>{"command 40007"});
    EXPECT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 40007, FALSE));
    Play({});
    EXPECT_FALSE(PlatformUiMenuView().keys[0].enabled);
    EXPECT_FALSE(PlatformUiPressSoftKey(1, error));
    EXPECT_NE(error.find("is greyed"), std::string::npos) << error;
    EXPECT_GT(CountColour(RECT{0, 294, 120, 320}, Rgb(kUiBarGreyText), 40), 5) << "the label is drawn grey";
    // Together with the grey count above, this shows that the label was redrawn in grey and that
    // no white remains from its enabled state.
    EXPECT_EQ(CountColour(RECT{0, 294, 120, 320}, 0xFFFFFF, 10), 0);
    Play({[] { TapAt(60, 305); }});
    // The log was not cleared, so the one entry is still the earlier press of "OK".
    EXPECT_EQ(CountLog("command"), 1) << "a tap on a greyed key does nothing";

    // Recreating: the old bar goes, the new one answers for the window.
    ASSERT_TRUE(DestroyWindow(bar));
    // This variable is the new bar's window and not the main window, which stays in main_.
    HWND main = MakeBar(main_, 101);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(SHFindMenuBar(main_), main);
    v = PlatformUiMenuView();
    ASSERT_EQ(v.keys.size(), 2u);
    EXPECT_EQ(Narrow(v.keys[0].text), "View");
}

TEST_F(MenuBarTest, CreationRecordIsChecked) {
    SHMENUBARINFO mbi{};
    mbi.cbSize = PLATFORM_SHMENUBARINFO_RECORD_SIZE;
    mbi.hwndParent = main_;
    mbi.dwFlags = SHCMBF_HMENU;
    mbi.nToolBarId = 101;
    EXPECT_TRUE(SHCreateMenuBar(&mbi)) << "the handheld's 36-byte record size";
    EXPECT_NE(mbi.hwndMB, nullptr);
    // The copy carries the working bar's handle in hwndMB, so each refusal below shows whether
    // that field was left alone or cleared.
    SHMENUBARINFO bad = mbi;
    bad.cbSize = 20;
    EXPECT_FALSE(SHCreateMenuBar(&bad));
    EXPECT_EQ(bad.hwndMB, mbi.hwndMB) << "a refused record is not touched";
    bad = mbi;
    // The size is right this time, so the record is accepted as such and the failure comes later.
    // hwndMB is then cleared, while a wrong size leaves it as it was.
    bad.nToolBarId = 999;
    EXPECT_FALSE(SHCreateMenuBar(&bad)) << "no such resource";
    EXPECT_EQ(bad.hwndMB, nullptr);
    bad = mbi;
    bad.hwndParent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0));
    EXPECT_FALSE(SHCreateMenuBar(&bad)) << "no such window";
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
}

TEST_F(MenuBarTest, ScriptMenuPathSendsInitThenOneCommand) {
    MakeBar(main_, 101);
    std::string error;
    // The script path is walked as a user would do it: each level on the way gets its init message
    // before the final item's command is posted. The expected log is the same as in the key-driven
    // test.
    Play({[&] { EXPECT_TRUE(PlatformUiChooseMenu(L"Menu>Track>Enable Logger", error)) << error; }});
    std::vector<std::string> expected = {"initmenupopup 1 Start GPS", "initmenupopup 3 Interval 10s",
                                         "command 40039"};
    EXPECT_EQ(gLog, expected);
    gLog.clear();
    // Spaces around ">" are ignored when the path is split.
    Play({[&] { EXPECT_TRUE(PlatformUiChooseMenu(L"View > Satellite > Statistics", error)) << error; }});
    EXPECT_EQ(gLog.back(), "command 40014");
}

// Pairs a path with a fragment of the error it should give. The fragment is searched for inside
// the message, so the wording around it may change.
struct PathError {
    const wchar_t *path;
    const char *message;
};

TEST_F(MenuBarTest, ScriptMenuPathErrors) {
    MakeBar(main_, 101);
    // "View Log File" is greyed only by this hook while its pop-up is being opened. That case
    // therefore also shows that the path check looks at the state after the init message, not
    // before.
    gOnInitMenu = TrackState;
    const PathError cases[] = {
        {L"Menu>Track>Nothing", "no item \"Nothing\" in Menu>Track"},
        {L"Menu>Track", "\"Track\" opens a sub-menu"},
        {L"Menu", "\"Menu\" opens a pop-up"},
        {L"Tools>Exit", "no soft key \"Tools\""},
        {L"Menu>Track>View Log File", "menu item \"View Log File\" is greyed"},
        {L"Menu>Exit>Now", "\"Exit\" is no sub-menu"},
        {L"", "menu needs a path"},
    };
    for (const PathError &c : cases) {
        std::string error;
        // Some paths fail only after part of the walk, so the log is emptied for each case and
        // then checked for commands alone.
        gLog.clear();
        Play({[&] { EXPECT_FALSE(PlatformUiChooseMenu(c.path, error)); }});
        EXPECT_NE(error.find(c.message), std::string::npos) << Narrow(c.path) << ": " << error;
        EXPECT_EQ(CountLog("command"), 0) << Narrow(c.path);
    }
    // An item the program deleted is gone for the script too.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(SHFindMenuBar(main_), SHCMBM_GETSUBMENU, 0, 40009));
    ASSERT_TRUE(DeleteMenu(menu, 40197, MF_BYCOMMAND));
    std::string error;
    EXPECT_FALSE(PlatformUiChooseMenu(L"Menu>Options", error));
    EXPECT_NE(error.find("no item \"Options\""), std::string::npos) << error;
    // The bar has two keys, numbered from 1, so 3 is out of range.
    EXPECT_FALSE(PlatformUiPressSoftKey(3, error));
}

TEST_F(MenuBarTest, SoftKeysOfADisabledParentDoNothing) {
    MakeBar(main_, 101);
    EnableWindow(main_, FALSE);
    std::string error;
    EXPECT_FALSE(PlatformUiPressSoftKey(1, error));
    // With its parent disabled, the bar is reported as absent, which differs from the "is greyed"
    // error of a single key.
    EXPECT_NE(error.find("no menu bar"), std::string::npos) << error;
    Play({[] { TapAt(60, 305); }, [] { PressKey(VK_TSOFT1); }});
    EXPECT_FALSE(UiMenuIsOpen());
    // Even an init message would show up here, so the pop-up was never started, not merely closed
    // again.
    EXPECT_TRUE(gLog.empty());
}

// The tap-and-hold menu of the map: TrackPopupMenu at a point, kept on the screen.
TEST_F(MenuBarTest, TrackPopupMenuAtPoint) {
    HMENU popup = CreatePopupMenu();
    for (UINT i = 0; i < 5; ++i) {
        std::wstring text = L"Set Ref Point " + std::to_wstring(i + 1);
        ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 40034 + i, text.c_str()));
    }
    // The start value is neither TRUE, FALSE nor one of the commands, so a call that never stored
    // a result would be noticed.
    BOOL returned = -1;
    std::vector<UiOpenMenuLevel> open;
    // TrackPopupMenu returns only once the menu has closed, so the second step runs while the
    // first is still waiting inside the call. That is why the result is checked after Play.
    Play({
        [&] { returned = TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 200, 250, 0, main_, nullptr); },
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 1u);
            POINT p = Centre(RowRect(open[0], 2));
            TapAt(p.x, p.y);
        },
    });
    ASSERT_EQ(open.size(), 1u);
    EXPECT_LE(open[0].rect.right, 240) << "moved left to stay on the screen";
    EXPECT_LE(open[0].rect.bottom, 294) << "and above the soft-key row";
    // Row 2 was tapped, and the commands count up from 40034, which gives 40036.
    EXPECT_EQ(returned, 40036);
    EXPECT_EQ(CountLog("command"), 0) << "TPM_RETURNCMD posts nothing";
    EXPECT_EQ(gLog, std::vector<std::string>{"initmenupopup 0 Set Ref Point 1"});

    // Without TPM_RETURNCMD the choice is posted; a tap outside cancels.
    gLog.clear();
    Play({
        [&] { returned = TrackPopupMenu(popup, TPM_LEFTALIGN, 10, 10, 0, main_, nullptr); },
        [&] {
            open = UiOpenMenuLevels();
            ASSERT_EQ(open.size(), 1u);
            EXPECT_EQ(open[0].rect.left, 10);
            EXPECT_EQ(open[0].rect.top, 10);
            TapAt(230, 5);
        },
    });
    // Without TPM_RETURNCMD the result only says that the menu ran. It is TRUE even though the tap
    // outside chose nothing, so the command log has to show whether a choice was made.
    EXPECT_EQ(returned, TRUE);
    EXPECT_EQ(CountLog("command"), 0);
    Play({
        [&] { returned = TrackPopupMenu(popup, TPM_LEFTALIGN, 10, 10, 0, main_, nullptr); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_RETURN); },
    });
    EXPECT_EQ(gLog.back(), "command 40034");
    EXPECT_EQ(TrackPopupMenu(nullptr, 0, 0, 0, 0, main_, nullptr), FALSE);
    EXPECT_EQ(TrackPopupMenu(popup, 0, 0, 0, 0, nullptr, nullptr), FALSE);
    DestroyMenu(popup);
    EXPECT_EQ(TrackPopupMenu(popup, 0, 0, 0, 0, main_, nullptr), FALSE) << "a destroyed menu";
}

class MenuBarHighResTest : public UiTest {
protected:
    // Twice the width and height at 192 dpi, double the usual 96, so sizes in pixels are expected
    // to double as well.
    MenuBarHighResTest() : UiTest(480, 640, 192) {}
};

TEST_F(MenuBarHighResTest, BarAndPopupScaleWithDpi) {
    HWND bar = MakeBar(main_, 101);
    RECT r;
    GetWindowRect(bar, &r);
    // The 26 pixel bar becomes 52, and the pop-up has to end at that new top edge, 640 - 52 = 588.
    EXPECT_EQ(r.bottom - r.top, 52);
    EXPECT_EQ(r.top, 640 - 52);
    std::vector<UiOpenMenuLevel> open;
    Play({[] { PressKey(VK_TSOFT1); }, [&] { open = UiOpenMenuLevels(); }, [] { PressKey(VK_ESCAPE); }});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].rect.left, 0);
    EXPECT_EQ(open[0].rect.bottom, 640 - 52);
    UiMenuMetrics m = UiMenuMetricsFor(192, UiFontHeight(UiFont()));
    EXPECT_EQ(m.itemHeight, 36);
}

}  // namespace
