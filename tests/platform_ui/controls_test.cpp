// The controls of a dialog: what the user (or the script runner) does, against what the dump
// shows and what the dialog is told.
#include "platform/ui/dialog_internal.h"
#include "ui_fixture.h"

namespace {

// Opens one modal dialog from a fixed resource, acts on it as a user, a script runner or the
// program would, and checks what came of it. Proc fills the controls on WM_INITDIALOG and appends
// a text note to gNotes for the commands and the notifications it knows. InDialog puts the opening
// and the closing around a test's steps, so a step can use gDialog while the dialog is up. Results
// are mostly copied into locals or dumps inside a step and compared after InDialog returns. The
// ids and starting contents set here and in Proc are what the expected values rest on.
const PlatformDialogControlResource kControls[] = {
    {L"BUTTON", L"Auto Search", 1106, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 4, 200, 18},
    {L"EDIT", L"12", 1003, WS_VISIBLE | WS_TABSTOP, 0, 8, 26, 200, 18},
    {L"EDIT", L"", 1004, WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 0, 8, 48, 200, 18},
    {L"COMBOBOX", nullptr, 1107, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 8, 70, 200, 100},
    {L"STATIC", L"Device:", 1006, WS_VISIBLE | SS_LEFT, 0, 8, 96, 200, 16},
    {L"SysListView32", nullptr, 40025,
     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, 0, 8, 116,
     200, 120},
    {L"BUTTON", L"Apply", 1200, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 240, 80, 20},
    {L"BUTTON", L"Latitude", 1119, WS_VISIBLE | BS_GROUPBOX, 0, 120, 240, 100, 40},
};
// The last field is the number of entries in kControls and has to change with the array;
// DumpListsEntriesRowsAndKinds expects the same eight controls in the dump.
const PlatformDialogResource kDialog = {L"Controls", DS_PIXELS, 0, 0, 0, 240, 294, kControls, 8};

// Notes in order of arrival. They outlive the dialog, so tests can count them after InDialog
// returns, and SetUp empties them because the vector is shared by the tests of this file.
std::vector<std::string> gNotes;
// Set while the dialog is being initialised and not reset when it closes, so it names a live
// window only inside the steps of InDialog.
HWND gDialog = nullptr;

// Messages it handles return TRUE and the rest FALSE, which leaves them to the dialog manager's
// default handling.
INT_PTR Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        gDialog = dialog;
        for (const wchar_t *b : {L"4800", L"9600", L"14400", L"19200", L"38400", L"57600"})
            SendDlgItemMessageW(dialog, 1107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b));
        // Entry 1, "9600", is the starting selection that later tests count from. Selecting it by
        // message sends no selection change, so the notes start without one.
        SendDlgItemMessageW(dialog, 1107, CB_SETCURSEL, 1, 0);
        // Together with ES_NUMBER on the same control, this limit feeds the refusal cases: "12345"
        // fits and "123456" does not.
        SendDlgItemMessageW(dialog, 1004, EM_LIMITTEXT, 5, 0);
        HWND list = GetDlgItem(dialog, 40025);
        LVCOLUMNW col{};
        col.mask = LVCF_FMT | LVCF_WIDTH;
        col.fmt = LVCFMT_LEFT;
        col.cx = 150;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        col.fmt = LVCFMT_RIGHT;
        col.cx = 50;
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < 8; ++i) {
            std::wstring text = L"Row " + std::to_wstring(i);
            LVITEMW item{};
            // The lParam is stored beside the text but is not reported in the notes, which carry
            // the row index instead.
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = &text[0];
            item.lParam = 100 + i;
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        return TRUE;
    }
    case WM_COMMAND:
        // The note reads "command <control id> <notification code>". An edit's EN_CHANGE gives
        // "command 1003 768", and a new combo selection gives "command 1107 1". It is pushed
        // before the IDCANCEL test, so a cancel is recorded too.
        gNotes.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_NOTIFY: {
        // The header is the first member of the larger notification structures, so the code can be
        // read before knowing which structure lParam points to.
        const NMHDR *h = reinterpret_cast<const NMHDR *>(lParam);
        std::string code = h->code == LVN_ITEMCHANGED ? "changed" : h->code == LVN_ITEMACTIVATE ? "activate"
                         : h->code == NM_CLICK ? "click" : h->code == NM_RETURN ? "return"
                         : h->code == LVN_KEYDOWN ? "keydown" : "other";
        // Only these two codes are read as NMLISTVIEW here. The item index follows the header in
        // both of their structures, so the cast reads the right field; selecting row 5 gives
        // "notify changed 5".
        if (h->code == LVN_ITEMCHANGED || h->code == LVN_ITEMACTIVATE) {
            code += " " + std::to_string(reinterpret_cast<const NMLISTVIEW *>(lParam)->iItem);
        }
        // Codes without a name above are dropped, so the exact list comparison in
        // StylusOnCheckBoxComboAndList is not upset by them.
        if (code != "other") gNotes.push_back("notify " + code);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The pointer leads into v.controls, so the view has to outlive it and must not be changed
// meanwhile. An id that is not in the dump gives null, which callers must rule out before they
// dereference.
const UiControlView *Find(const UiDialogView &v, int id) {
    for (const UiControlView &c : v.controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Calling rfind with position 0 can match only at the start, which makes this a prefix test. A
// full note such as "command 1106 0" counts that one event, while "notify" alone would count the
// list's notes of any kind.
int CountNotes(const std::string &prefix) {
    int n = 0;
    for (const std::string &s : gNotes) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// One row of the action table. The expectations describe the control `id` after the action, which
// in UnknownControl is a different control from the one acted on, to show that nothing else
// changed.
struct ActionCase {
    const char *name;
    std::function<bool(std::string &error)> act;  // the runner's action
    int id;
    const char *text;          // the control's text afterwards (null: not checked)
    int selection;             // -2: not checked
    int checked;               // -1: not checked
    const char *note;          // a notification the dialog got (null: none asked)
    // Read only when `note` is set. A count of 0 beside a note asserts that the note did not come,
    // whereas a null note leaves the matter open.
    int noteCount;
    const char *error;         // null: the action succeeds
};

class ControlsTest : public UiTest {
protected:
    // The base fixture is set up first. If the registration fails, the ASSERT ends SetUp and the
    // test body does not run, so InDialog can rely on resource 300.
    void SetUp() override {
        UiTest::SetUp();
        gNotes.clear();
        gDialog = nullptr;
        ASSERT_TRUE(PlatformRegisterDialogResource(300, &kDialog));
    }
    // Opens the dialog, runs `steps` in it, then closes it.
    void InDialog(std::vector<std::function<void()>> steps) {
        std::vector<std::function<void()>> all;
        // DialogBoxW returns only after the dialog has ended, so the steps that follow have to run
        // from within its message loop.
        all.push_back([] { DialogBoxW(nullptr, MAKEINTRESOURCE(300), nullptr, Proc); });
        for (auto &s : steps) all.push_back(s);
        // gDialog is read when this step runs, not when the list is built; at that earlier time
        // WM_INITDIALOG has not yet set it.
        all.push_back([] { EndDialog(gDialog, 0); });
        Play(all);
    }
};

// Each case gets a dialog of its own, so it starts from the contents Proc sets up and the order of
// the table does not matter.
TEST_F(ControlsTest, UserActionsAgainstTheDump) {
    // Typing replaces the selected "12": "47.5" is four characters and brings four EN_CHANGE
    // notes, and "12\b3" goes through "1", "12" and "1" to "13". A refused text leaves nothing
    // behind, so "4a" does not even enter its 4. Choosing what is already selected, or unchecking
    // an unchecked box, succeeds without a note. The combo has entries 0 to 5, which makes 6 the
    // first bad index.
    const ActionCase cases[] = {
        {"TypeIntoEdit", [](std::string &e) { return PlatformUiDialogType(1003, L"47.5", e); },
         1003, "47.5", -2, -1, "command 1003 768", 4, nullptr},
        {"TypeWithBackspace", [](std::string &e) { return PlatformUiDialogType(1003, L"12\b3", e); },
         1003, "13", -2, -1, nullptr, 0, nullptr},
        {"TypeReplacesTheSelectedText", [](std::string &e) { return PlatformUiDialogType(1003, L"9", e); },
         1003, "9", -2, -1, "command 1003 256", 1, nullptr},
        {"DigitsOnlyEdit", [](std::string &e) { return PlatformUiDialogType(1004, L"4a", e); },
         1004, "", -2, -1, nullptr, 0, "takes digits only"},
        {"TextPastTheLimit", [](std::string &e) { return PlatformUiDialogType(1004, L"123456", e); },
         1004, "", -2, -1, nullptr, 0, "longer than edit 1004 takes (5 characters)"},
        {"TextAtTheLimit", [](std::string &e) { return PlatformUiDialogType(1004, L"12345", e); },
         1004, "12345", -2, -1, nullptr, 0, nullptr},
        {"SelectInDropDown", [](std::string &e) { return PlatformUiDialogSelect(1107, 3, e); },
         1107, "19200", 3, -1, "command 1107 1", 1, nullptr},
        {"SelectTheSelectedEntry", [](std::string &e) { return PlatformUiDialogSelect(1107, 1, e); },
         1107, "9600", 1, -1, "command 1107 1", 0, nullptr},
        {"SelectPastTheEnd", [](std::string &e) { return PlatformUiDialogSelect(1107, 6, e); },
         1107, "9600", 1, -1, nullptr, 0, "has 6 entries; 6 is none of them"},
        {"CheckABox", [](std::string &e) { return PlatformUiDialogCheck(1106, true, e); },
         1106, nullptr, -2, 1, "command 1106 0", 1, nullptr},
        {"UncheckedStaysUnchecked", [](std::string &e) { return PlatformUiDialogCheck(1106, false, e); },
         1106, nullptr, -2, 0, "command 1106 0", 0, nullptr},
        {"SelectARow", [](std::string &e) { return PlatformUiDialogSelect(40025, 5, e); },
         40025, nullptr, 5, -1, "notify changed 5", 1, nullptr},
        {"PressAButton", [](std::string &e) { return PlatformUiDialogPress(1200, e); },
         1200, "Apply", -2, -1, "command 1200 0", 1, nullptr},
        {"UnknownControl", [](std::string &e) { return PlatformUiDialogCheck(4242, true, e); },
         1106, nullptr, -2, 0, nullptr, 0, "no control 4242"},
        {"CheckANonCheckBox", [](std::string &e) { return PlatformUiDialogCheck(1003, true, e); },
         1003, "12", -2, -1, nullptr, 0, "is no check box"},
        {"TypeIntoACombo", [](std::string &e) { return PlatformUiDialogType(1107, L"x", e); },
         1107, "9600", 1, -1, nullptr, 0, "is no edit field"},
        {"PressAStatic", [](std::string &e) { return PlatformUiDialogPress(1006, e); },
         1006, "Device:", -2, -1, nullptr, 0, "cannot be pressed"},
        {"PressAGroupBox", [](std::string &e) { return PlatformUiDialogPress(1119, e); },
         1119, "Latitude", -2, -1, nullptr, 0, "cannot be pressed"},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the notes of the case before, since SetUp runs once for the whole table.
        gNotes.clear();
        bool ok = false;
        std::string error;
        UiDialogView view;
        // The dump is taken in a step of its own after the action. Capturing the locals by
        // reference is sound because both steps run before InDialog returns.
        InDialog({[&] { ok = c.act(error); }, [&] { view = PlatformUiDialogView(); }});
        ASSERT_TRUE(view.open);
        if (c.error) {
            EXPECT_FALSE(ok);
            // The table holds only a telling part of the message, so the wording around it may
            // change without breaking the case.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_TRUE(ok) << error;
        }
        const UiControlView *control = Find(view, c.id);
        ASSERT_NE(control, nullptr);
        if (c.text) {
            EXPECT_EQ(Narrow(control->text), c.text);
        }
        // The skip value is -2 because -1 is a real result: the dump reports it when nothing is
        // selected.
        if (c.selection != -2) {
            EXPECT_EQ(control->selection, c.selection);
        }
        // A case that names a check state also requires the dump to say that the control has one,
        // so 0 means unchecked and not "has no check mark".
        if (c.checked >= 0) {
            EXPECT_TRUE(control->hasCheck);
            EXPECT_EQ(control->checked, c.checked == 1);
        }
        if (c.note) {
            EXPECT_EQ(CountNotes(c.note), c.noteCount) << c.note;
        }
    }
}

TEST_F(ControlsTest, DisabledAndHiddenControlsRefuseActions) {
    std::string disabled, hidden;
    // The two controls are altered, acted on and dumped within one step, so the flags read from
    // the dump belong to the same state that refused the actions.
    InDialog({[&] {
        EnableWindow(GetDlgItem(gDialog, 1106), FALSE);
        ShowWindow(GetDlgItem(gDialog, 1003), SW_HIDE);
        EXPECT_FALSE(PlatformUiDialogCheck(1106, true, disabled));
        EXPECT_FALSE(PlatformUiDialogType(1003, L"1", hidden));
        UiDialogView v = PlatformUiDialogView();
        EXPECT_FALSE(Find(v, 1106)->enabled);
        EXPECT_FALSE(Find(v, 1003)->visible);
    }});
    EXPECT_NE(disabled.find("is disabled"), std::string::npos) << disabled;
    EXPECT_NE(hidden.find("is hidden"), std::string::npos) << hidden;
    // InDialog has closed the dialog by now, so the same kind of call must fail for want of any
    // dialog, before the question of a control arises.
    std::string none;
    EXPECT_FALSE(PlatformUiDialogPress(IDOK, none));
    EXPECT_NE(none.find("no dialog is open"), std::string::npos) << none;
}

TEST_F(ControlsTest, DumpListsEntriesRowsAndKinds) {
    UiDialogView view;
    InDialog({[&] { view = PlatformUiDialogView(); }});
    EXPECT_EQ(Narrow(view.caption), "Controls");
    EXPECT_TRUE(view.modal);
    ASSERT_EQ(view.controls.size(), 8u);
    const UiControlView *combo = Find(view, 1107);
    // Indexing is by entry, then column. The size is asserted first because items[5] would run
    // past the end of a shorter list.
    ASSERT_EQ(combo->items.size(), 6u);
    EXPECT_EQ(Narrow(combo->items[5][0]), "57600");
    const UiControlView *list = Find(view, 40025);
    EXPECT_EQ(Narrow(list->className), "SysListView32");
    ASSERT_EQ(list->items.size(), 8u);
    EXPECT_EQ(Narrow(list->items[7][0]), "Row 7");
    // Inserting rows selects none of them, unlike the combo, where Proc selects an entry itself.
    EXPECT_EQ(list->selection, -1);
    EXPECT_EQ(list->top, 0);
    // These three share the window class BUTTON; the dump tells them apart by their style bits.
    EXPECT_EQ(Narrow(Find(view, 1106)->kind), "checkbox");
    EXPECT_EQ(Narrow(Find(view, 1200)->kind), "push");
    EXPECT_EQ(Narrow(Find(view, 1119)->kind), "group");
    EXPECT_EQ(Narrow(Find(view, 1006)->text), "Device:");
}

TEST_F(ControlsTest, StylusOnCheckBoxComboAndList) {
    // Screen rectangles, measured in the first step and kept out here because later steps aim
    // their taps by them.
    RECT box = {}, combo = {}, list = {};
    UiDialogView afterCheck, afterCombo, afterList;
    auto centre = [](const RECT &r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    InDialog({
        [&] {
            GetWindowRect(GetDlgItem(gDialog, 1106), &box);
            GetWindowRect(GetDlgItem(gDialog, 1107), &combo);
            GetWindowRect(GetDlgItem(gDialog, 40025), &list);
            TapAt(box.left + 5, centre(box).y);
        },
        [&] {
            afterCheck = PlatformUiDialogView();
            TapAt(centre(combo).x, centre(combo).y);  // drops the list below the box
        },
        [&] {
            EXPECT_EQ(SendDlgItemMessageW(gDialog, 1107, CB_GETDROPPEDSTATE, 0, 0), 1);
            // The row height is worked out from the font as the open list does it; the paging test
            // below checks the list's window height against the same formula.
            int row = UiFontHeight(UiFont()) + UiScale(5);
            // Skips one pixel of border and four rows, then goes half a row down. With a row of 20
            // the tap lands 91 pixels below the box, in the middle of entry 4.
            TapAt(centre(combo).x, combo.bottom + 1 + row * 4 + row / 2);  // entry 4
        },
        [&] {
            afterCombo = PlatformUiDialogView();
            EXPECT_EQ(SendDlgItemMessageW(gDialog, 1107, CB_GETDROPPEDSTATE, 0, 0), 0);
            // List view rows have their own height, smaller than the combo's. The list has no
            // column header, so row 0 starts at the top and two and a half rows down is the middle
            // of row 2.
            int rh = UiFontHeight(UiFont()) + 2;
            TapAt(list.left + 20, list.top + rh * 2 + rh / 2);  // row 2
        },
        [&] { afterList = PlatformUiDialogView(); },
    });
    EXPECT_TRUE(Find(afterCheck, 1106)->checked);
    EXPECT_EQ(CountNotes("command 1106 0"), 1);
    EXPECT_EQ(Find(afterCombo, 1107)->selection, 4);
    EXPECT_EQ(Narrow(Find(afterCombo, 1107)->text), "38400");
    EXPECT_EQ(CountNotes("command 1107 1"), 1);
    EXPECT_EQ(Find(afterList, 40025)->selection, 2);
    // A tap selects, then its release clicks and activates.
    std::vector<std::string> listNotes;
    // The check box and the combo left command notes in the same vector; only the list's are kept,
    // in order, because the sequence itself is being tested.
    for (const std::string &n : gNotes) {
        if (n.rfind("notify", 0) == 0) listNotes.push_back(n);
    }
    EXPECT_EQ(listNotes, (std::vector<std::string>{"notify changed 2", "notify click", "notify activate 2"}));
}

TEST_F(ControlsTest, KeysOnComboAndEdit) {
    UiDialogView view;
    InDialog({
        [&] { SetFocus(GetDlgItem(gDialog, 1107)); },
        [] { PressKey(VK_RIGHT); },
        [] { PressKey(VK_RIGHT); },
        [] { PressKey(VK_LEFT); },
        [] { PressKey(VK_RETURN); },  // drops the list
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_DOWN); },
        [] { PressKey(VK_RETURN); },  // takes the highlighted entry
        [&] { SetFocus(GetDlgItem(gDialog, 1003)); },  // selects "12"
        [] { PressKey(0x37); },        // '7' replaces it
        [] { PressKey(0x38); },
        [] { PressKey(VK_LEFT); },
        [] { PressKey(VK_BACK); },     // deletes the 7
        [&] { view = PlatformUiDialogView(); },
    });
    EXPECT_EQ(Find(view, 1107)->selection, 4) << "1 → 2 → 3 → 2, then two down in the open list";
    // Focus selects "12", 7 replaces it and 8 makes "78". Left puts the caret between the two
    // digits, so Backspace removes the 7.
    EXPECT_EQ(Narrow(Find(view, 1003)->text), "8");
    // Three come from the arrow keys on the closed combo and one from Return taking the
    // highlighted entry. Moving the highlight in the open list sends none.
    EXPECT_EQ(CountNotes("command 1107 1"), 4);
}

// Page Up and Page Down move a closed drop-down list by ten entries (its open page) and an open
// one by the rows it shows; Home and End go to the ends. The selection after every key.
TEST_F(ControlsTest, PageAndEndKeysOnComboClosedAndOpen) {
    HWND combo = nullptr;
    int rows = 0;
    std::vector<int> closed, open;
    // Reads `combo` at each call, because the handle is still null when this is defined and is
    // filled in by the first step.
    auto selection = [&] { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); };
    std::vector<std::function<void()>> steps = {[&] {
        combo = GetDlgItem(gDialog, 1107);
        // Half way down the screen: the open list has room for fewer rows than a page of ten.
        RECT box = {};
        GetWindowRect(combo, &box);
        POINT at = {box.left, 130};
        // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's
        // client area, so the point has to be converted.
        ScreenToClient(gDialog, &at);
        MoveWindow(combo, at.x, at.y, box.right - box.left, box.bottom - box.top, TRUE);
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < 25; ++i) {
            const std::wstring text = L"Entry " + std::to_wstring(i);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        SetFocus(combo);
    }};
    // From entry 1 of 0 to 24: 11, 21, then 31 cut to 24, back to 14, Home 0, Page Up stays at 0,
    // End 24, Page Down stays at 24, and 14.
    for (UINT vk : {VK_NEXT, VK_NEXT, VK_NEXT, VK_PRIOR, VK_HOME, VK_PRIOR, VK_END, VK_NEXT, VK_PRIOR}) {
        // The key is captured by value because the loop variable is gone by the time the step
        // runs; the locals outside the loop may go by reference.
        steps.push_back([vk] { PressKey(vk); });
        steps.push_back([&] { closed.push_back(selection()); });
    }
    // No entry selected: Page Down goes to the last of the first page.
    steps.push_back([&] { SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0); });
    steps.push_back([] { PressKey(VK_NEXT); });
    steps.push_back([&] { closed.push_back(selection()); });
    // Fourteen is more than a closed page of ten, so the first Page Up in the open list cannot run
    // into entry 0, and the distance moved shows the page size.
    steps.push_back([&] { SendMessageW(combo, CB_SETCURSEL, 14, 0); });
    // The open list: the key moves the highlight, Return takes it, Escape leaves the selection.
    const std::vector<std::vector<UINT>> dropped = {
        {VK_PRIOR, VK_RETURN}, {VK_HOME, VK_RETURN},  {VK_NEXT, VK_RETURN},
        {VK_END, VK_RETURN},   {VK_NEXT, VK_RETURN},  {VK_PRIOR, VK_PRIOR, VK_ESCAPE},
    };
    for (const std::vector<UINT> &keys : dropped) {
        // Return on the closed combo opens the list, so each key sequence begins with it open and
        // ends with it closed.
        steps.push_back([] { PressKey(VK_RETURN); });
        steps.push_back([&] {
            ASSERT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
            RECT r = {};
            GetWindowRect(GetCapture(), &r);  // the open list holds the pen
            const int row = UiFontHeight(UiFont()) + UiScale(5);
            // Without its two border pixels, the list's height must be a whole number of rows.
            // That makes the division below exact and gives the page size for the expected values.
            EXPECT_EQ((r.bottom - r.top - 2) % row, 0);
            rows = (r.bottom - r.top - 2) / row;
        });
        for (UINT vk : keys) steps.push_back([vk] { PressKey(vk); });
        steps.push_back([&] {
            EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
            open.push_back(selection());
        });
    }
    InDialog(steps);
    EXPECT_EQ(closed, (std::vector<int>{11, 21, 24, 14, 0, 0, 24, 24, 14, 9}));
    // The bounds come before the last comparison because with ten rows an open page would look
    // just like a closed one. With six rows the expected selections are 8, 0, 6, 24, 24, 24; the
    // last one stays because Escape drops the two Page Ups.
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 10) << "the open list shows fewer rows than a closed list's page";
    EXPECT_EQ(open, (std::vector<int>{14 - rows, 0, rows, 24, 24, 24}));
}

