// Menu bar 101 in the running program: the run-time Start/Stop item, the pop-up rules, the
// reference-point picking bar and the About box.
#include "app/about_box.h"
#include "shell/key_state.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "platform/internal/backend.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"
#include "shell/view_state.h"

namespace {

// Drives the running program step by step and checks what its menu bar, menus and dialogs show.
// Each test hands RunProgram a list of steps that press keys, choose items or send commands, and
// the steps copy what they see into locals captured by reference. Most expectations come after
// RunProgram has returned and compare those copies, along with globals such as settings. An action
// and the reading of its effect often sit in neighbouring steps, so the order of the steps
// matters.
class MenusTest : public ProgramTest {};

std::vector<std::wstring> SoftKeyTexts() {
    std::vector<std::wstring> texts;
    for (const UiSoftKeyView &key : PlatformUiMenuView().keys) texts.push_back(key.text);
    return texts;
}

// SendMessageW returns after the window procedure has handled the command, so a caller can read
// the changed state on its next line. The zero high word is what a menu choice carries.
void Command(int command) { SendMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// The bar as the user first sees it: one line per item, indented by depth, "text = command"
// ("-" a separator, a pop-up by its text alone).
void Outline(const std::vector<UiMenuItemView> &items, const std::wstring &indent, std::vector<std::wstring> &out) {
    for (const UiMenuItemView &item : items) {
        if (item.separator) out.push_back(indent + L"-");
        else if (item.popup) out.push_back(indent + item.text);
        else out.push_back(indent + item.text + L" = " + std::to_wstring(item.command));
        // Runs for every item, whatever its kind; one without sub-items adds nothing. Each level
        // adds two spaces, so Graph, inside Satellite, inside View, stands at four.
        Outline(item.items, indent + L"  ", out);
    }
}

TEST_F(MenusTest, MainBarHoldsEveryItemWithItsCommand) {
    std::vector<std::wstring> outline;
    RunProgram({
        [&] {
            for (const UiSoftKeyView &key : PlatformUiMenuView().keys) {
                outline.push_back(key.text + L" = " + std::to_wstring(key.command) + (key.dropdown ? L" v" : L""));
                Outline(key.items, L"  ", outline);
            }
        },
    });
    // Order, texts and numbers must all match, the tab and shortcut mark included. The first Menu
    // item reads Start GPS because no link runs yet. Other tests here use the same numbers bare:
    // 40044 is Speed Alarm's Off, 40036 is Set Ref Point 3.
    const std::vector<std::wstring> expected = {
        L"View = 40010 v",
        L"  GPS Info\t[1] = 40059",
        L"  Satellite",
        L"    Graph\t[2] = 40013",
        L"    Statistics\t[3] = 40014",
        L"  -",
        L"  Map",
        L"    World Map\t[4] = 40029",
        L"    -",
        L"    Show Map = 40031",
        L"    Show Ref Points = 40053",
        L"    Show Track = 40032",
        L"    Show POI = 40033",
        L"  Compass\t[6] = 40016",
        L"  Speed\t[7] = 40015",
        L"Menu = 40009 v",
        L"  Start GPS\t[0] = 40011",
        L"  GPS Setup\t[*] = 40043",
        L"  -",
        L"  Map",
        L"    Load Map = 40020",
        L"    -",
        L"    Set Ref Point 1 = 40034",
        L"    Set Ref Point 2 = 40035",
        L"    Set Ref Point 3 = 40036",
        L"    Set Ref Point 4 = 40037",
        L"    Set Ref Point 5 = 40038",
        L"  POI",
        L"    Add POI = 40042",
        L"    Remove All = 40068",
        L"  Track",
        L"    Interval 10s = 40055",
        L"    Interval 20s = 40056",
        L"    Interval 30s = 40057",
        L"    Interval 60s = 40058",
        L"    -",
        L"    Enable Logger = 40039",
        L"    View Log File = 40040",
        L"  Speed Alarm",
        L"    Off = 40044",
        L"    -",
        L"    50 = 40045",
        L"    60 = 40046",
        L"    70 = 40047",
        L"    80 = 40048",
        L"    90 = 40049",
        L"    100 = 40050",
        L"    110 = 40051",
        L"    120 = 40052",
        L"  Unit",
        L"    Metric = 40017",
        L"    Imperial = 40018",
        L"    Nautical = 40019",
        L"  -",
        L"  Options = 40197",
        L"  About = 40006",
        L"  Exit = 40003",
    };
    EXPECT_EQ(outline, expected);
}

// Goes round twice, first by the 0 key and then by the menu. The label is read before the first
// action and after each of the four, which gives five texts.
TEST_F(MenusTest, TheFirstMenuItemFollowsTheLink) {
    std::vector<std::wstring> first;
    std::vector<int> running;
    RunProgram({
        [&] {
            first.push_back(MainMenuItemText(0));
            settings.useBluetooth = 0;  // the wired receiver on COM0, a script port here
            settings.comPort = 0;
            Key('0');
        },
        [&] {
            running.push_back(LinkRunning());
            first.push_back(MainMenuItemText(0));
            Key('0');
        },
        [&] {
            running.push_back(LinkRunning());
            first.push_back(MainMenuItemText(0));
            // The path names the item by its text of the moment, without the tab and shortcut, so
            // Start GPS can be found here because the second key press stopped the link.
            ChooseMenu(L"Menu>Start GPS");
        },
        [&] {
            running.push_back(LinkRunning());
            first.push_back(MainMenuItemText(0));
            ChooseMenu(L"Menu>Stop GPS");
        },
        [&] { first.push_back(MainMenuItemText(0)); },
    });
    // LinkRunning after the first key, the second key and the menu start; the last stop shows in
    // the label alone.
    EXPECT_EQ(running, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(first, (std::vector<std::wstring>{L"Start GPS\t[0]", L"Stop GPS\t[0]", L"Start GPS\t[0]",
                                                 L"Stop GPS\t[0]", L"Start GPS\t[0]"}));
    // Nothing went wrong on the way.
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

TEST_F(MenusTest, RadioChecksFollowTheSettings) {
    // Both readings fill this by position, so the order of the members must stay that of the
    // ItemChecked calls: 40044 is off, 40049 is at90, and so on to 40017 for metric.
    struct Seen {
        bool off, at90, at50, interval30, interval10, imperial, metric;
    } before{}, after{};
    RunProgram({
        [&] {
            OpenMenus();
            before = {ItemChecked(40044), ItemChecked(40049), ItemChecked(40045), ItemChecked(40057),
                      ItemChecked(40055), ItemChecked(40018), ItemChecked(40017)};
            ChooseMenu(L"Menu>Speed Alarm>90");
        },
        [] { ChooseMenu(L"Menu>Track>Interval 30s"); },
        [] { ChooseMenu(L"Menu>Unit>Imperial"); },
        [&] {
            OpenMenus();
            after = {ItemChecked(40044), ItemChecked(40049), ItemChecked(40045), ItemChecked(40057),
                     ItemChecked(40055), ItemChecked(40018), ItemChecked(40017)};
        },
    });
    // Each group is tested as a radio group: the chosen item gains the mark and the former one
    // loses it. The 50 item is chosen in neither state and must stay unmarked.
    EXPECT_TRUE(before.off && !before.at90 && !before.at50);
    EXPECT_TRUE(before.interval10 && !before.interval30);
    EXPECT_TRUE(before.metric && !before.imperial);
    EXPECT_TRUE(!after.off && after.at90 && !after.at50);
    EXPECT_TRUE(after.interval30 && !after.interval10);
    EXPECT_TRUE(after.imperial && !after.metric);
    EXPECT_EQ(settings.speedAlarmOn, 1);
    EXPECT_EQ(settings.speedAlarmLimit, 90);
    EXPECT_EQ(settings.trackIntervalMs, 30000);
    EXPECT_EQ(settings.unitSystem, UNIT_IMPERIAL);
}

TEST_F(MenusTest, ChecksAndGreysOfTheViewPopup) {
    // Every starting value is the opposite of what is expected below, so a step that did not run
    // fails the test instead of passing unnoticed.
    bool worldChecked[2] = {true, false};
    bool showTrackChecked[2] = {false, true};
    bool showMapGrayed = false, refPointGrayed = false, loggerChecked = true;
    RunProgram({
        [&] {
            OpenMenus();
            worldChecked[0] = ItemChecked(40029);
            showTrackChecked[0] = ItemChecked(40032);
            showMapGrayed = ItemGrayed(40031);
            refPointGrayed = ItemGrayed(40036);
            loggerChecked = ItemChecked(40039);
            ChooseMenu(L"View>Map>Show Track");
        },
        [] { ChooseMenu(L"View>Map>World Map"); },
        [&] {
            OpenMenus();
            worldChecked[1] = ItemChecked(40029);
            showTrackChecked[1] = ItemChecked(40032);
        },
    });
    // Outside the Map view neither map is checked; in it the world map is.
    EXPECT_FALSE(worldChecked[0]);
    EXPECT_TRUE(worldChecked[1]);
    EXPECT_TRUE(showTrackChecked[0]);
    EXPECT_FALSE(showTrackChecked[1]);
    EXPECT_EQ(settings.showTrack, 0);
    // No map is loaded: Show Map and the Set Ref Point items are greyed.
    EXPECT_TRUE(showMapGrayed);
    EXPECT_TRUE(refPointGrayed);
    EXPECT_FALSE(loggerChecked);
}

TEST_F(MenusTest, PickingAReferencePointSwapsTheBarAndCancelRestoresTheMenus) {
    std::vector<std::wstring> pickingKeys, afterCancel;
    int pickMode = -1, arrows = -1, refPoints = -1, index = -1, pickModeAfter = -1, arrowsAfter = -1;
    std::wstring firstItemAfter;
    RunProgram({
        [&] {
            Key('4');
            // Cleared first, so the 1 read below must come from the command.
            settings.showRefPoints = 0;
            // Sent straight to the window, past the menu, where this item is greyed while no map
            // is loaded.
            Command(40036);  // Set Ref Point 3
            pickingKeys = SoftKeyTexts();
            pickMode = mapModel.RefPointPickMode;
            arrows = keyState.arrowKeyMode;
            refPoints = settings.showRefPoints;
            index = keyState.refPointPickIndex;
            // The link is made to run before Cancel rebuilds the menus, so a rebuilt menu that
            // merely had its first text, Start GPS, would show up as wrong.
            SetStandInLink(1, 0);
            PressSoftKey(2);  // Cancel
        },
        [&] {
            afterCancel = SoftKeyTexts();
            pickModeAfter = mapModel.RefPointPickMode;
            arrowsAfter = keyState.arrowKeyMode;
            firstItemAfter = MainMenuItemText(0);
            SetStandInLink(0, 0);
        },
    });
    EXPECT_EQ(pickingKeys, (std::vector<std::wstring>{L"OK", L"Cancel"}));
    EXPECT_EQ(pickMode, 1);
    EXPECT_EQ(arrows, 1);
    EXPECT_EQ(refPoints, 1);
    // The index counts from 0: 40036 less 40034, the first point's command, is 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(afterCancel, (std::vector<std::wstring>{L"View", L"Menu"}));
    EXPECT_EQ(pickModeAfter, 0);
    EXPECT_EQ(arrowsAfter, 1);  // stays as the pick left it
    // The rebuilt menu says what the link does.
    EXPECT_EQ(firstItemAfter, L"Stop GPS\t[0]");
}

TEST_F(MenusTest, PickingOkThatIsNotConfirmedKeepsPicking) {
    std::vector<std::wstring> keys;
    int arrows = -1, pickMode = -1;
    RunProgram({
        [&] {
            Key('4');
            // The pick sets this mode to 1, so a 0 at the end shows that pressing OK put the
            // earlier value back.
            keyState.arrowKeyMode = 0;
            Command(40034);
            PressSoftKey(1);  // OK: the Set Ref. Point dialog opens
        },
        [&] { PressSoftKey(2); },  // and is cancelled
        [&] {
            keys = SoftKeyTexts();
            arrows = keyState.arrowKeyMode;
            pickMode = mapModel.RefPointPickMode;
        },
    });
    // Cancelling the dialog does not end the pick: the bar still offers OK and Cancel and the pick
    // mode is still 1.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"OK", L"Cancel"}));
    EXPECT_EQ(arrows, 0);  // back to what it was before the pick
    EXPECT_EQ(pickMode, 1);
}

TEST_F(MenusTest, AboutShowsTheNameAndTheDisclaimerUntilDone) {
    UiDialogView open, closed;
    int magenta = -1, coloured = -1;
    RunProgram({
        [] { ChooseMenu(L"Menu>About"); },
        [&] {
            open = PlatformUiDialogView();
            // The icon at the dialog's top left: drawn, with its magenta background left out.
            POINT origin = {0, 0};
            // The pixel buffer covers the whole screen, so the client area's corner has to be
            // turned into screen coordinates first.
            ClientToScreen(GetActiveWindow(), &origin);
            const uint32_t *screen = PlatformScreenPixels();
            // The counts leave -1 here; had this step not run, both checks at the end would fail.
            magenta = coloured = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    // Rows follow one another in the buffer, so a pixel lies at y times the screen
                    // width plus x; the loops cover 48 by 48, or 2304 pixels.
                    uint32_t p = screen[(origin.y + y) * PlatformScreenWidth() + origin.x + x];
                    magenta += p == 0xFF00FF;
                    coloured += p != 0xFFFFFF;
                }
            std::string error;
            EXPECT_TRUE(PlatformUiDialogPress(IDOK, error)) << error;
        },
        [&] { closed = PlatformUiDialogView(); },
    });
    ASSERT_TRUE(open.open);
    EXPECT_TRUE(open.modal);
    EXPECT_TRUE(open.doneButton);
    std::vector<std::wstring> texts;
    for (const UiControlView &c : open.controls) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{kAboutNameAndVersion, kAboutDisclaimer}));
    EXPECT_FALSE(closed.open);
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(coloured, 300);
}

TEST_F(MenusTest, ThePopupsAreFoundByCommandOrByIndex) {
    HMENU byCommand[2] = {}, byIndex[2] = {}, none = nullptr;
    RunProgram({
        [&] {
            HWND bar = SHFindMenuBar(mainWindow);
            // Index 5 lies past the bar's two keys, so a pop-up found here was found by its
            // command.
            byCommand[0] = FindMenuBarPopup(bar, 40010, 5);
            byCommand[1] = FindMenuBarPopup(bar, 40009, 5);
            // 12345 is no command of the bar, so the index decides: 0 is View and 1 is Menu.
            byIndex[0] = FindMenuBarPopup(bar, 12345, 0);
            byIndex[1] = FindMenuBarPopup(bar, 12345, 1);
            // Neither the command nor the index fits, and the result must be null.
            none = FindMenuBarPopup(bar, 12345, 5);
        },
    });
    ASSERT_NE(byCommand[0], nullptr);
    ASSERT_NE(byCommand[1], nullptr);
    EXPECT_NE(byCommand[0], byCommand[1]);
    EXPECT_EQ(byIndex[0], byCommand[0]);
    EXPECT_EQ(byIndex[1], byCommand[1]);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GetMenuItemID(byCommand[0], 0), 40059u);  // View: GPS Info first
}

TEST_F(MenusTest, AMenuBarThatCannotBeMadeEndsTheProgramWithOne) {
    // Starts as a non-null value, so the null expected below must come from the call.
    HWND made = reinterpret_cast<HWND>(1);
    // RunProgram gives back the exit code. The second step must not be reached; it fails the test
    // if it runs.
    int code = RunProgram({
        [&] { made = CreateProgramMenuBar(mainWindow, 999); },
        [] { ADD_FAILURE() << "the program went on after the failure"; },
    });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(PlatformRecordedMessageBoxes()[0].text, L"Create Main Menu failed!");
    EXPECT_EQ(PlatformRecordedMessageBoxes()[0].caption, L"Satrova");
    EXPECT_EQ(PlatformRecordedMessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
