// The list view as the file browser uses it: report view without header, two columns, the
// system's small icons, a state image list setting the row height, sorting, finding, scrolling
// and activation.
#include <cwctype>

#include "platform/ui/listview_internal.h"
#include "platform/ui/listview_model.h"
#include "ui_fixture.h"

namespace {

// Drives a list view window through its messages and checks the answers, the notifications and the
// pixels drawn. The fixture builds a parent and a list for each test, and ParentProc turns what
// the list reports into strings in gNotes, in order of arrival. Add stores a row number with each
// row, which the sort callback later uses as an index into gNames and gFolders. Input goes through
// Play, whose steps run when the thread is idle, so a result is read one step after the input that
// caused it.
std::vector<std::string> gNotes;

// Both casts view the same pointer: NMLISTVIEW begins with an NMHDR, so the code can be read first
// and the rest only in the branch it fits. Notifications that are not listed are answered with 0
// and leave no note.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const NMHDR *h = reinterpret_cast<const NMHDR *>(lParam);
        const NMLISTVIEW *nm = reinterpret_cast<const NMLISTVIEW *>(lParam);
        // The states are bit sets with LVIS_FOCUSED as 1 and LVIS_SELECTED as 2, so a row that
        // gains both is noted as "0>3" and one that loses both as "3>0".
        if (h->code == LVN_ITEMCHANGED) {
            gNotes.push_back("changed " + std::to_string(nm->iItem) + " " + std::to_string(nm->uOldState) + ">" +
                             std::to_string(nm->uNewState));
        } else if (h->code == LVN_ITEMACTIVATE) {
            gNotes.push_back("activate " + std::to_string(nm->iItem));
        } else if (h->code == NM_CLICK) {
            gNotes.push_back("click " + std::to_string(nm->iItem));
        } else if (h->code == NM_RETURN) {
            gNotes.push_back("return " + std::to_string(nm->iItem));
        } else if (h->code == LVN_KEYDOWN) {
            // This notification carries an NMLVKEYDOWN instead of an NMLISTVIEW, so the key has to
            // be read through its own type.
            gNotes.push_back("key " + std::to_string(reinterpret_cast<const NMLVKEYDOWN *>(lParam)->wVKey));
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class ListViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gNotes.clear();
        // Registering a class name that still exists fails, so a class left by an earlier test is
        // dropped first. The result is ignored because the first test finds none.
        UnregisterClassW(L"ListParent", nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = L"ListParent";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ASSERT_NE(RegisterClassW(&wc), 0u);
        parent_ = CreateWindowExW(0, L"ListParent", L"", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        InitCommonControls();
        // u is the row height and size the width of the size column, both in pixels.
        int u = 15, size = 50;
        // With u = 15, u * 5 / 4 is 18 in whole numbers, so the list starts at y = 17 and is 294 -
        // 36 + 2 = 260 high. LVS_SHAREIMAGELISTS leaves the image lists to their owners when the
        // window is destroyed.
        list_ = CreateWindowExW(0, WC_LISTVIEW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                                    LVS_SHAREIMAGELISTS,
                                0, u * 5 / 4 - 1, 240, 294 - 2 * (u * 5 / 4) + 2, parent_,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(40025)), nullptr, nullptr);
        ASSERT_NE(list_, nullptr);
        SHFILEINFOW info{};
        // With SHGFI_SYSICONINDEX the return value is the system image list itself. It belongs to
        // the system, so TearDown does not destroy it.
        system_ = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfo(L"\\", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                          SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
        ASSERT_NE(system_, nullptr);
        // The single image is one pixel wide and shows nothing of use; its height of 15 is what
        // makes the rows 15 pixels high.
        state_ = ImageList_Create(1, u, ILC_COLOR, 1, 1);
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(system_));
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(state_));
        // A wParam of 0 means no mask, so the whole extended style is set from lParam.
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | 0x20000000);
        LVCOLUMNW col{};
        col.mask = LVCF_FMT | LVCF_WIDTH;
        col.fmt = LVCFMT_LEFT;
        // The two columns fill the window's width exactly: 190 for the name and 50 for the size.
        col.cx = 240 - size;
        SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        col.fmt = LVCFMT_RIGHT;
        col.cx = size;
        SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    }
    // The state image list belongs to the test, since the list view only shares it. This also
    // holds for the test that destroys list_ and makes another one.
    void TearDown() override {
        ImageList_Destroy(state_);
        UiTest::TearDown();
    }
    // Inserts a row with its name, icon and row number, then sets the size text in column 1 by a
    // second message. Returns the row where the item landed, or -1 if it was refused. In a list
    // with LVS_SORTASCENDING that row need not be the last.
    int Add(const std::wstring &name, int icon, LPARAM row, const wchar_t *size = nullptr) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
        // pszText is not const, so the text is handed over from a local copy that outlives the
        // message.
        std::wstring text = name;
        item.pszText = &text[0];
        item.iImage = icon;
        item.lParam = row;
        int at = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // After a refused insert, at is -1 and names no row, so the size is skipped.
        if (size && at >= 0) {
            LVITEMW sub{};
            sub.iSubItem = 1;
            std::wstring s = size;
            sub.pszText = &s[0];
            SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
        return at;
    }
    // Gives each row as "name|size", or the name alone when the snapshot holds one cell for it, as
    // for folders added without a size.
    std::vector<std::string> Rows() {
        UiListViewInfo info;
        UiListViewSnapshot(list_, &info);
        std::vector<std::string> out;
        for (auto &cells : info.rows) out.push_back(Narrow(cells[0]) + (cells.size() > 1 ? "|" + Narrow(cells[1]) : ""));
        return out;
    }
    // stateMask names the bits to change and state their new values; both are needed to set them.
    // The list is single-selection, so the row selected before loses its selection.
    void Select(int row) {
        LVITEMW s{};
        s.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        s.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&s));
    }
    // Starting from -1 includes row 0 in the search; the result is -1 when no row has the focus.
    int Focused() { return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }
    int Top() { return static_cast<int>(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0)); }
    HWND parent_ = nullptr, list_ = nullptr;
    HIMAGELIST system_ = nullptr, state_ = nullptr;
};

