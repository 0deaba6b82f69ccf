// Start GPS and Stop GPS: their failure messages, the "Menu" item, the blink timer and the
// link's life.
#include <string>

#include "mapview/poi_records.h"
#include "mapview/track_lists.h"
#include "shell/settings.h"
#include "gps/radio_mode.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "link_fixture.h"
#include "shell/text_copy.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_script.h"
#include "resources/program_resources.h"

namespace {

class StartStop : public LinkTest {};

TEST_F(StartStop, TheMenuItemFollowsTheLink) {
    EXPECT_EQ(MenuItems(), (std::vector<std::wstring>{L"Start GPS\t[0]", L"GPS Setup\t[*]", L"", L"Exit"}));
    Start();
    EXPECT_EQ(MenuItems(), (std::vector<std::wstring>{L"Stop GPS\t[0]", L"GPS Setup\t[*]", L"", L"Exit"}));
    // The popup handle is fetched while the GPS runs and read again after Stop(), so the command
    // behind the item has to change in this same menu, not only the text that MenuItems() returns.
    HMENU popup = reinterpret_cast<HMENU>(SendMessageW(SHFindMenuBar(window_), SHCMBM_GETSUBMENU, 0, CMD_MENU_KEY));
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(CMD_STOP_GPS));
    EXPECT_EQ(std::wstring(serialLink.portName), L"COM5:");
    EXPECT_NE(trackTimer, 0u);

    // Start again while running (a stale menu): the link is left alone, only the item is put right.
    HANDLE port = serialLink.portHandle;
    // Both handles are kept for comparison: if the second start reopened the port or replaced the
    // reader, they would be expected to differ afterwards.
    HANDLE reader = serialLink.readerThread;
    SendMessageW(window_, WM_COMMAND, CMD_START_GPS, 0);
    EXPECT_EQ(serialLink.portHandle, port);
    EXPECT_EQ(serialLink.readerThread, reader);
    EXPECT_EQ(MenuItems()[0], L"Stop GPS\t[0]");

    Stop();
    EXPECT_EQ(MenuItems(), (std::vector<std::wstring>{L"Start GPS\t[0]", L"GPS Setup\t[*]", L"", L"Exit"}));
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(CMD_START_GPS));
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.readerThread, nullptr);
    EXPECT_EQ(trackTimer, 0u);
    EXPECT_TRUE(Boxes().empty());
    // The port stays open after a stop; the next start closes it first.
    EXPECT_NE(serialLink.portHandle, INVALID_HANDLE_VALUE);
}

// One start that has to fail: the settings to start with and the single message box expected from
// it.
struct StartFailure {
    const char *name;
    int useBluetooth;
    uint64_t address;
    int comPort;
    // Maps each port of the profile, which leaves no index for a virtual port to register under.
    bool everyPortTaken;
    const char *box;
};

// googletest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const StartFailure &c, std::ostream *out) { *out << c.name; }

class StartFailures : public LinkTest, public testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailures, ShowTheirMessageAndLeaveTheGpsStopped) {
    const StartFailure &c = GetParam();
    settings.useBluetooth = c.useBluetooth;
    settings.btDeviceAddress = c.address;
    settings.comPort = c.comPort;
    if (c.everyPortTaken) {
        for (std::string &port : PlatformMutableProfile().ports) port = "script";
    }
    Start();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.watchdogTimer, 0u);
    EXPECT_EQ(serialLink.readerThread, nullptr);
    EXPECT_EQ(trackTimer, 0u);
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
    // Nothing ticks afterwards.
    Advance(40000);
    // The 40 s just passed are longer than the 30 s of silence after which the watchdog stops a
    // link with a message, so a timer left behind by the failed start would show up here as a
    // second box.
    EXPECT_EQ(Boxes().size(), 1u);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and free of
// spaces. The second row keeps port 5, which opens in the tests without Bluetooth, so its failure
// comes from the zero address and not from the port.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailures,
    testing::Values(
        StartFailure{"PortThatCannotBeOpened", 0, 0, 4, false,
                     "information|ok|Satrova|Unable to connect to the GPS (0x08200a06).\n\nPlease check the GPS "
                     "connection setup and try Start GPS again."},
        StartFailure{"NoBluetoothReceiverChosen", 1, 0, 5, false,
                     "information|ok|Satrova|Please search your Bluetooth GPS in GPS Setup first."},
        StartFailure{"NoFreeComIndexForTheVirtualPort", 1, 0x001122334455ull, 5, true,
                     "error|ok|Satrova|Start GPS failed (0x08200a10).\n\nThere may not have available COM port."}),
    [](const testing::TestParamInfo<StartFailure> &info) { return std::string(info.param.name); });

