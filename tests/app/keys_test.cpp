// The keys in the running program: the Speed view's alarm steps, the number keys, F8, Enter and
// the Map view's arrows (pan acceleration, zoom limits and the beep).
#include <algorithm>
#include <cstring>

#include "shell/key_state.h"
#include "app/main_window.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "platform/internal/sound.h"
#include "platform/sound.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"
#include "shell/view_state.h"

namespace {

// Presses keys in the running program and reads back the settings, view, map and key state they
// change. The steps copy what they see into locals, and most checks follow once RunProgram has
// returned. A test is split into several steps where something must happen in between, such as a
// modal dialog or a posted key message that is handled only after the step ends. Where the keys
// depend on the view, a number key selects that view first.
class KeysTest : public ProgramTest {};

// One row: the alarm state set before the key press, and the state wanted after it. The name
// becomes part of the test's name, so it must be unique and free of spaces and punctuation.
struct AlarmCase {
    const char *name;
    int alarmOn, limit;
    UINT key;
    int wantOn, wantLimit;
};

// GoogleTest picks this up by argument type; without it a failing row would be printed as raw
// bytes.
void PrintTo(const AlarmCase &c, std::ostream *out) { *out << c.name; }

// Adds the parameter interface alone, because ProgramTest already brings the test base class that
// TestWithParam would add a second time.
class SpeedViewAlarmKeys : public ProgramTest, public testing::WithParamInterface<AlarmCase> {};

TEST_P(SpeedViewAlarmKeys, StepTheLimit) {
    const AlarmCase &c = GetParam();
    int on = -1, limit = -1, view = -1;
    int code = RunProgram({
        [&] {
            // The view is opened first and the row's state is written afterwards, straight into
            // the settings, so the arrow key finds exactly that state.
            Key('7');
            view = ViewId;
            settings.speedAlarmOn = c.alarmOn;
            settings.speedAlarmLimit = c.limit;
            Key(c.key);
            on = settings.speedAlarmOn;
            limit = settings.speedAlarmLimit;
        },
    });
    EXPECT_EQ(code, kStillRunning);
    EXPECT_EQ(view, VIEW_SPEED);
    EXPECT_EQ(on, c.wantOn);
    EXPECT_EQ(limit, c.wantLimit);
}

// The limit moves in tens between 50 and 120. Left at 50 switches the alarm off and keeps the 50;
// Right while off ignores the stored limit, so 90 becomes 50 with the alarm on.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpeedViewAlarmKeys,
    testing::Values(AlarmCase{"LeftAt50SwitchesOff", 1, 50, VK_LEFT, 0, 50},
                    AlarmCase{"LeftAt60Gives50", 1, 60, VK_LEFT, 1, 50},
                    AlarmCase{"LeftAt120Gives110", 1, 120, VK_LEFT, 1, 110},
                    AlarmCase{"LeftWhileOffDoesNothing", 0, 80, VK_LEFT, 0, 80},
                    AlarmCase{"RightWhileOffGives50On", 0, 90, VK_RIGHT, 1, 50},
                    AlarmCase{"RightAt50Gives60", 1, 50, VK_RIGHT, 1, 60},
                    AlarmCase{"RightAt110Gives120", 1, 110, VK_RIGHT, 1, 120},
                    AlarmCase{"RightAt120Stays", 1, 120, VK_RIGHT, 1, 120},
                    AlarmCase{"UpDoesNothing", 1, 70, VK_UP, 1, 70}),
    [](const testing::TestParamInfo<AlarmCase> &info) { return std::string(info.param.name); });

TEST_F(KeysTest, AlarmKeysDoNothingOutsideTheSpeedView) {
    int limit = -1;
    RunProgram({
        [&] {
            settings.speedAlarmOn = 1;
            settings.speedAlarmLimit = 70;
            // No number key was pressed, so the program is still in its starting view, GPS Info.
            // One Right and two Lefts do not cancel out: if they worked here, 70 would go to 80,
            // 70 and then 60.
            Key(VK_RIGHT);
            Key(VK_LEFT);
            Key(VK_LEFT);
            limit = settings.speedAlarmLimit;
        },
    });
    EXPECT_EQ(limit, 70);
}

// For each key, the menu command it must send and the state that must follow. Key 4 alone leads to
// a map mode; the others must leave MAP_MODE_OTHER_VIEW.
struct NumberCase {
    UINT key;
    int command;
    int view;
    int mapMode;
};

