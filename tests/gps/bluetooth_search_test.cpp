// Search and Retry in the GPS Setup dialog: the search thread's outcomes as the user sees them,
// and a dialog closed while its search still runs.
#include <cstdlib>

#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "shell/settings.h"
#include "bluetooth_fixture.h"
#include "gps/bluetooth_search.h"
#include "gps/gps_setup_dialog.h"
#include "gps/radio_mode.h"
#include "platform/bluetooth.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/bluetooth.h"

namespace {

// A simulated inquiry of length 10 takes 4 s of the platform clock.
const uint64_t kWholeInquiry = 5000;

// Both texts have the form Boxes() returns: icon name, bar, message.
const char kNoneFound[] = "information|No Bluetooth GPS found!\n\nPlease make sure GPS is turned on and try again!";
const char kTurnOn[] = "information|Please turn on Bluetooth first!";

// Two receivers are in range and a third, different one is saved. A list showing "Saved GPS"
// therefore has not taken a search result, and one showing the other names has.
class Search : public BluetoothTest {
protected:
    // The base set-up comes first because it replaces the profile and resets the settings that the
    // next calls fill in.
    void SetUp() override {
        BluetoothTest::SetUp();
        SetDevices({{"Demo GPS", "00:11:22:33:44:55", "script"}, {"Garmin Mobile 10", "AA:BB:CC:DD:EE:0F", "script"}});
        SaveReceiver(L"Saved GPS", 0x0000000000BBull);
        // Set again for each test, so the failing allocator that one test installs does not reach
        // the next. The pair must match: memory from calloc goes back through free.
        inquiryBuffer = {[](size_t n) { return std::calloc(1, n); }, [](void *p) { std::free(p); return 0; }};
    }
};

// Checks the dialog before, during and after one search, then picks the second receiver and the
// third rate to show that Done stores the user's choice and not the defaults.
TEST_F(Search, FindsTheReceiversAndSelectsTheFirst) {
    RunDialog({
        [] { SoftKey(1); },
        [] {
            // Searching: the left key is Retry and greyed, Auto Search disabled, the wait cursor.
            EXPECT_EQ(Narrow(Key(1).text), "Retry");
            EXPECT_EQ(Key(1).command, static_cast<UINT>(IDM_BT_RETRY));
            EXPECT_FALSE(Key(1).enabled);
            EXPECT_TRUE(Key(2).enabled);
            EXPECT_FALSE(Control(IDC_AUTO_SEARCH).enabled);
            EXPECT_EQ(PlatformHeadlessCursor(), PLATFORM_CURSOR_WAIT);
            // The old list stays up while the inquiry runs; it is replaced when the search ends.
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_EQ(SearchThreadsRunning(), 1);
        },
        [] { Wait(kWholeInquiry); },
        [] {
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_EQ(Items(devices), (std::vector<std::wstring>{L"Demo GPS", L"Garmin Mobile 10"}));
            EXPECT_EQ(devices.selection, 0);
            EXPECT_TRUE(Key(1).enabled);
            EXPECT_EQ(Narrow(Key(1).text), "Retry");
            EXPECT_TRUE(Control(IDC_AUTO_SEARCH).enabled);
            EXPECT_EQ(PlatformHeadlessCursor(), PLATFORM_CURSOR_ARROW);
            EXPECT_EQ(SearchThreadsRunning(), 0);
            EXPECT_TRUE(Boxes().empty());
            Select(IDC_DEVICE_LIST, 1);
        },
        [] { Select(IDC_BAUD_LIST, 2); },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(settings.useBluetooth, 1);
    EXPECT_STREQ(settings.btDeviceName, L"Garmin Mobile 10");
    // The first byte of the address text is the highest: AA:BB:CC:DD:EE:0F becomes 0xAABBCCDDEE0F.
    EXPECT_EQ(settings.btDeviceAddress, 0xAABBCCDDEE0Full);
    EXPECT_EQ(btStartAddress, 0xAABBCCDDEE0Full);
    // Row 2 of the rate list is 14400. The link started at 38400, so the value must come from the
    // dialog.
    EXPECT_EQ(serialLink.baudRate, 14400u);
    EXPECT_EQ(btDeviceCount, 2);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 0);  // autoBluetoothPower is clear
}

// The receivers in range change between the two searches. A list holding just "Third" shows that
// the second result replaced the first and was not added to it.
TEST_F(Search, RetrySearchesAgain) {
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [this] { SetDevices({{"Third", "00:00:00:00:00:03", "script"}}); },
        [] { SoftKey(1); },
        [] {
            EXPECT_FALSE(Key(1).enabled);
            EXPECT_EQ(SearchThreadsRunning(), 1);
        },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Third"});
            EXPECT_TRUE(Key(1).enabled);
        },
        [] { Press(IDOK); },
    });
    EXPECT_STREQ(settings.btDeviceName, L"Third");
    EXPECT_EQ(settings.btDeviceAddress, 3u);
}

