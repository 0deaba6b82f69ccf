// The backlight requirement and the Bluetooth radio as start-up, Start GPS and Exit use them.
#include "app/backlight.h"
#include "shell/settings.h"
#include "gps/radio_mode.h"
#include "platform/bluetooth.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/module.h"
#include "platform/internal/power.h"
#include "platform/power.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"

namespace {

// Checks backlight and radio handling, largely by counting the calls that reach the platform. The
// first two tests call the program's functions directly, while the last runs the whole program.
// The radio tests depend on the platform's profile and the program's globals, so they set the
// radio state they need before they act.
class PowerRadioTest : public ProgramTest {};

TEST_F(PowerRadioTest, ASecondSetGivesTheFirstRequirementBack) {
    SetBacklightRequirement();
    SetBacklightRequirement();
    EXPECT_NE(backlightRequirement, nullptr);
    EXPECT_EQ(PlatformPowerSetCalls(), 2);
    EXPECT_EQ(PlatformPowerReleaseCalls(), 1);
    // The second set takes a new requirement and gives the old one back, so of two calls one is
    // still held.
    EXPECT_EQ(PlatformPowerRequirementsHeld(), 1);
    ReleaseBacklightRequirement();
    EXPECT_EQ(backlightRequirement, nullptr);
    EXPECT_FALSE(PlatformBacklightHeld());
    // Releasing with nothing held asks the power manager nothing.
    int releases = PlatformPowerReleaseCalls();
    ReleaseBacklightRequirement();
    EXPECT_EQ(PlatformPowerReleaseCalls(), releases);
    EXPECT_EQ(PlatformModuleLoadsOutstanding(), 0);
}

TEST_F(PowerRadioTest, TheRadioIsSwitchedOnOnlyWhenOffAndOffOnlyWhenTheProgramDidIt) {
    PlatformMutableProfile().radioOn = false;
    PlatformBluetoothReset();
    // This flag is what later lets the switch-off act, so it is cleared by hand before each half.
    radioSwitchedOn = 0;
    EXPECT_EQ(ReadRadioMode(), 0u);
    SwitchRadioOnIfOff(nullptr);
    EXPECT_EQ(radioSwitchedOn, 1);
    EXPECT_EQ(ReadRadioMode(), 1u);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 1);
    // On already: left alone.
    SwitchRadioOnIfOff(nullptr);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 1);
    SwitchRadioOffIfSwitchedOn();
    EXPECT_EQ(ReadRadioMode(), 0u);
    EXPECT_EQ(PlatformBluetoothLastSetMode(), 0);
    EXPECT_EQ(PlatformModuleLoadsOutstanding(), 0);

    // A radio the user had on is not switched off at exit.
    PlatformMutableProfile().radioOn = true;
    // The reset takes the radio's state from the profile and clears the call count, so it follows
    // the profile change.
    PlatformBluetoothReset();
    radioSwitchedOn = 0;
    SwitchRadioOnIfOff(nullptr);
    SwitchRadioOffIfSwitchedOn();
    EXPECT_EQ(radioSwitchedOn, 0);
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 0);
    EXPECT_EQ(ReadRadioMode(), 1u);
}

TEST_F(PowerRadioTest, ExitSwitchesOffTheRadioThatStartGpsSwitchedOn) {
    PlatformMutableProfile().radioOn = false;
    int modeWhileRunning = -1;
    int code = RunProgram({
        [] {
            settings.autoBluetoothPower = 1;
            // The link is a wired port; the radio still comes on with autoBluetoothPower set.
            settings.useBluetooth = 0;
            settings.comPort = 0;
            Key('0');
        },
        [&] {
            modeWhileRunning = static_cast<int>(ReadRadioMode());
            // Queued first, since Exit asks its question inside ChooseMenu.
            PlatformQueueMessageBoxAnswer(IDYES);
            ChooseMenu(L"Menu>Exit");
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(modeWhileRunning, 1);
    EXPECT_EQ(ReadRadioMode(), 0u);
    EXPECT_EQ(PlatformBluetoothLastSetMode(), 0);
}

}  // namespace