// Folders first, then names without regard to case (the browser's comparison, by row number).
std::vector<std::wstring> gNames;
// Runs parallel to gNames. Both are indexed by the row number given to Add, not by the place a row
// has in the list, so they must be filled before sorting and keep their order afterwards.
std::vector<bool> gFolders;
// LVM_SORTITEMS passes the lParam of the two rows, not their positions, which is why they can
// index the vectors directly.
int CompareRows(LPARAM a, LPARAM b, LPARAM) {
    bool fa = gFolders[static_cast<size_t>(a)], fb = gFolders[static_cast<size_t>(b)];
    if (fa != fb) return fa ? -1 : 1;
    return UiLvCompareNoCase(gNames[static_cast<size_t>(a)], gNames[static_cast<size_t>(b)]);
}

TEST_F(ListViewTest, SortFoldersFirstAndFindExactText) {
    gNames = {L"..", L"zeta.bmp", L"Maps", L"alpha.JPG", L"Track Log", L"beta.png"};
    gFolders = {true, false, true, false, true, false};
    for (size_t i = 0; i < gNames.size(); ++i) {
        Add(gNames[i], gFolders[i] ? PLATFORM_ICON_FOLDER : PLATFORM_ICON_PICTURE, static_cast<LPARAM>(i),
            gFolders[i] ? nullptr : L"1.00K");
    }
    EXPECT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(CompareRows)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "Maps", "Track Log", "alpha.JPG|1.00K", "beta.png|1.00K",
                                                "zeta.bmp|1.00K"}));
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    // The search starts after the row in wParam, so -1 covers the list from row 0.
    find.psz = L"track log";
    EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2)
        << "whole text, ignoring case";
    find.psz = L"Track";
    EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1)
        << "a part is no match";
    // With LVFI_PARTIAL a text that begins with the string is enough, so "Track" now finds "Track
    // Log".
    find.flags = LVFI_PARTIAL | LVFI_STRING;
    EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
    find.flags = LVFI_PARAM;
    // Row number 1 was given to zeta.bmp, which the sort moved to the end, at row 5.
    find.lParam = 1;
    EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 5);
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    // Row 1 now shows Maps, which was the third name added and so carries 2.
    item.iItem = 1;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 2) << "the rows kept their data through the sort";
    EXPECT_EQ(item.iImage, PLATFORM_ICON_FOLDER);
}