// With autoBluetoothPower clear, the search must ask the user to switch the radio on and must not
// do it itself. The list and the saved receiver survive, so Done stores the same receiver again.
TEST_F(Search, RadioOffWithoutAutoPower) {
    BthSetMode(BTH_POWER_OFF);
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_EQ(Boxes(), std::vector<std::string>{kTurnOn});
            // The list and the table still hold the saved receiver.
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_TRUE(Key(1).enabled);
            EXPECT_TRUE(Control(IDC_AUTO_SEARCH).enabled);
            EXPECT_EQ(PlatformHeadlessCursor(), PLATFORM_CURSOR_ARROW);
        },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
    EXPECT_EQ(settings.btDeviceAddress, 0xBBu);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 1);  // only the test's own
    EXPECT_EQ(radioSwitchedOn, 0);
}

// The same start with the radio off, but the search may switch it on and then finds the receivers
// without a message. The dialog is left by Cancel, and the radio stays on with radioSwitchedOn
// set.
TEST_F(Search, RadioSwitchedOnWithAutoPower) {
    BthSetMode(BTH_POWER_OFF);
    settings.autoBluetoothPower = 1;
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), (std::vector<std::wstring>{L"Demo GPS", L"Garmin Mobile 10"}));
        },
        [] { SoftKey(2); },
    });
    EXPECT_EQ(PlatformBluetoothLastSetMode(), 1);
    EXPECT_EQ(radioSwitchedOn, 1);
    // Starts at 0 so that the 1 expected below can come from nowhere but BthGetMode.
    DWORD mode = 0;
    BthGetMode(&mode);
    EXPECT_EQ(mode, 1u);
}

// A radio that is on already is left alone, and the flag stays clear.
TEST_F(Search, RadioOnAlreadyWithAutoPower) {
    settings.autoBluetoothPower = 1;
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] { SoftKey(2); },
    });
    // The test makes no mode call of its own here, so 0 means that the search made none either.
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 0);
    EXPECT_EQ(radioSwitchedOn, 0);
}

// A search that succeeds but finds nothing empties the list, unlike one that fails, which keeps
// it.
TEST_F(Search, NoReceiverInRange) {
    SetDevices({});
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_EQ(Boxes(), std::vector<std::string>{kNoneFound});
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_TRUE(devices.items.empty());
            EXPECT_EQ(devices.selection, -1);
            EXPECT_EQ(btDeviceCount, 0);
            // Entry 0 is blanked as well as the count, so code that reads the first entry without
            // checking the count does not get the old receiver.
            EXPECT_EQ(btDeviceTable[0].name[0], L'\0');
            EXPECT_EQ(btDeviceTable[0].address, 0u);
            EXPECT_TRUE(Key(1).enabled);
        },
        [] { Press(IDOK); },
    });
    // Done on the empty list clears the receiver.
    EXPECT_EQ(settings.useBluetooth, 1);
    EXPECT_STREQ(settings.btDeviceName, L"");
    EXPECT_EQ(settings.btDeviceAddress, 0u);
    EXPECT_EQ(btStartAddress, 0u);
    // Still the rate that ResetProgramState set.
    EXPECT_EQ(serialLink.baudRate, 38400u);
}

// The search has put two receivers in the list; Cancel must put the table back to the saved one.
// The second dialog confirms it by showing what a user would see on reopening.
TEST_F(Search, CancelAfterASearchKeepsTheSavedReceiver) {
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] { EXPECT_EQ(Control(IDC_DEVICE_LIST).items.size(), 2u); },
        [] { SoftKey(2); },
    });
    ASSERT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(btDeviceTable[0].name, L"Saved GPS");
    EXPECT_EQ(btDeviceTable[0].address, 0xBBu);
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
    RunDialog({
        [] { EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"}); },
        [] { SoftKey(2); },
    });
}

// Without a saved receiver Cancel leaves an empty table, not one empty entry.
TEST_F(Search, CancelWithoutASavedReceiver) {
    SaveReceiver(L"", 0);
    // Set by hand after SaveReceiver, so the table starts empty whatever loading a blank receiver
    // does to the count.
    btDeviceCount = 0;
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] { SoftKey(2); },
    });
    EXPECT_EQ(btDeviceCount, 0);
    // One empty entry would appear here as a blank row in the list.
    RunDialog({
        [] { EXPECT_TRUE(Control(IDC_DEVICE_LIST).items.empty()); },
        [] { SoftKey(2); },
    });
}