TEST_F(StartStop, TheBlinkPhaseTogglesOnlyWhileRunningWithoutAValidFix) {
    BlinkTimerTick();
    EXPECT_EQ(blinkPhase, 0);
    Start();
    const int paintsAtStart = gWindowLog.paints;
    Advance(1000);
    EXPECT_EQ(blinkPhase, 1);
    Advance(1000);
    EXPECT_EQ(blinkPhase, 0);
    // Each of the two toggles has to reach the screen. Further paints for other reasons are
    // allowed, hence no exact count.
    EXPECT_GE(gWindowLog.paints, paintsAtStart + 2);
    Push(Burst(2));  // after the tick: parsed at once, a valid fix
    EXPECT_EQ(serialLink.validFix, 1);
    Advance(1000);
    // The phase was already 0 when the fix became valid, so a tick that still toggled would give 1
    // here. Over the first four seconds the phase reads 1, 0, 0, 1.
    EXPECT_EQ(blinkPhase, 0);
    Push(Burst(3, 'V'));
    EXPECT_EQ(serialLink.validFix, 0);
    Advance(1000);
    EXPECT_EQ(blinkPhase, 1);
    Stop();
    // The stop comes while the phase is 1, so this shows that stopping resets it and does not
    // merely freeze it.
    EXPECT_EQ(blinkPhase, 0);
    Advance(3000);
    BlinkTimerTick();
    EXPECT_EQ(blinkPhase, 0);
}

TEST_F(StartStop, WithAutomaticPowerAnOffRadioIsSwitchedOnAndTheGpsStillStarts) {
    PlatformMutableProfile().radioOn = false;
    PlatformBluetoothReset();
    settings.autoBluetoothPower = 1;
    radioSwitchedOn = 0;
    Start();
    // Starts at a value other than the expected 1, so a BthGetMode that wrote nothing would fail
    // the check.
    DWORD mode = 9;
    BthGetMode(&mode);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(radioSwitchedOn, 1);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 1);
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_TRUE(Boxes().empty());
    Stop();
    // A radio already on is left alone.
    radioSwitchedOn = 0;
    Start();
    // The count runs on from the first start, so still 1 means that neither the stop nor the
    // second start set the mode.
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 1);
    EXPECT_EQ(radioSwitchedOn, 0);
}

TEST_F(StartStop, ANewLinkStartsWithTheInitialValues) {
    // The two handles have different empty values: null for the registered device,
    // INVALID_HANDLE_VALUE for the port, which is what CreateFileW returns on failure.
    EXPECT_EQ(serialLink.deviceHandle, nullptr);
    EXPECT_EQ(serialLink.portHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(serialLink.baudRate, 38400u);
    EXPECT_EQ(serialLink.stopBits, 0u);
    EXPECT_EQ(serialLink.byteSize, 8u);
    EXPECT_EQ(serialLink.parity, 0);
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.validFix, 0);
    EXPECT_EQ(serialLink.stopReason, 0);
    EXPECT_EQ(serialLink.errorCode[0], 0);
    EXPECT_EQ(serialLink.logPath[0], 0);
    // A synchronisation is pending from the beginning, so the first fix can use it up; the
    // watchdog asks for the next.
    EXPECT_EQ(RmcSyncPending(&DisplayFix()), 1);
    EXPECT_EQ(recordedTrackMap.index, -1);
    EXPECT_EQ(poiFiles.count, 0);
}

TEST_F(StartStop, TheLinesSettingsOfTheLinkReachThePort) {
    Start();
    EXPECT_EQ(serialLink.lineSettings.BaudRate, 38400u);
    EXPECT_EQ(serialLink.lineSettings.ByteSize, 8);
    EXPECT_EQ(serialLink.lineSettings.Parity, NOPARITY);
    EXPECT_EQ(serialLink.lineSettings.StopBits, ONESTOPBIT);
    // The checks above read the link's own copy of the settings; from here on the open port itself
    // is asked.
    DCB dcb = {};
    ASSERT_TRUE(GetCommState(serialLink.portHandle, &dcb));
    EXPECT_EQ(dcb.BaudRate, 38400u);
    COMMTIMEOUTS timeouts = {};
    ASSERT_TRUE(GetCommTimeouts(serialLink.portHandle, &timeouts));
    EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 10u);
    // The total limit for a read is 10 ms per byte requested plus 1000 ms, so 2000 ms for 100
    // bytes. With both values zero beside MAXDWORD a read would return at once, without waiting
    // for data.
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 1000u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 10u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 10u);
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(serialLink.portHandle, &mask));
    // Compared for equality, because an extra event in the mask would also wake a wait on the
    // port.
    EXPECT_EQ(mask, static_cast<DWORD>(EV_RXCHAR | EV_ERR));
}

TEST_F(StartStop, DestroyingARunningLinkEndsItsReaderAndClosesItsPort) {
    PlatformMutableProfile().ports[6] = "script";
    {
        // A link of its own on COM6, apart from the global one; the closing brace runs its
        // destructor while the reader is still going.
        SerialLink link;
        CopyText(link.portName, L"COM6:");
        ASSERT_EQ(OpenPort(&link), 1);
        ASSERT_EQ(StartReader(&link), 1);
        Advance(1000);
        const std::string burst = Burst(1);
        PlatformScriptPortPush(6, burst.data(), burst.size());
        ASSERT_TRUE(PlatformSettle());
        EXPECT_EQ(BurstSecond(link.fix), 1);
        // Deliberately not settled: the destructor may meet a reader with this burst still in
        // hand.
        PlatformScriptPortPush(6, burst.data(), burst.size());
        EXPECT_EQ(PlatformScriptPortOpenIndex(), 6);
    }
    EXPECT_EQ(PlatformScriptPortOpenIndex(), -1);
    ASSERT_TRUE(PlatformSettle());
    // Settling first gives a late update the chance to arrive. Only the first burst may have been
    // announced, so a count of 2 would mean the second got through after the link was gone.
    EXPECT_EQ(gWindowLog.fixUpdates, 1);
}

}  // namespace
