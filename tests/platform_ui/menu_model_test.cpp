// Menus as data: the edits the program makes at run time, and menu resources.
#include "platform/ui/menu_model.h"
#include "ui_fixture.h"

namespace {

// Flattens one menu level into a comma-separated string so a test can compare its order in a
// single check. Separators become "-", and the label is taken without its tab part, so "World
// Map\t[4]" reads "World Map". A sub-menu shows only as its own label; its rows need a separate
// call.
std::string Texts(HMENU menu) {
    std::string out;
    for (const UiMenuItem &item : UiMenuSnapshot(menu)) {
        if (!out.empty()) out += ",";
        out += (item.flags & MF_SEPARATOR) ? "-" : Narrow(UiMenuLabel(item.text));
    }
    return out;
}

class MenuModelTest : public ::testing::Test {};

// Follows one menu and its sub-menu through a chain of edits. Each step depends on the positions
// the earlier ones left, so reordering the calls changes what the later positions refer to.
TEST_F(MenuModelTest, InsertByPositionAndCommandDeleteAndRemove) {
    HMENU menu = CreatePopupMenu();
    HMENU map = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 40011, L"Start GPS\t[0]"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(map), L"Map"));
    ASSERT_TRUE(AppendMenuW(map, MF_STRING, 40029, L"World Map\t[4]"));
    ASSERT_TRUE(AppendMenuW(map, MF_STRING, 40031, L"Show Map"));
    // Load Map: the loaded map's item at position 1 of the sub-menu.
    ASSERT_TRUE(InsertMenuW(map, 1, MF_BYPOSITION | MF_STRING, 40030, L"harbour\t[5]"));
    EXPECT_EQ(Texts(map), "World Map,harbour,Show Map");
    // Before an item found by command, in a sub-menu.
    ASSERT_TRUE(InsertMenuW(menu, 40031, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
    // The insert was given the outer menu, yet the separator landed in the sub-menu: a search by
    // command goes down into sub-menus and edits the level where it finds the item.
    EXPECT_EQ(Texts(map), "World Map,harbour,-,Show Map");
    ASSERT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION | MF_STRING, 40006, L"About")) << "past the end appends";
    EXPECT_EQ(Texts(menu), "Start GPS,-,Map,About");
    // Start/Stop swap at position 0.
    ASSERT_TRUE(DeleteMenu(menu, 40011, MF_BYCOMMAND));
    // Deleting "Start GPS" moved the separator up to position 0. Inserting at 0 pushes it back to
    // 1, which keeps "Map" at position 2 for the checks below.
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 40012, L"Stop GPS\t[0]"));
    EXPECT_EQ(GetMenuItemID(menu, 0), 40012u);
    EXPECT_FALSE(DeleteMenu(menu, 40011, MF_BYCOMMAND)) << "already deleted";
    // Positions are strict here: with four items, 12 is refused, whereas inserting past the end
    // was accepted as an append.
    EXPECT_FALSE(DeleteMenu(menu, 12, MF_BYPOSITION));
    EXPECT_TRUE(DeleteMenu(menu, 40030, MF_BYCOMMAND)) << "found in the sub-menu";
    EXPECT_EQ(Texts(map), "World Map,-,Show Map");
    // The four are "Stop GPS", the separator, "Map" and "About"; rows inside the sub-menu are not
    // counted.
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetSubMenu(menu, 2), map);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    EXPECT_EQ(GetMenuItemID(menu, 2), 0xFFFFFFFFu) << "a sub-menu item has no command";
    // RemoveMenu gives the sub-menu back; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(menu, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(map));
    // Removing "Map" left three items, so appending it again puts it at position 3, the one
    // deleted next.
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(map), L"Map"));
    ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(map));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu)) << "a destroyed menu";
    // A dead handle gives -1, which keeps it distinct from a live menu with no items.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, L"x"));
}