// A search that fails shows the code and leaves the list and the table as they were.
TEST_F(Search, FailureShowsTheErrorCode) {
    // An inquiry buffer that cannot be allocated makes the search fail without touching the
    // simulated adapter.
    inquiryBuffer.allocate = [](size_t) -> void * { return nullptr; };
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_EQ(Boxes(), std::vector<std::string>{"error|Search Bluetooth GPS failed: 0x08200a02\n\nPlease try again!"});
            // The code in the message is also left in serialLink.errorCode.
            EXPECT_STREQ(serialLink.errorCode, L"0x08200a02");
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_TRUE(Key(1).enabled);
            EXPECT_TRUE(Control(IDC_AUTO_SEARCH).enabled);
        },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
}

// Hands the dialog a finished outcome directly, with no search thread involved, to reach a failure
// the simulated adapter is not asked to produce.
TEST_F(Search, WinsockFailureIsShown) {
    RunDialog({
        [] {
            SearchOutcome outcome = {};
            outcome.result = SEARCH_WINSOCK_FAILED;
            // SendMessageW returns after the dialog has handled the message, so the outcome may
            // live on this step's stack. With a posted message it would be gone by then.
            SendMessageW(gpsSetupDialog, WM_APP_SEARCH_END, 0, reinterpret_cast<LPARAM>(&outcome));
        },
        [] {
            EXPECT_EQ(Boxes(), std::vector<std::string>{"error|Search Bluetooth GPS failed:0x08200a27\n\nPlease try again!"});
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_TRUE(Control(IDC_AUTO_SEARCH).enabled);
        },
        [] { SoftKey(2); },
    });
}

// Closed while the inquiry runs: the dialog goes at once, the search ends on its own later without
// a message or a change to what Done or Cancel left.
TEST_F(Search, CancelWhileSearching) {
    // Cancel comes 1000 ms into a 4 s inquiry. The steps after it run once the dialog has closed,
    // which is why gpsSetupDialog is null while a search thread is still counted. The last wait
    // carries the clock to 6000 ms, past the inquiry's end.
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(1000); },
        [] { EXPECT_EQ(SearchThreadsRunning(), 1); },
        [] { SoftKey(2); },
        [] {
            EXPECT_EQ(gpsSetupDialog, nullptr);
            EXPECT_EQ(PlatformHeadlessCursor(), PLATFORM_CURSOR_ARROW);
            EXPECT_EQ(SearchThreadsRunning(), 1);
        },
        [] { Wait(kWholeInquiry); },
    });
    EXPECT_EQ(SearchThreadsRunning(), 0);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(btDeviceTable[0].name, L"Saved GPS");
    EXPECT_EQ(PlatformHeadlessCursor(), PLATFORM_CURSOR_ARROW);
}

// Done while searching takes what the list shows: the receiver from before the search.
TEST_F(Search, DoneWhileSearching) {
    SetDevices({});  // the search would find nothing and say so
    // Done comes at 2000 ms and the last wait takes the clock to 7000 ms, so the search does end
    // within the test. An empty box list then means that its "none found" message was held back.
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(2000); },
        [] { Press(IDOK); },
        [] { Wait(kWholeInquiry); },
    });
    EXPECT_EQ(SearchThreadsRunning(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
    EXPECT_EQ(settings.btDeviceAddress, 0xBBu);
    ASSERT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(btDeviceTable[0].name, L"Saved GPS");
}

// A new dialog opened while the old one's search still runs is not touched by it.
TEST_F(Search, NextDialogIgnoresAnOldSearch) {
    // The first dialog closes at 500 ms, leaving about 3500 ms of inquiry. The wait of 5000 ms in
    // the second dialog covers that, so the old search ends while the new dialog is open.
    RunDialog({
        [] { SoftKey(1); },
        [] { Wait(500); },
        [] { SoftKey(2); },
    });
    RunDialog({
        [] { EXPECT_EQ(SearchThreadsRunning(), 1); },
        [] { Wait(kWholeInquiry); },
        [] {
            EXPECT_EQ(SearchThreadsRunning(), 0);
            EXPECT_EQ(Items(Control(IDC_DEVICE_LIST)), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_TRUE(Control(IDC_AUTO_SEARCH).enabled);
            // The key turns to "Retry" once a dialog has searched; "Search" shows that this one
            // did not take the old search for its own.
            EXPECT_EQ(Narrow(Key(1).text), "Search");
        },
        [] { SoftKey(2); },
    });
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
