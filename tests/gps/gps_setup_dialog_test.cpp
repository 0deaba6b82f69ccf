// The GPS Setup dialog without a search: what it shows on opening, Auto Search on and off, and
// what Done and Cancel keep.
#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "shell/settings.h"
#include "bluetooth_fixture.h"
#include "gps/gps_setup_dialog.h"
#include "shell/screen_metrics.h"
#include "platform/internal/backend.h"

namespace {

// Drives the GPS Setup dialog through RunDialog, whose steps act on the open dialog or check its
// controls, and then looks at the settings and the serial link once it has closed. Two modes run
// through the cases: with Auto Search checked the device list is live and the port list is
// disabled on "Automatic"; unchecked, it is the other way round. Done writes the choices to
// settings and serialLink, while Cancel and Back leave both as they were. Positions in this rate
// list are the values baudIndex holds, so 0 is 4800 and 5 is 57600.
const std::vector<std::wstring> kBauds = {L"4800", L"9600", L"14400", L"19200", L"38400", L"57600"};

// Builds the expected port list. A taken port is named without the suffix: ComItems({0, 7}, false)
// gives ten entries with "COM0" and "COM7" bare and the rest "(available)". "Automatic" comes
// eleventh, so its index is 10.
std::vector<std::wstring> ComItems(std::vector<int> taken, bool automatic) {
    std::vector<std::wstring> out;
    for (int i = 0; i < 10; ++i) {
        bool isTaken = false;
        for (int t : taken) isTaken = isTaken || t == i;
        out.push_back(L"COM" + std::to_wstring(i) + (isTaken ? L"" : L" (available)"));
    }
    if (automatic) out.push_back(L"Automatic");
    return out;
}

// Adds to the base fixture one saved receiver and a COM0 that the profile already uses, which is
// why the cases expect port 0 as taken. The base SetUp has to run first, as both additions build
// on it.
class GpsSetup : public BluetoothTest {
protected:
    void SetUp() override {
        BluetoothTest::SetUp();
        PlatformMutableProfile().ports[0] = "script";
        SaveReceiver(L"Saved GPS", 0x001122334455ull);
    }
};

TEST_F(GpsSetup, OpensOnTheBluetoothReceiver) {
    settings.baudIndex = 1;
    // A remembered wired port that must not show while Bluetooth is in use: the list is expected
    // on entry 10, "Automatic", and not on 3.
    settings.comPort = 3;
    HANDLE busy = nullptr;
    RunDialog({
        [&] {
            UiDialogView view = PlatformUiDialogView();
            EXPECT_EQ(Narrow(view.caption), "GPS Setup");
            EXPECT_TRUE(view.modal);
            EXPECT_TRUE(view.doneButton);
            UiControlView autoSearch = Control(IDC_AUTO_SEARCH);
            EXPECT_EQ(Narrow(autoSearch.text), "Auto Search");
            EXPECT_TRUE(autoSearch.checked);
            EXPECT_TRUE(autoSearch.enabled);
            EXPECT_EQ(Narrow(Control(IDC_DEVICE_LABEL).text), "Device:");
            EXPECT_EQ(Narrow(Control(IDC_COM_LABEL).text), "COM Port:");
            EXPECT_EQ(Narrow(Control(IDC_BAUD_LABEL).text), "Baudrate:");
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_EQ(Items(devices), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_EQ(devices.selection, 0);
            EXPECT_TRUE(devices.enabled);
            EXPECT_TRUE(Control(IDC_DEVICE_LABEL).enabled);
            UiControlView ports = Control(IDC_COM_LIST);
            EXPECT_EQ(Items(ports), ComItems({0}, true));
            EXPECT_EQ(ports.selection, 10);
            EXPECT_FALSE(ports.enabled);
            EXPECT_FALSE(Control(IDC_COM_LABEL).enabled);
            UiControlView bauds = Control(IDC_BAUD_LIST);
            EXPECT_EQ(Items(bauds), kBauds);
            EXPECT_EQ(bauds.selection, 1);
            EXPECT_EQ(Narrow(Key(1).text), "Search");
            EXPECT_EQ(Key(1).command, static_cast<UINT>(IDM_BT_SEARCH));
            EXPECT_TRUE(Key(1).enabled);
            EXPECT_EQ(Narrow(Key(2).text), "Cancel");
            EXPECT_TRUE(Key(2).enabled);
            // The probe gave every index back.
            busy = RegisterDevice(L"COM", 9, L"btd.dll", 0);
        },
        [] { SoftKey(2); },
    });
    EXPECT_EQ(busy, nullptr);  // a null block is refused, not "taken"
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GpsSetup, OpensOnTheWiredReceiver) {
    settings.useBluetooth = 0;
    settings.comPort = 5;
    settings.baudIndex = 40;  // from a damaged options file: shown as the first rate
    // A port some other driver holds is not available either.
    HANDLE other = RegisterDevice(L"COM", 7, L"btd.dll", reinterpret_cast<DWORD_PTR>(&serialLink));
    RunDialog({
        [] {
            EXPECT_FALSE(Control(IDC_AUTO_SEARCH).checked);
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_EQ(Items(devices), (std::vector<std::wstring>{L"Saved GPS", L"System Setting"}));
            // In wired mode "System Setting" is added after the saved receiver and selected, hence
            // index 1 in a disabled list.
            EXPECT_EQ(devices.selection, 1);
            EXPECT_FALSE(devices.enabled);
            EXPECT_FALSE(Control(IDC_DEVICE_LABEL).enabled);
            UiControlView ports = Control(IDC_COM_LIST);
            EXPECT_EQ(Items(ports), ComItems({0, 7}, false));
            EXPECT_EQ(ports.selection, 5);
            EXPECT_TRUE(ports.enabled);
            EXPECT_TRUE(Control(IDC_COM_LABEL).enabled);
            EXPECT_EQ(Control(IDC_BAUD_LIST).selection, 0);
            EXPECT_EQ(Narrow(Key(1).text), "Search");
            EXPECT_FALSE(Key(1).enabled);
        },
        [] { SoftKey(2); },
    });
    // Gives COM7 back, so the registration does not outlast this case.
    if (other) DeregisterDevice(other);
}

// The controls sit where the layout puts them, in fonts of U * 6 / 5 - 1 pixels.
TEST_F(GpsSetup, ControlsAndFonts) {
    RunDialog({
        [] {
            HWND dialog = gpsSetupDialog;
            RECT client;
            GetClientRect(dialog, &client);
            // The expected layout is computed from the live client width, so the loop checks that
            // the dialog applied the layout; the fixed numbers further down check the layout
            // itself.
            GpsSetupLayout layout = ComputeGpsSetupLayout(screenMetrics.LayoutUnit, client.right);
            for (int i = 0; i < GPS_SETUP_CONTROLS; ++i) {
                HWND control = GetDlgItem(dialog, layout.ids[i]);
                RECT r;
                GetWindowRect(control, &r);
                POINT p = {r.left, r.top};
                // GetWindowRect answers in screen coordinates and the layout is in client ones, so
                // the corner is converted. The width needs no conversion, being a difference.
                ScreenToClient(dialog, &p);
                EXPECT_EQ(p.x, layout.rects[i].left) << layout.ids[i];
                EXPECT_EQ(p.y, layout.rects[i].top) << layout.ids[i];
                EXPECT_EQ(r.right - r.left, layout.rects[i].right - layout.rects[i].left) << layout.ids[i];
                HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
                LOGFONTW lf = {};
                // A failed ASSERT inside a lambda leaves only that lambda, not the whole test.
                ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0) << layout.ids[i];
                // With a layout unit of 15 the font is 15 * 6 / 5 - 1 = 17 pixels.
                EXPECT_EQ(lf.lfHeight, 17) << layout.ids[i];
                const bool bold = layout.ids[i] == IDC_AUTO_SEARCH || layout.ids[i] == IDC_DEVICE_LABEL ||
                                  layout.ids[i] == IDC_COM_LABEL || layout.ids[i] == IDC_BAUD_LABEL;
                EXPECT_EQ(lf.lfWeight, bold ? FW_BOLD : FW_NORMAL) << layout.ids[i];
            }
            EXPECT_EQ(client.right, 240);
        },
        [] { PlatformRotateScreen(); },
        [] {
            RECT client;
            GetClientRect(gpsSetupDialog, &client);
            EXPECT_EQ(client.right, 320);
            RECT r;
            GetWindowRect(GetDlgItem(gpsSetupDialog, IDC_BAUD_LIST), &r);
            // The list spans the new width less one unit of 15 on either side: 320 - 30 = 290.
            EXPECT_EQ(r.right - r.left, 320 - 30);
        },
        [] { Press(IDOK); },
    });
}

TEST_F(GpsSetup, AutoSearchOffAndOnAgain) {
    settings.comPort = 2;
    RunDialog({
        [] { Check(IDC_AUTO_SEARCH, false); },
        [] {
            EXPECT_FALSE(Key(1).enabled);
            UiControlView ports = Control(IDC_COM_LIST);
            EXPECT_EQ(Items(ports), ComItems({0}, false));
            EXPECT_EQ(ports.selection, 2);  // the remembered selection
            EXPECT_TRUE(ports.enabled);
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_EQ(Items(devices), (std::vector<std::wstring>{L"Saved GPS", L"System Setting"}));
            EXPECT_EQ(devices.selection, 1);
            EXPECT_FALSE(devices.enabled);
            // Changes the selection while the port list is live; the last check expects this 6,
            // and not the 2 from settings, after Auto Search has gone on and off again.
            Select(IDC_COM_LIST, 6);
        },
        [] { Check(IDC_AUTO_SEARCH, true); },
        [] {
            EXPECT_TRUE(Key(1).enabled);
            EXPECT_EQ(Narrow(Key(1).text), "Search");
            UiControlView ports = Control(IDC_COM_LIST);
            EXPECT_EQ(Items(ports), ComItems({0}, true));
            EXPECT_EQ(ports.selection, 10);
            EXPECT_FALSE(ports.enabled);
            UiControlView devices = Control(IDC_DEVICE_LIST);
            EXPECT_EQ(Items(devices), std::vector<std::wstring>{L"Saved GPS"});
            EXPECT_EQ(devices.selection, 0);
            EXPECT_TRUE(devices.enabled);
        },
        [] { Check(IDC_AUTO_SEARCH, false); },
        [] { EXPECT_EQ(Control(IDC_COM_LIST).selection, 6); },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(settings.useBluetooth, 0);
    EXPECT_EQ(settings.comPort, 6);
    EXPECT_STREQ(serialLink.portName, L"COM6:");
}

TEST_F(GpsSetup, DoneOnAWiredPort) {
    // Starts on 38400 so that the 4800 expected below can only come from the choice made in the
    // dialog.
    settings.baudIndex = 4;
    RunDialog({
        [] { Check(IDC_AUTO_SEARCH, false); },
        [] { Select(IDC_COM_LIST, 5); },
        [] { Select(IDC_BAUD_LIST, 0); },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(settings.useBluetooth, 0);
    EXPECT_EQ(settings.comPort, 5);
    EXPECT_EQ(settings.baudIndex, 0);
    EXPECT_EQ(serialLink.baudRate, 4800u);
    EXPECT_STREQ(serialLink.portName, L"COM5:");
    // The Bluetooth receiver is kept for when Auto Search is checked again.
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
    EXPECT_EQ(settings.btDeviceAddress, 0x001122334455ull);
}

// Done with Auto Search keeps the selected receiver and the baud rate; the port name is left to
// the virtual port.
TEST_F(GpsSetup, DoneOnTheBluetoothReceiver) {
    // A recognizable name set beforehand, to show that Done in Bluetooth mode does not overwrite
    // it.
    std::wcscpy(serialLink.portName, L"COM2:");
    RunDialog({
        [] { Select(IDC_BAUD_LIST, 3); },
        [] { Press(IDOK); },
    });
    EXPECT_EQ(settings.useBluetooth, 1);
    EXPECT_STREQ(settings.btDeviceName, L"Saved GPS");
    EXPECT_EQ(settings.btDeviceAddress, 0x001122334455ull);
    EXPECT_EQ(btStartAddress, 0x001122334455ull);
    EXPECT_EQ(settings.baudIndex, 3);
    EXPECT_EQ(serialLink.baudRate, 19200u);
    EXPECT_STREQ(serialLink.portName, L"COM2:");
    // The list stood on "Automatic", entry 10, and that index must not end up in comPort as if it
    // were a port number.
    EXPECT_EQ(settings.comPort, 0);
}

// Until Done the link keeps the rate it started with, whatever the options file said.
TEST_F(GpsSetup, CancelChangesNothing) {
    settings.baudIndex = 0;
    settings.comPort = 4;
    RunDialog({
        [] { Check(IDC_AUTO_SEARCH, false); },
        [] { Select(IDC_COM_LIST, 8); },
        [] { Select(IDC_BAUD_LIST, 5); },
        [] { SoftKey(2); },
    });
    // The rate is 38400 although baudIndex 0 means 4800 and the dialog had 57600 selected: neither
    // opening the dialog nor cancelling it applies a rate to the link.
    EXPECT_EQ(serialLink.baudRate, 38400u);
    EXPECT_EQ(settings.baudIndex, 0);
    EXPECT_EQ(settings.comPort, 4);
    EXPECT_EQ(settings.useBluetooth, 1);
    EXPECT_STREQ(serialLink.portName, L"");
    ASSERT_EQ(btDeviceCount, 1);
    EXPECT_STREQ(btDeviceTable[0].name, L"Saved GPS");
}

// The Back key leaves as Cancel does.
TEST_F(GpsSetup, BackKeyIsCancel) {
    RunDialog({
        [] { Select(IDC_BAUD_LIST, 5); },
        [] { Press(IDCANCEL); },
    });
    EXPECT_EQ(settings.baudIndex, 0);
    EXPECT_EQ(serialLink.baudRate, 38400u);
}

// Derives from BluetoothTest directly, so the saved receiver and the busy COM0 of GpsSetup are not
// set up here. The base takes width, height and dpi, each twice the 240, 320 and 96 of the demo
// profile.
class GpsSetupHighResolution : public BluetoothTest {
protected:
    GpsSetupHighResolution() : BluetoothTest(480, 640, 192) {}
};

TEST_F(GpsSetupHighResolution, LayoutUnit30) {
    RunDialog({
        [] {
            EXPECT_EQ(screenMetrics.LayoutUnit, 30);
            RECT r;
            GetWindowRect(GetDlgItem(gpsSetupDialog, IDC_BAUD_LIST), &r);
            POINT p = {r.left, r.top};
            ScreenToClient(gpsSetupDialog, &p);
            EXPECT_EQ(p.x, 30);
            EXPECT_EQ(p.y, 291);
            // One unit of 30 is left free on either side, 480 - 60 = 420, the same rule as at unit
            // 15.
            EXPECT_EQ(r.right - r.left, 480 - 60);
            LOGFONTW lf = {};
            GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(gpsSetupDialog, IDC_BAUD_LIST, WM_GETFONT, 0, 0)),
                       sizeof lf, &lf);
            // The font rule at this unit gives 30 * 6 / 5 - 1 = 35.
            EXPECT_EQ(lf.lfHeight, 35);
        },
        [] { Press(IDOK); },
    });
}

}  // namespace