TEST_F(MenuModelTest, ChecksRadioChecksAndGreys) {
    HMENU alarm = CreatePopupMenu();
    AppendMenuW(alarm, MF_STRING, 40044, L"Off");
    AppendMenuW(alarm, MF_SEPARATOR, 0, nullptr);
    // Fills positions 2 to 9 with commands 40045 to 40052, labelled "50" to "120". The range 40044
    // to 40052 used below therefore covers "Off" and all eight levels.
    for (UINT i = 0; i < 8; ++i) AppendMenuW(alarm, MF_STRING, 40045 + i, std::to_wstring(50 + 10 * i).c_str());
    EXPECT_TRUE(CheckMenuRadioItem(alarm, 40044, 40052, 40047, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(alarm, 40047, MF_BYCOMMAND) & (MF_CHECKED | MF_RADIOCHECK),
              static_cast<UINT>(MF_CHECKED | MF_RADIOCHECK));
    EXPECT_TRUE(CheckMenuRadioItem(alarm, 40044, 40052, 40044, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(alarm, 40047, MF_BYCOMMAND) & MF_CHECKED, 0u) << "the other items lose the mark";
    EXPECT_FALSE(CheckMenuRadioItem(alarm, 40044, 40052, 40099, MF_BYCOMMAND)) << "no such item";
    // The return value is the state before the call, so each call in this pair reports what the
    // previous one left. MF_BYCOMMAND is zero, so passing only MF_CHECKED still looks the item up
    // by command.
    EXPECT_EQ(CheckMenuItem(alarm, 40045, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(alarm, 40045, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(alarm, 40199, MF_CHECKED), 0xFFFFFFFFu) << "a command no item carries";
    EXPECT_EQ(EnableMenuItem(alarm, 40046, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(alarm, 40046, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    // Position 2 comes after "Off" and the separator, so it is command 40045; the next line
    // confirms that by looking it up by command.
    EXPECT_EQ(EnableMenuItem(alarm, 2, MF_BYPOSITION | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_NE(GetMenuState(alarm, 40045, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(EnableMenuItem(alarm, 40199, MF_GRAYED), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(alarm, 40199, MF_BYCOMMAND), 0xFFFFFFFFu);
    DestroyMenu(alarm);
}

TEST_F(MenuModelTest, TextsAndBadArguments) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 40041, L"Close 2007-01-19_15-30.log"));
    wchar_t small[6];
    // Six characters of room hold five letters and the terminator, so the text is cut to "Close"
    // and the result counts only the letters.
    EXPECT_EQ(GetMenuStringW(menu, 40041, small, 6, MF_BYCOMMAND), 5);
    EXPECT_EQ(Narrow(small), "Close");
    ASSERT_TRUE(ModifyMenuW(menu, 40041, MF_BYCOMMAND | MF_STRING, 40041, L"Close other.log"));
    // With no buffer the call only measures: "Close other.log" has 15 characters.
    EXPECT_EQ(GetMenuStringW(menu, 0, nullptr, 0, MF_BYPOSITION), 15);
    // These two strings sit on either side of the limit: the maximum length is accepted and one
    // character more is refused.
    std::wstring longest(PLATFORM_MENU_TEXT_MAX, L'x'), tooLong(PLATFORM_MENU_TEXT_MAX + 1, L'x');
    EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 1, longest.c_str()));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 2, tooLong.c_str())) << "an over-long text";
    // Had this gone through, item 0 would carry command 3. The check for 40041 below shows that
    // neither the text nor the command was replaced.
    EXPECT_FALSE(ModifyMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 3, tooLong.c_str()));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), 40041u) << "a refused change changes nothing";
    // A sub-menu hangs in one place only, and never inside itself.
    HMENU sub = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub"));
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Again"));
    // The sub-menu already hangs in this menu, so accepting the reverse link would close a loop
    // that any walk down the tree would follow forever.
    EXPECT_FALSE(AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), L"Loop"));
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 12345, L"Bad handle"));
    EXPECT_EQ(GetMenuItemID(menu, 7), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(menu, -1), 0xFFFFFFFFu);
    // A text matches either by its label alone or in full with the tab part; the beginning of a
    // label, such as "GPS", is not enough.
    EXPECT_TRUE(UiMenuTextMatches(L"GPS Info\t[1]", L"GPS Info"));
    EXPECT_TRUE(UiMenuTextMatches(L"GPS Info\t[1]", L"GPS Info\t[1]"));
    EXPECT_FALSE(UiMenuTextMatches(L"GPS Info\t[1]", L"GPS"));
    EXPECT_EQ(Narrow(UiMenuShortcut(L"Graph\t[2]")), "[2]");
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(sub)) << "destroyed with its menu";
}

