// The main window's message table: what each message returns to its sender, and WM_DESTROY
// ending the message loop with code 0.
#include "app/main_window.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"

namespace {

// One run of the program sends each message in a table straight to the main window and keeps the
// return values, then ends the loop with WM_DESTROY. SendMessageW hands back the window
// procedure's own result, which is what the table fixes. WM_DESTROY comes in a later step because
// nothing may run after it.
class MessageTableTest : public ProgramTest {};

// The name only labels a failure; the two WM_WININICHANGE rows differ in wParam alone.
struct MessageCase {
    const char *name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

TEST_F(MessageTableTest, EachMessageReturnsWhatItsSenderExpects) {
    const MessageCase cases[] = {
        {"WM_SIZE", WM_SIZE, 0, MAKELPARAM(240, 320), 0},
        {"WM_PAINT", WM_PAINT, 0, 0, 0},
        {"WM_ERASEBKGND", WM_ERASEBKGND, 0, 0, 1},
        {"WM_WININICHANGE other", WM_WININICHANGE, 0, 0, 1},
        {"WM_WININICHANGE 0x3002", WM_WININICHANGE, SETTINGCHANGE_RESET, 0, 1},
        {"WM_KEYDOWN", WM_KEYDOWN, 'X', 0, 0},
        {"WM_KEYUP", WM_KEYUP, VK_LEFT, 0, 0},
        {"WM_COMMAND", WM_COMMAND, MAKEWPARAM(12345, 0), 0, 0},
        {"WM_INITMENUPOPUP", WM_INITMENUPOPUP, 0, 0, 0},
        {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10), 0},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, MAKELPARAM(12, 12), 0},
        {"WM_LBUTTONUP", WM_LBUTTONUP, 0, MAKELPARAM(12, 12), 0},
        {"WM_APP_FIX_UPDATE", WM_APP_FIX_UPDATE, 0, 0, 1},
        {"WM_APP_RMC_TIME", WM_APP_RMC_TIME, 0, 0, 1},
    };
    std::vector<LRESULT> results;
    int code = RunProgram({
        [&] {
            for (const MessageCase &c : cases) results.push_back(SendMessageW(mainWindow, c.msg, c.wParam, c.lParam));
        },
        // The window stays; only the loop ends.
        [] { SendMessageW(mainWindow, WM_DESTROY, 0, 0); },
        [] { ADD_FAILURE() << "the loop went on after WM_DESTROY"; },
    });
    // Results are matched to cases by index, so the counts must agree before the loop.
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], cases[i].result) << cases[i].name;
    EXPECT_EQ(code, 0);
}

}  // namespace