TEST_F(ControlsTest, ComboMessagesAndBadIndexes) {
    InDialog({[&] {
        HWND c = GetDlgItem(gDialog, 1107);
        EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(SendMessageW(c, CB_DELETESTRING, 9, 0), CB_ERR) << "a deleted or missing entry";
        // A deletion answers with the number of entries left. "9600" slides from index 1 to 0 and
        // keeps the selection; deleting it next leaves four entries and no selection.
        EXPECT_EQ(SendMessageW(c, CB_DELETESTRING, 0, 0), 5);
        EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 0) << "the selection moves with its entry";
        EXPECT_EQ(SendMessageW(c, CB_DELETESTRING, 0, 0), 4);
        EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR) << "its entry is gone";
        wchar_t text[MAX_PATH];
        EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
        EXPECT_EQ(Narrow(text), "14400");
        // Four entries remain, "14400" to "57600", so index 4 is the first one past the end.
        EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), CB_ERR);
        EXPECT_EQ(SendMessageW(c, CB_GETLBTEXTLEN, 3, 0), 5);
        // A start of -1 searches from the first entry. The two deletions have moved "38400" from
        // index 4 to 2.
        EXPECT_EQ(SendMessageW(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"38400")), 2);
        EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 7, 0), CB_ERR);
        EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);
        std::wstring tooLong(PLATFORM_UI_LIST_TEXT_MAX + 1, L'n');
        EXPECT_EQ(SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tooLong.c_str())), CB_ERR);
        std::wstring longest(PLATFORM_UI_LIST_TEXT_MAX, L'n');
        EXPECT_EQ(SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longest.c_str())), 4);
        // CB_GETLBTEXT is given no buffer size, so `text` must have room for the longest entry and
        // its terminator.
        EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), PLATFORM_UI_LIST_TEXT_MAX);
        EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"Automatic")), 0);
        EXPECT_EQ(SendMessageW(c, CB_RESETCONTENT, 0, 0), CB_OKAY);
        EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 0, 0), CB_ERR);
    }});
    EXPECT_EQ(CountNotes("command 1107 1"), 0) << "the program's own changes do not notify";
}