// A sorted list puts each new row before the first row that sorts after it (ignoring case, equal
// rows in the order inserted), also once a custom sort or a changed text has left the rows out of
// that order; a cleared list is in order again.
TEST_F(ListViewTest, ASortedListInsertsBeforeTheFirstRowThatSortsAfter) {
    // The fixture's list does not sort on insertion, so one with LVS_SORTASCENDING takes its
    // place.
    DestroyWindow(list_);
    list_ = CreateWindowExW(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING,
                            0, 0, 240, 200, parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    gNames.clear();
    gFolders.clear();
    // The vectors grow before the insert so that the new row's number is the index of its own
    // entry, as CompareRows needs.
    auto add = [&](const std::wstring &name, bool folder) {
        gNames.push_back(name);
        gFolders.push_back(folder);
        return Add(name, 0, static_cast<LPARAM>(gNames.size() - 1));
    };
    struct Step {
        const wchar_t *name;
        bool folder;
        int at;
    };
    // Each at is the row expected at that moment. "b" equals "B" without case and goes behind it,
    // at 1; "M" comes after -, .., B, b and m, at 5.
    const Step filling[] = {{L"m", false, 0}, {L"B", true, 0}, {L"x", false, 2}, {L"b", false, 1},
                            {L"..", true, 0}, {L"-", false, 0}, {L"M", true, 5}, {L"zz", true, 7}};
    for (const Step &step : filling) EXPECT_EQ(add(step.name, step.folder), step.at) << Narrow(step.name);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"-", "..", "B", "b", "m", "M", "x", "zz"}));
    // Folders first: "..", B, M, zz, then -, b, m, x. "n" goes before the first row after it (x),
    // not where it would go in name order.
    ASSERT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(CompareRows)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "B", "M", "zz", "-", "b", "m", "x"}));
    EXPECT_EQ(add(L"n", false), 3) << "before zz, the first row that sorts after n";
    // The refill gives name order again. gNames and gFolders are not cleared, so the new rows
    // simply carry higher numbers.
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    for (const Step &step : filling) add(step.name, step.folder);
    // A changed text leaves the rows out of order too.
    LVITEMW text{};
    std::wstring zzz = L"zzz";
    text.pszText = &zzz[0];
    // Row 1 held "..", so the list now reads -, zzz, B and so on. "c" sorts after "-" but before
    // "zzz", hence 1, although B and b further down sort before it.
    ASSERT_TRUE(SendMessageW(list_, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&text)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"-", "zzz", "B", "b", "m", "M", "x", "zz"}));
    EXPECT_EQ(add(L"c", false), 1) << "before zzz, the first row that sorts after c";
}

// A comparison that contradicts itself, and one that changes the list, leave it whole.
int gCalls = 0;
// The callback is not told which window is being sorted, so Meddling finds it here. It must be set
// before that sort.
HWND gList = nullptr;
// Ignores its arguments and answers 0, 1, -1 in turn, so the same pair can compare differently
// each time.
int Contrary(LPARAM, LPARAM, LPARAM) { return (++gCalls % 3) - 1; }
// Deletes the first row from inside the sort, changing the list while it is being ordered.
int Meddling(LPARAM, LPARAM, LPARAM) {
    SendMessageW(gList, LVM_DELETEITEM, 0, 0);
    return 1;
}

