// The desktop's quit request while a modal loop runs: a message box is answered as its Back key
// would, a dialog gets its Cancel, and the owner's WM_CLOSE waits until the loop has ended.
#include "platform/internal/quit_request.h"
#include "ui_fixture.h"

namespace {

struct BoxCase {
    const char *name;
    UINT type;
    int answer;
};

// googletest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const BoxCase &c, std::ostream *os) { *os << c.name; }

class QuitBoxTest : public UiTest, public testing::WithParamInterface<BoxCase> {};

// The quit request arrives from inside the box's own loop. The box has to return its cancel answer
// first, and the main window may go only after that.
TEST_P(QuitBoxTest, TheOpenBoxEndsAsCancelThenTheOwnerCloses) {
    PlatformStopMessageBoxRecorder();  // the drawn box, with its own loop
    int answer = -1;
    bool ownerAliveAfterBox = false;
    Play({
        [&] {
            answer = MessageBoxW(main_, L"Do you really want to exit the program?", L"Satrova", GetParam().type);
            // Read straight after the box returns, before control goes back to Play's loop, where
            // the owner's close could be handled.
            ownerAliveAfterBox = IsWindow(main_);
        },
        [] { PlatformRequestQuit(1); },
    });
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_TRUE(ownerAliveAfterBox);
    // A box shown while the shutdown runs waits for nobody.
    EXPECT_EQ(MessageBoxW(main_, L"GPS disconnected!", L"Satrova", MB_OK | MB_ICONERROR), IDOK);
    PlatformSettle();
    EXPECT_FALSE(IsWindow(main_));
}

// A box with only an OK button has nothing to cancel with, so it ends with IDOK.
const BoxCase kBoxes[] = {
    {"OkCancel", MB_OKCANCEL, IDCANCEL},
    {"YesNo", MB_YESNO | MB_ICONQUESTION, IDNO},
    {"Ok", MB_OK | MB_ICONERROR, IDOK},
};
// googletest accepts only letters, digits and underscores in these names, and they must differ
// from each other.
INSTANTIATE_TEST_SUITE_P(Types, QuitBoxTest, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

const PlatformDialogControlResource kControls[] = {
    {L"BUTTON", L"Auto Search", 1106, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 4, 100, 10},
};
// The last number is the length of kControls and has to change with it.
const PlatformDialogResource kDialog = {L"GPS Setup", 0, 0, 0, 0, 140, 120, kControls, 1};

// Set before the dialog opens, because SetupProc is a plain function and can only see globals.
bool gEndsOnCancel = true;
std::vector<std::string> gDialogLog;

INT_PTR SetupProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    gDialogLog.push_back("command " + std::to_string(LOWORD(wParam)));
    // 42 differs from IDCANCEL, so the result tells whether the procedure or the quit request
    // ended the dialog.
    if (LOWORD(wParam) == IDCANCEL && gEndsOnCancel) EndDialog(dialog, 42);
    return TRUE;
}

struct DialogCase {
    const char *name;
    bool endsOnCancel;
    INT_PTR result;
};

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.name; }

class QuitDialogTest : public UiTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(QuitDialogTest, TheDialogGetsItsCancelThenTheOwnerCloses) {
    ASSERT_TRUE(PlatformRegisterDialogResource(113, &kDialog));
    gEndsOnCancel = GetParam().endsOnCancel;
    gDialogLog.clear();
    INT_PTR result = -1;
    bool ownerAliveAfterDialog = false;
    Play({
        [&] {
            result = DialogBoxParamW(nullptr, MAKEINTRESOURCE(113), main_, SetupProc, 0);
            ownerAliveAfterDialog = IsWindow(main_);
        },
        [] { PlatformRequestQuit(1); },
    });
    EXPECT_EQ(result, GetParam().result);
    // IDCANCEL is 2. Exactly one Cancel may arrive, even when the procedure ignores it and the
    // dialog is then ended with IDCANCEL.
    EXPECT_EQ(gDialogLog, std::vector<std::string>{"command 2"});
    EXPECT_TRUE(ownerAliveAfterDialog);
    PlatformSettle();
    EXPECT_FALSE(IsWindow(main_));
}

const DialogCase kDialogs[] = {
    {"EndsItself", true, 42},
    {"IgnoresCancel", false, IDCANCEL},
};
INSTANTIATE_TEST_SUITE_P(Procedures, QuitDialogTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

}  // namespace
