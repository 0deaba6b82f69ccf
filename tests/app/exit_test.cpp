// Exit: the question, and with Yes the options file, the backlight and the exit code.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "platform/internal/module.h"
#include "platform/internal/power.h"
#include "platform/files.h"
#include "platform/power.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"
#include "shell/view_state.h"

namespace {

// Runs the whole program through scripted steps that choose Exit from the menu, with the answer to
// its question queued beforehand, and then checks what the run leaves behind: exit code, options
// file, backlight calls and link state. The answer has to be queued before the menu choice,
// because the question is asked while that choice is handled. Expected options files are built as
// 600-byte images and compared whole, so one wrong byte anywhere fails. Two tests start with
// another handle holding the file, so that the load fails but the save at Exit can succeed.
class ExitTest : public ProgramTest {};

// A file that cannot be opened gives an empty vector, so a missing options file shows up as a
// mismatch with the 600 expected bytes.
std::vector<unsigned char> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stores the value low byte first whatever the host's byte order: 10000 is 0x2710, so offset 32
// gets 0x10, offset 33 gets 0x27 and the next two get 0. The vector must already reach offset + 4,
// because nothing is resized here.
void PutWord(std::vector<unsigned char> &bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<unsigned char>(value >> (8 * i));
}

const wchar_t kQuestion[] = L"Do you really want to exit the program?";

TEST_F(ExitTest, YesWritesTheOptionsReleasesTheBacklightAndEndsWithZero) {
    bool heldWhileRunning = false;
    int setCallsWhileRunning = 0;
    int code = RunProgram({
        [] { ChooseMenu(L"Menu>Unit>Nautical"); },
        [] { ChooseMenu(L"Menu>Speed Alarm>120"); },
        [&] {
            // Sampled inside the step, because after Yes the backlight is expected to be released
            // and the running state can no longer be seen.
            heldWhileRunning = PlatformBacklightHeld();
            setCallsWhileRunning = PlatformPowerSetCalls();
            PlatformQueueMessageBoxAnswer(IDYES);
            ChooseMenu(L"Menu>Exit");
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(ViewId, -1);

    // An assertion that ends the test, since the next line takes element 0 and must not do so on
    // an empty list.
    ASSERT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
    const PlatformMessageBoxRecord &box = PlatformRecordedMessageBoxes()[0];
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_EQ(box.caption, L"Satrova");
    // Buttons and icon sit in separate bit fields of the type word. Each mask picks out one, so
    // other flags in the word do not matter.
    EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));

    // The first start has no options file: the settings' initial values, with the two changes.
    std::vector<unsigned char> expected(600, 0);
    // Five words at four-byte steps. Words not set here stay zero and are compared as zero, so a
    // changed initial value fails as well.
    for (int offset : {0, 4, 8, 12, 16}) PutWord(expected, offset, 1);  // show*, useBluetooth
    PutWord(expected, 32, 10000);  // trackIntervalMs
    PutWord(expected, 36, 120);    // speedAlarmLimit
    PutWord(expected, 40, 1);      // speedAlarmOn
    PutWord(expected, 44, 2);      // unitSystem: Nautical
    PutWord(expected, 588, 1);     // keepBacklightOn
    EXPECT_EQ(ReadBytes(OptionsFile()), expected);

    EXPECT_TRUE(heldWhileRunning);
    EXPECT_EQ(setCallsWhileRunning, 1);
    EXPECT_EQ(PlatformPowerReleaseCalls(), 1);
    EXPECT_FALSE(PlatformBacklightHeld());
    // Counts what is still held, which catches a requirement left behind even when the number of
    // release calls looks right.
    EXPECT_EQ(PlatformPowerRequirementsHeld(), 0);
    EXPECT_EQ(PlatformModuleLoadsOutstanding(), 0);
}

TEST_F(ExitTest, NoKeepsTheProgramRunningAndWritesNothing) {
    bool aliveAfterNo = false;
    // Differs from the -1 that ViewId holds after an exit, so a step that never ran cannot pass
    // for a closed program.
    int viewAfterNo = -2;
    int code = RunProgram({
        [] {
            PlatformQueueMessageBoxAnswer(IDNO);
            ChooseMenu(L"Menu>Exit");
        },
        [&] {
            aliveAfterNo = IsWindow(mainWindow);
            viewAfterNo = ViewId;
        },
    });
    // The steps ran out without the program ending, which RunProgram reports with this value in
    // place of an exit code.
    EXPECT_EQ(code, kStillRunning);
    EXPECT_TRUE(aliveAfterNo);
    EXPECT_EQ(viewAfterNo, VIEW_GPS_INFO);
    ASSERT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(PlatformRecordedMessageBoxes()[0].text, kQuestion);
    // There was no options file at the start either, so its absence shows that No skips the save.
    EXPECT_FALSE(std::filesystem::exists(OptionsFile()));
    EXPECT_EQ(PlatformPowerReleaseCalls(), 0);
    EXPECT_TRUE(PlatformBacklightHeld());
}

TEST_F(ExitTest, WithoutKeepBacklightNothingIsHeldOrReleased) {
    // An options file that clears keepBacklightOn.
    std::vector<unsigned char> file(600, 0);
    PutWord(file, 32, 10000);
    PutWord(file, 36, 50);
    std::filesystem::create_directories(Sandbox() + "/appdata/Satrova");
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the program starts.
    std::ofstream(OptionsFile(), std::ios::binary).write(reinterpret_cast<const char *>(file.data()), 600);

    int code = RunProgram({
        [] {
            PlatformQueueMessageBoxAnswer(IDYES);
            ChooseMenu(L"Menu>Exit");
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(PlatformPowerSetCalls(), 0);
    EXPECT_EQ(PlatformPowerReleaseCalls(), 0);
    // Saved as loaded.
    EXPECT_EQ(ReadBytes(OptionsFile()), file);
}

TEST_F(ExitTest, StopsARunningLinkOnTheWay) {
    int runningBefore = -1;
    int code = RunProgram({
        [] {
            // With Bluetooth off and comPort 0, key 0 starts the link. The next step confirms that
            // it runs; otherwise the 0 read after Exit would prove nothing.
            settings.useBluetooth = 0;
            settings.comPort = 0;
            Key('0');
        },
        [&] {
            runningBefore = LinkRunning();
            PlatformQueueMessageBoxAnswer(IDYES);
            ChooseMenu(L"Menu>Exit");
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(runningBefore, 1);
    EXPECT_EQ(LinkRunning(), 0);
    // Only the question: a user's stop reports nothing.
    EXPECT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
}

// A user's options file another program holds while the program starts: all five reads fail
// and the program runs on its initial values.
class HeldOptionsTest : public ExitTest {
protected:
    // Writes an image whose values act as markers and returns the same bytes for a later
    // comparison. If comPort turns up as 7, the file was read after all.
    std::vector<unsigned char> WriteUserFile() {
        std::vector<unsigned char> file(600, 0);
        PutWord(file, 20, 3);       // baudIndex
        PutWord(file, 24, 7);       // comPort
        PutWord(file, 32, 60000);   // trackIntervalMs
        PutWord(file, 36, 90);      // speedAlarmLimit
        PutWord(file, 44, 1);       // unitSystem: Imperial
        // The name takes two bytes a character: G goes to 60, P to 62 and S to 64, and the high
        // bytes stay zero from the fill.
        for (int i = 0; i < 3; ++i) file[static_cast<size_t>(60 + 2 * i)] = static_cast<unsigned char>("GPS"[i]);  // the name
        // The cast keeps the low byte: 576 is 0x240, so the six bytes run from 0x40 to 0x45,
        // nonzero and all different.
        for (int i = 576; i < 582; ++i) file[static_cast<size_t>(i)] = static_cast<unsigned char>(i);  // its address
        std::filesystem::create_directories(Sandbox() + "/appdata/Satrova");
        std::ofstream(OptionsFile(), std::ios::binary).write(reinterpret_cast<const char *>(file.data()), 600);
        return file;
    }
    // Holds the file without sharing until the program has started.
    Step HoldDuringStart() {
        return [this] {
            // Share mode 0 makes other opens of the file fail until this handle is closed. It is
            // kept in the fixture because a different step closes it.
            held_ = CreateFileW(L"\\Application Data\\Satrova\\options", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        };
    }
    // Goes first in the scripted steps. It notes the port the program came up with and then lets
    // go of the file; with the handle still open, the save at Exit would fail and an unchanged
    // file would prove nothing.
    Step Release() {
        return [this] {
            loadedComPort_ = settings.comPort;
            CloseHandle(held_);
            held_ = INVALID_HANDLE_VALUE;
        };
    }
    HANDLE held_ = INVALID_HANDLE_VALUE;
    int loadedComPort_ = -1;
};

TEST_F(HeldOptionsTest, ExitLeavesTheUsersFileAsItWas) {
    const std::vector<unsigned char> file = WriteUserFile();
    int code = RunProgram({Release(),
                           [] {
                               PlatformQueueMessageBoxAnswer(IDYES);
                               ChooseMenu(L"Menu>Exit");
                           }},
                          HoldDuringStart());
    ASSERT_NE(held_, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_NE(loadedComPort_, 7);  // the load did give up
    // The file can be written again by now, so equal bytes mean the program held the save back:
    // with no setting changed, initial values must not replace settings it could not read.
    EXPECT_EQ(ReadBytes(OptionsFile()), file);
}

TEST_F(HeldOptionsTest, ASettingChangedInThisRunIsSavedAsUsual) {
    WriteUserFile();
    // The change made after the release is what sets this run apart from the one above and makes
    // Exit write the file.
    int code = RunProgram({Release(), [] { ChooseMenu(L"Menu>Unit>Nautical"); },
                           [] {
                               PlatformQueueMessageBoxAnswer(IDYES);
                               ChooseMenu(L"Menu>Exit");
                           }},
                          HoldDuringStart());
    EXPECT_EQ(code, 0);
    const std::vector<unsigned char> saved = ReadBytes(OptionsFile());
    ASSERT_EQ(saved.size(), 600u);
    // Low byte of the unitSystem word, which was 1 in the held file.
    EXPECT_EQ(saved[44], 2);    // Nautical
    EXPECT_EQ(saved[24], 0);    // the initial COM port the run had, not the held file's 7
}

}  // namespace