TEST_F(ListViewTest, BadComparisonsNeverBreakTheList) {
    for (int i = 0; i < 40; ++i) Add(L"r" + std::to_wstring(i), 1, i);
    EXPECT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(Contrary)));
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 40u);
    // After sorting, equal names would be neighbours and std::unique would shorten the range. An
    // unchanged end together with the count of 40 shows that no row was lost or doubled.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::unique(rows.begin(), rows.end()), rows.end()) << "every row still there once";
    gList = list_;
    EXPECT_FALSE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(Meddling)));
    int left = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_LT(left, 40);
    EXPECT_EQ(Rows().size(), static_cast<size_t>(left)) << "the rows the callback left, unsorted but whole";
    EXPECT_FALSE(SendMessageW(list_, LVM_SORTITEMS, 0, 0)) << "no callback";
}

TEST_F(ListViewTest, TwoHundredRowsScrollByKeysAndStylus) {
    for (int i = 0; i < 200; ++i) Add(L"Row " + std::to_wstring(i), PLATFORM_ICON_FILE, i, L"12B");
    int page = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    RECT c;
    GetClientRect(list_, &c);
    EXPECT_EQ(page, (c.bottom - c.top) / 15) << "rows as high as the state image list";
    // LVM_GETITEMRECT reads the wanted part of the row from left; the zeroed 0 is LVIR_BOUNDS, the
    // whole row. Row 3 starts at 3 * 15 = 45.
    RECT row{};
    SendMessageW(list_, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.bottom - row.top, 15);
    EXPECT_EQ(row.top, 45);
    Select(0);
    RECT screen;
    GetWindowRect(list_, &screen);
    std::vector<int> tops;
    // Each step first notes the top row left by the previous step's input, then sends the next
    // input. The last step only notes.
    Play({
        [&] {
            SetFocus(list_);
            PressKey(VK_DOWN);
        },
        [] { PressKey(0x22); },  // page down
        [&] {
            tops.push_back(Top());
            PressKey(0x23);  // end
        },
        [&] {
            tops.push_back(Top());
            PressKey(0x24);  // home
        },
        [&] {
            tops.push_back(Top());
            // The scroll bar's down arrow, then the track below the thumb.
            TapAt(screen.right - 3, screen.bottom - 3);
        },
        [&] {
            tops.push_back(Top());
            // 20 pixels up from the bottom is above the arrow; with the list near its top the
            // thumb is far higher, so the tap hits the track.
            TapAt(screen.right - 3, screen.bottom - 20);
        },
        [&] { tops.push_back(Top()); },
    });
    ASSERT_EQ(tops.size(), 5u);
    // Down puts the focus on row 1 and page down on 1 + page. With that as the last visible row,
    // the top is 1 + page - page + 1 = 2.
    EXPECT_EQ(tops[0], 2) << "the focus moved to row 1 + a page and is kept in view";
    EXPECT_EQ(tops[1], 200 - page);
    EXPECT_EQ(tops[2], 0);
    EXPECT_EQ(tops[3], 1) << "the arrow scrolls one row";
    EXPECT_EQ(tops[4], 1 + page) << "the track a page";
    EXPECT_EQ(Focused(), 0) << "scrolling by the bar leaves the focus";
    SendMessageW(list_, LVM_ENSUREVISIBLE, 150, FALSE);
    // Scrolling down stops as soon as the row is fully visible at the bottom, so for a page of 17
    // the top is 150 - 17 + 1 = 134.
    EXPECT_EQ(Top(), 150 - page + 1);
    EXPECT_FALSE(SendMessageW(list_, LVM_ENSUREVISIBLE, 200, FALSE)) << "no row 200";
    UiListViewInfo info;
    ASSERT_TRUE(UiListViewSnapshot(list_, &info));
    EXPECT_EQ(info.rows.size(), 200u);
    EXPECT_EQ(info.top, 150 - page + 1);
}