TEST_F(KeysTest, NumberKeysSendTheirViewCommands) {
    const NumberCase cases[] = {
        {'2', 40013, VIEW_SATELLITE, MAP_MODE_OTHER_VIEW}, {'6', 40016, VIEW_COMPASS, MAP_MODE_OTHER_VIEW},
        {'7', 40015, VIEW_SPEED, MAP_MODE_OTHER_VIEW},     {'4', 40029, VIEW_MAP, MAP_MODE_WORLD},
        {'1', 40059, VIEW_GPS_INFO, MAP_MODE_OTHER_VIEW},
    };
    RunProgram({
        [&] {
            RecordCommands();
            // The rows share one run with no reset between them. Each view differs from the one
            // before, and GPS Info, where the program starts, comes last, so every key has to
            // cause a real change.
            for (const NumberCase &c : cases) {
                recordedCommands.clear();
                Key(c.key);
                // Comparing the whole list also catches a command that is sent twice or comes with
                // another.
                EXPECT_EQ(recordedCommands, std::vector<int>{c.command}) << "key " << static_cast<char>(c.key);
                EXPECT_EQ(ViewId, c.view) << "key " << static_cast<char>(c.key);
                EXPECT_EQ(mapModel.MapMode, c.mapMode) << "key " << static_cast<char>(c.key);
            }
        },
    });
}

TEST_F(KeysTest, KeyFiveDoesNothingBeforeAMapIsLoaded) {
    std::vector<int> commands;
    int view = -2, mode = -2;
    RunProgram({
        [] {
            RecordCommands();
            // Leaves the starting view, so that a switch caused by key 5 would be noticed. The
            // list is then cleared to drop the command of key 7 itself.
            Key('7');
            recordedCommands.clear();
            Key('5');
        },
        [&] {
            // Read one step later, so that a command posted by the key and not sent at once has
            // had time to arrive.
            commands = recordedCommands;
            view = ViewId;
            mode = mapModel.MapMode;
        },
    });
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(view, VIEW_SPEED);
    EXPECT_EQ(mode, MAP_MODE_OTHER_VIEW);
}

TEST_F(KeysTest, F8OpensGpsSetupOnlyWhileStopped) {
    std::vector<int> stopped, running;
    // Each flag starts as the opposite of what is expected below, so a step that did not run fails
    // the test.
    bool grayedWhileRunning = false, grayedWhileStopped = true;
    bool dialogWhileStopped = false, dialogWhileRunning = true;
    RunProgram({
        [&] {
            RecordCommands();
            OpenMenus();
            grayedWhileStopped = ItemGrayed(40043);
            // The dialog runs modally: the next step plays inside it.
            Key(VK_F8);
        },
        [&] {
            stopped = recordedCommands;
            dialogWhileStopped = PlatformUiDialogView().open;
            // Ends the modal dialog. Only then can the F8 press of the first step return and the
            // next step run outside the dialog.
            PressSoftKey(2);
        },
        [&] {
            // Running without a valid fix, since the running state alone must block the setup. The
            // state goes back to stopped at the end of the step.
            SetStandInLink(1, 0);
            recordedCommands.clear();
            Key(VK_F8);
            running = recordedCommands;
            dialogWhileRunning = PlatformUiDialogView().open;
            OpenMenus();
            grayedWhileRunning = ItemGrayed(40043);
            SetStandInLink(0, 0);
        },
    });
    EXPECT_EQ(stopped, std::vector<int>{40043});
    EXPECT_TRUE(dialogWhileStopped);
    EXPECT_TRUE(running.empty());
    EXPECT_FALSE(dialogWhileRunning);
    EXPECT_FALSE(grayedWhileStopped);
    EXPECT_TRUE(grayedWhileRunning);
}