TEST_F(ControlsTest, EditMessages) {
    InDialog({[&] {
        HWND e = GetDlgItem(gDialog, 1003);
        // Room for seven characters and the terminator, chosen shorter than the nine-character
        // text set below so that the copy is cut.
        wchar_t text[8];
        EXPECT_EQ(GetWindowTextW(e, text, 8), 2);
        EXPECT_EQ(Narrow(text), "12");
        EXPECT_TRUE(SetWindowTextW(e, L"47.500000"));
        EXPECT_EQ(GetWindowTextW(e, text, 8), 7) << "cut to the buffer, terminated";
        EXPECT_EQ(Narrow(text), "47.5000");
        EXPECT_EQ(GetWindowTextLengthW(e), 9);
        // Selects "47" and puts "-3" in its place, giving "-3.500000", of which the buffer shows
        // seven characters. The selection then collapses to a caret at 2, behind the inserted
        // text.
        SendMessageW(e, EM_SETSEL, 0, 2);
        SendMessageW(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"-3"));
        GetWindowTextW(e, text, 8);
        EXPECT_EQ(Narrow(text), "-3.5000");
        DWORD a = 0, b = 0;
        SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        EXPECT_EQ(a, 2u);
        EXPECT_EQ(b, 2u);
        std::wstring tooLong(PLATFORM_UI_TEXT_MAX + 1, L'1');
        EXPECT_FALSE(SetWindowTextW(e, tooLong.c_str()));
        EXPECT_EQ(GetWindowTextLengthW(e), 9) << "unchanged";
    }});
    // Neither moving the selection nor the refused overlong text adds a note.
    EXPECT_EQ(CountNotes("command 1003 768"), 2) << "EN_CHANGE after WM_SETTEXT and EM_REPLACESEL";
}

TEST_F(ControlsTest, CheckBoxDrawsItsMark) {
    RECT box = {};
    int before = 0, after = 0;
    InDialog({
        [&] {
            GetWindowRect(GetDlgItem(gDialog, 1106), &box);
            // Takes in only the left end of the control, so that the label's ink stays out of the
            // count as far as possible.
            RECT square = {box.left, box.top, box.left + UiScale(16), box.bottom};
            before = CountColour(square, 0, 60);
            CheckDlgButton(gDialog, 1106, BST_CHECKED);
        },
        [&] {
            // Counted in a later step than the check, over the same pixels, so the two numbers
            // differ only by what was drawn in between.
            RECT square = {box.left, box.top, box.left + UiScale(16), box.bottom};
            after = CountColour(square, 0, 60);
        },
    });
    EXPECT_GT(after, before + 5) << "the tick adds ink to the box";
}

}  // namespace