TEST_F(ListViewTest, TapAndEnterActivateWithTheNotifications) {
    Add(L"..", PLATFORM_ICON_FOLDER, 0);
    Add(L"Maps", PLATFORM_ICON_FOLDER, 1);
    Add(L"harbour.jpg", PLATFORM_ICON_PICTURE, 2, L"3.20K");
    Select(0);
    // Select has already sent notifications, which would otherwise stand before the expected ones.
    gNotes.clear();
    RECT screen;
    GetWindowRect(list_, &screen);
    Play({
        [&] { TapAt(screen.left + 40, screen.top + 15 * 2 + 7); },
        [] { PressKey(VK_UP); },
        [] { PressKey(VK_RETURN); },
    });
    // One tap is enough to activate. The key is reported before the change it causes, and in both
    // moves the lower row number is reported first, whether it gains or loses the selection: 0
    // then 2 for the tap, 1 then 2 for the up key.
    std::vector<std::string> expected = {
        "changed 0 3>0", "changed 2 0>3", "click 2", "activate 2",
        "key 38", "changed 1 0>3", "changed 2 3>0",
        "key 13", "return 1", "activate 1",
    };
    EXPECT_EQ(gNotes, expected);
}

TEST_F(ListViewTest, IconsAndSelectionAreDrawn) {
    Add(L"Maps", PLATFORM_ICON_FOLDER, 0);
    Add(L"notes.txt", PLATFORM_ICON_TEXT, 1, L"88B");
    Select(1);
    SetFocus(list_);
    // No steps are needed, but the thread's messages must run so that the list is painted before
    // pixels are counted.
    Play({});
    RECT screen;
    GetWindowRect(list_, &screen);
    // The first 24 pixels of row 0 hold its icon, which is 16 wide.
    RECT firstRow = {screen.left, screen.top, screen.left + 24, screen.top + 15};
    EXPECT_GT(CountColour(firstRow, 0xF0C040, 8), 20) << "the folder icon's yellow";
    RECT second = {screen.left, screen.top + 15, screen.right, screen.top + 30};
    EXPECT_GT(CountColour(second, Rgb(UiHighlight())), 300) << "the selected row is highlighted";
    RECT sizeCell = {screen.right - 50, screen.top + 15, screen.right, screen.top + 30};
    // The wide tolerance also counts pixels that are nearly white, such as softened edges of the
    // glyphs.
    EXPECT_GT(CountColour(sizeCell, 0xFFFFFF, 40), 5) << "its size text in white on the highlight";
}

TEST_F(ListViewTest, BadIndexesAndTextsFail) {
    Add(L"a", 0, 0);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    wchar_t buffer[4];
    item.pszText = buffer;
    item.cchTextMax = 4;
    item.iItem = 5;
    EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(list_, LVM_DELETEITEM, 3, 0)) << "a row that is not there";
    EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMSTATE, 9, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMTEXTW, 7, reinterpret_cast<LPARAM>(&item)), 0);
    // The test never fills the buffer itself, so the empty text must come from the control.
    EXPECT_EQ(buffer[0], 0);
    // One character over the limit. Both the insert and the size text must be refused whole, not
    // cut, and the count below stays 1.
    std::wstring tooLong(PLATFORM_UI_TEXT_MAX + 1, L'q');
    EXPECT_EQ(Add(tooLong, 0, 1), -1);
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = &tooLong[0];
    EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_TRUE(SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    // A long name is cut to the caller's buffer.
    Add(L"abcdefgh", 0, 0);
    // The item still points to the four-character buffer, which leaves room for three characters
    // and the terminator.
    item.iItem = 0;
    item.iSubItem = 0;
    EXPECT_TRUE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Narrow(buffer), "abc");
}