TEST_F(MenuModelTest, ResourcesAreCheckedAndBuilt) {
    // The tree is written as a flat list in which the first number is the depth, so the order of
    // rows decides the parent. "Graph" at depth 2 belongs to "Satellite", the nearest depth 1 row
    // before it, and a null text makes a separator.
    const PlatformMenuItemResource items[] = {
        {0, L"View", 0, 0},
        {1, L"GPS Info\t[1]", 40059, 0},
        {1, L"Satellite", 0, 0},
        {2, L"Graph\t[2]", 40013, MF_CHECKED},
        {1, nullptr, 0, 0},
        {0, L"Menu", 0, 0},
        {1, L"Exit", 40003, MF_GRAYED},
    };
    // The fourth value picks the key's pop-up by counting depth 0 rows: 0 is "View" and 1 is
    // "Menu". Keys without a pop-up use -1, as in the three-key case below.
    const PlatformSoftKeyResource keys[] = {{40010, L"View", 0, 0, TBSTATE_ENABLED},
                                            {40009, nullptr, 40077, 1, TBSTATE_ENABLED}};
    PlatformMenuResource res = {items, 7, keys, 2};
    ASSERT_TRUE(PlatformRegisterMenuResource(501, &res));
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCE(501));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(menu), "View,Menu");
    HMENU view = GetSubMenu(menu, 0);
    EXPECT_EQ(Texts(view), "GPS Info,Satellite,-");
    EXPECT_EQ(GetMenuState(GetSubMenu(view, 1), 40013, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // The search starts at the top level and finds "Exit" inside "Menu", with the grey flag from
    // its resource row still set.
    EXPECT_NE(GetMenuState(menu, 40003, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyMenu(menu);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCE(502)), nullptr) << "not registered";

    const PlatformMenuItemResource jump[] = {{0, L"View", 0, 0}, {2, L"Deep", 1, 0}};
    PlatformMenuResource bad = {jump, 2, nullptr, 0};
    EXPECT_FALSE(PlatformRegisterMenuResource(503, &bad)) << "a depth that jumps";
    const PlatformMenuItemResource noTop[] = {{1, L"Orphan", 1, 0}};
    bad = {noTop, 1, nullptr, 0};
    EXPECT_FALSE(PlatformRegisterMenuResource(503, &bad)) << "a first row below depth 0";
    const PlatformSoftKeyResource three[] = {{1, L"a", 0, -1, 4}, {2, L"b", 0, -1, 4}, {3, L"c", 0, -1, 4}};
    // With no rows and -1 for each pop-up, the number of keys is the only thing left to refuse.
    bad = {nullptr, 0, three, 3};
    EXPECT_FALSE(PlatformRegisterMenuResource(503, &bad)) << "three soft keys";
    const PlatformSoftKeyResource far[] = {{1, L"a", 0, 5, 4}};
    // The table has seven rows, and row 5 is even "Menu", but only two rows are at depth 0, so
    // pop-up index 5 does not exist.
    bad = {items, 7, far, 1};
    EXPECT_FALSE(PlatformRegisterMenuResource(503, &bad)) << "a pop-up that is not there";
    std::wstring tooLong(PLATFORM_MENU_TEXT_MAX + 1, L'm');
    const PlatformMenuItemResource longRow[] = {{0, tooLong.c_str(), 0, 0}};
    bad = {longRow, 1, nullptr, 0};
    EXPECT_FALSE(PlatformRegisterMenuResource(503, &bad));
    EXPECT_FALSE(PlatformRegisterMenuResource(503, nullptr));
}

}  // namespace