TEST_F(KeysTest, EnterTogglesTheCompassModeAndTheMapArrowMode) {
    std::vector<int> compass, arrows;
    RunProgram({
        [&] {
            compass.push_back(keyState.CompassMode);
            Key(VK_RETURN);  // GPS Info
            compass.push_back(keyState.CompassMode);
            Key('6');
            Key(VK_RETURN);  // Compass
            compass.push_back(keyState.CompassMode);
            Key('2');
            Key(VK_RETURN);  // Satellite graph: nothing
            compass.push_back(keyState.CompassMode);
            Key('4');
            arrows.push_back(keyState.arrowKeyMode);
            Key(VK_RETURN);
            arrows.push_back(keyState.arrowKeyMode);
            Key(VK_RETURN);
            arrows.push_back(keyState.arrowKeyMode);
        },
    });
    // Starts at 1; Enter gives 2 in GPS Info and 1 again in Compass, and the Satellite view leaves
    // it at 1. The number keys in between change nothing.
    EXPECT_EQ(compass, (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(arrows, (std::vector<int>{0, 1, 0}));
}

// The beeps so far: sound calls that play resource 114.
int Beeps() {
    int n = 0;
    // Goes through the whole record on each call, so the result is a running total: tests compare
    // it with an earlier count.
    for (int i = 0; i < PlatformSoundCallCount(); ++i) {
        PlatformSoundCall call = PlatformSoundCallAt(i);
        // Takes the part from the last slash on, so the folder does not matter. The result is null
        // for a path without a slash, which the condition tests before strcmp uses it.
        const char *name = std::strrchr(call.hostPath, '/');
        if (!call.stop && name && std::strcmp(name, "/114.wav") == 0 && (call.flags & SND_ASYNC)) ++n;
    }
    return n;
}

TEST_F(KeysTest, ZoomingTheWorldMapPastItsLimitsBeeps) {
    int beepsAtStart = -1, afterOutAtBase = -1, after254 = -1, after255 = -1;
    int steps254 = 0, steps255 = 0;
    RunProgram({
        [&] {
            Key('4');
            beepsAtStart = Beeps();
            Key(VK_DOWN);  // out from the fitted scale
            afterOutAtBase = Beeps();
            // One step short of the limit, set directly to save 254 key presses. The first Up
            // reaches 255 in silence; the second is refused, beeps and leaves 255.
            mapModel.WorldZoomSteps = 254;
            // Posted, so the key is handled after this step has returned. That is why its effect
            // is read at the start of the next one.
            PostMessageW(mainWindow, WM_KEYDOWN, VK_UP, 0);
        },
        [&] {
            after254 = Beeps();
            steps254 = mapModel.WorldZoomSteps;
            PostMessageW(mainWindow, WM_KEYDOWN, VK_UP, 0);
        },
        [&] {
            after255 = Beeps();
            steps255 = mapModel.WorldZoomSteps;
        },
    });
    EXPECT_EQ(beepsAtStart, 0);
    EXPECT_EQ(afterOutAtBase, 1);
    EXPECT_EQ(after254, 1);
    EXPECT_EQ(steps254, 255);
    EXPECT_EQ(after255, 2);
    EXPECT_EQ(steps255, 255);
}

TEST_F(KeysTest, LeftAndRightBeepOnTheMapWhileTheyZoom) {
    int beeps = -1;
    RunProgram({
        [&] {
            Key('4');
            // Enter has not been pressed, so the arrows zoom. Left and Right have no part in
            // zooming, and each gives one beep.
            Key(VK_LEFT);
            Key(VK_RIGHT);
            beeps = Beeps();
        },
    });
    EXPECT_EQ(beeps, 2);
}

TEST_F(KeysTest, HeldPanKeysAccelerateAndTheReleaseResets) {
    std::vector<int> stepsSeen;
    int countBeforeRelease = -1, stepAfterRelease = -1, requestAfterRelease = -1;
    RunProgram({
        [&] {
            Key('4');
            Key(VK_RETURN);  // the arrows pan
            // A held key: key-downs without ups.
            for (int i = 0; i < 16; ++i) {
                // Sent, so the handler has finished when panStep is read on the next line. A
                // key-up in between would start the count again.
                SendMessageW(mainWindow, WM_KEYDOWN, VK_LEFT, 0);
                stepsSeen.push_back(keyState.panStep);
            }
            // Taken before the key-up, which ends the run of repeats.
            countBeforeRelease = keyState.repeatCount;
            SendMessageW(mainWindow, WM_KEYUP, VK_LEFT, 0);
            stepAfterRelease = keyState.panStep;
            requestAfterRelease = keyState.panRequest;
        },
    });
    // LayoutUnit 15: 1 for three presses, then +3 a press up to ScaleBarLength 45.
    EXPECT_EQ(stepsSeen, (std::vector<int>{1, 1, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40}));
    EXPECT_EQ(countBeforeRelease, 16);
    EXPECT_EQ(stepAfterRelease, 1);
    EXPECT_EQ(requestAfterRelease, PAN_NONE);
}

}  // namespace