TEST_F(ListViewTest, SystemIconsAndFileInfo) {
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the answer depend on the name and the attributes passed in, so
    // the file need not exist. The extension is matched without regard to case, while the display
    // name keeps its case.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SHGetFileInfo(L"\\Maps\\Harbour.JPG", 0, &info, sizeof info,
                                                         SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES |
                                                             SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES)),
              system_);
    EXPECT_EQ(info.iIcon, PLATFORM_ICON_PICTURE);
    EXPECT_EQ(info.dwAttributes, 0u);
    EXPECT_EQ(Narrow(info.szDisplayName), "Harbour.JPG");
    // Here the passed attribute, not the name, makes it a folder.
    SHGetFileInfo(L"\\Track Log", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                  SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_ATTRIBUTES);
    EXPECT_EQ(info.iIcon, PLATFORM_ICON_FOLDER);
    EXPECT_EQ(info.dwAttributes, static_cast<DWORD>(SFGAO_FOLDER));
    SHGetFileInfo(L"\\a\\b.log", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    EXPECT_EQ(info.iIcon, PLATFORM_ICON_TEXT);
    // Without SHGFI_USEFILEATTRIBUTES the path itself is looked up, so a missing file fails.
    EXPECT_EQ(SHGetFileInfo(L"\\no such file here", 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u)
        << "a path that cannot be read";
    EXPECT_EQ(SHGetFileInfo(L"\\x", 0, &info, 8, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES), 0u) << "short record";
    int w = 0, h = 0;
    ASSERT_TRUE(ImageList_GetIconSize(system_, &w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(ImageList_GetImageCount(system_), 4);
    // The system list is shared by its users, so a request to destroy it must be refused.
    EXPECT_FALSE(ImageList_Destroy(system_)) << "the system list stays";
}

TEST_F(ListViewTest, ImageListsAddMaskedAndDraw) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
    ASSERT_NE(list, nullptr);
    // Two 4 x 4 images side by side: red with a magenta (transparent) corner, then blue.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 8;
    // A negative height stores the rows from the top down, so p[0] is the top-left pixel. At 32
    // bits a row is exactly 8 values, without padding.
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP strip = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(strip, nullptr);
    uint32_t *p = static_cast<uint32_t *>(bits);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) p[y * 8 + x] = x < 4 ? 0xFF0000u : 0x0000FFu;
    p[0] = 0xFF00FFu;
    // The strip is cut by the list's image width, 8 / 4 = 2 images, and the result is the index of
    // the first one.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    HDC screen = GetDC(nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r = {100, 100, 120, 120};
    FillRect(screen, &r, green);
    EXPECT_TRUE(ImageList_Draw(list, 0, screen, 100, 100, ILD_TRANSPARENT));
    // Drawn ten pixels to the right, so x = 104 to 109 stays green between the two images.
    EXPECT_TRUE(ImageList_Draw(list, 1, screen, 110, 100, ILD_TRANSPARENT));
    EXPECT_FALSE(ImageList_Draw(list, 2, screen, 0, 0, ILD_NORMAL)) << "no image 2";
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Pixel(100, 100), 0x00FF00u) << "the masked corner left the green";
    EXPECT_EQ(Pixel(101, 100), 0xFF0000u);
    EXPECT_EQ(Pixel(110, 100), 0x0000FFu);
    EXPECT_EQ(Pixel(104, 100), 0x00FF00u) << "outside the image";
    // The images behind a removed one move down, so the blue image becomes number 0.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list)) << "a destroyed list";
    // A destroyed handle must be recognised and refused here too, and not only by a second
    // destroy.
    EXPECT_EQ(ImageList_Add(list, strip, nullptr), -1);
    EXPECT_EQ(ImageList_Create(0, 5, 0, 1, 1), nullptr);
    // The image list took its own copy of the pixels, so the strip remains the test's to delete.
    DeleteObject(strip);
    DeleteObject(green);
}

}  // namespace
