// Reconnecting ([link] reconnect = 1): a receiver that drops out is opened again every 2 s on the
// program's clock while the GPS stays on; a silent one likewise; Stop GPS ends the attempts at once;
// a tty mapped through a by-id link follows the receiver to its new tty.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "link_fixture.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_script.h"

namespace {

const std::string kTimeoutBox =
    "error|ok|Satrova|Receive GPS Data Timeout!\n\nThe GPS may experience problems and need to restart.\n\n"
    "Note: if the program stops responding, please switch off the GPS, and the program will return to normal.";

class Reconnect : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        PlatformMutableProfile().linkReconnect = 1;
    }
};

TEST_F(Reconnect, ASilentReceiverIsOpenedAgainAndAfterTenMinutesStoppedWithTheTimeoutMessage) {
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    Advance(29000);
    ASSERT_EQ(IdleSeconds(), 29);
    Advance(1000);
    EXPECT_EQ(serialLink.reconnecting, 1);
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_EQ(serialLink.portHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_NONE);
    EXPECT_EQ(BurstSecond(DisplayFix()), 1) << "the last fix stays";
    EXPECT_EQ(MenuItems()[0], L"Stop GPS\t[0]");
    Advance(2000);
    EXPECT_EQ(serialLink.reconnecting, 0);
    EXPECT_NE(serialLink.portHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(serialLink.reconnectAttempts, 1);
    // Bytes again on the reopened port: shown at once, and the next silence starts afresh.
    Push(Burst(2));
    EXPECT_EQ(BurstSecond(DisplayFix()), 2);
    EXPECT_EQ(serialLink.validFix, 1);

    // Silent for good now: reopening brings nothing, so ten minutes after that drop it stops.
    Advance(600000);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(serialLink.running, 1);
    Advance(40000);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kTimeoutBox});
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.reconnecting, 0);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_TIMEOUT);
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
    EXPECT_EQ(DisplayFix().utcTime[0], 0);
    const int attempts = serialLink.reconnectAttempts;
    Advance(10000);
    EXPECT_EQ(serialLink.reconnectAttempts, attempts) << "no attempt after the stop";
}

TEST_F(Reconnect, StopGpsDuringTheAttemptsStopsAtOnceWithoutAMessage) {
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    PlatformScriptPortHangUp(5, 60000);
    Advance(1000);
    ASSERT_EQ(serialLink.reconnecting, 1);
    EXPECT_EQ(serialLink.validFix, 0);
    Advance(4000);
    EXPECT_EQ(serialLink.reconnectAttempts, 2);
    EXPECT_EQ(PlatformScriptPortOpenIndex(), -1) << "the receiver is still away";

    const DWORD before = GetTickCount();
    Stop();
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.reconnecting, 0);
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
    EXPECT_EQ(DisplayFix().utcTime[0], 0);
    Advance(120000);  // the receiver is back meanwhile: nobody opens it
    EXPECT_EQ(PlatformScriptPortOpenIndex(), -1);
    EXPECT_EQ(serialLink.reconnectAttempts, 2);
    EXPECT_TRUE(Boxes().empty());
    // And a new start works as ever.
    Start();
    Push(Burst(2));
    Advance(1000);
    Push(Burst(3));
    EXPECT_EQ(BurstSecond(DisplayFix()), 3);
}

// A USB receiver on a cable: the profile names its /dev/serial/by-id style link, which the test
// points at a pty. Pulled out, the pty goes and the link with it; plugged in again it is a new pty
// under a new name, and the link points there.
class ReconnectPty : public Reconnect {
protected:
    void SetUp() override {
        Reconnect::SetUp();
        std::filesystem::create_directories(Host("by-id"));
        link_ = Host("by-id/usb-Satrova_GPS-if00");
        PlatformMutableProfile().ports[3] = link_;
        settings.comPort = 3;
        settings.logNmea = 1;
        PlugIn();
    }
    void TearDown() override {
        if (master_ >= 0) close(master_);
        if (holder_ >= 0) close(holder_);
        Reconnect::TearDown();
    }
    void PlugIn() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        if (!firstTty_.empty() && firstTty_ == ptsname(master_)) {
            // Something else has taken the freed tty meanwhile, so the receiver comes back under another.
            holder_ = master_;
            master_ = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master_, 0);
        }
        if (firstTty_.empty()) firstTty_ = ptsname(master_);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        std::filesystem::remove(link_);
        std::filesystem::create_symlink(ptsname(master_), link_);
    }
    void Unplug() {
        close(master_);
        master_ = -1;
        std::filesystem::remove(link_);
    }
    // Writes into the master and settles until the shown fix is that burst's (the bytes cross the
    // kernel on their own time).
    void Send(int second, const std::string &bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        sent_ += bytes;
        for (int i = 0; i < 20000 && BurstSecond(DisplayFix()) != second; i++) {
            ASSERT_TRUE(PlatformSettle());
            usleep(100);
        }
        ASSERT_EQ(BurstSecond(DisplayFix()), second);
    }
    std::string link_;
    std::string sent_;
    int master_ = -1;
    int holder_ = -1;
    std::string firstTty_;
};

TEST_F(ReconnectPty, AReceiverRepluggedUnderANewTtyComesBackWithItsFixAndOneLog) {
    Start();
    ASSERT_EQ(serialLink.running, 1);
    for (int second = 0; second < 3; second++) {
        Advance(1000);
        Send(second, Burst(second));
    }
    const std::string firstTty = std::filesystem::read_symlink(link_).string();
    const std::string cut = Burst(3).substr(0, 30);  // half a sentence, then the cable is pulled
    Advance(1000);
    ASSERT_EQ(write(master_, cut.data(), cut.size()), static_cast<ssize_t>(cut.size()));
    sent_ += cut;
    for (int i = 0; i < 20000 && IdleSeconds() != 0; i++) {
        ASSERT_TRUE(PlatformSettle());
        usleep(100);
    }
    Unplug();
    for (int ticks = 0; ticks < 2 && !serialLink.reconnecting; ticks++) Advance(1000);
    ASSERT_EQ(serialLink.reconnecting, 1);
    Advance(6000);  // three attempts find no tty
    EXPECT_EQ(serialLink.reconnecting, 1);
    EXPECT_GE(serialLink.reconnectAttempts, 3);

    PlugIn();
    EXPECT_NE(std::filesystem::read_symlink(link_).string(), firstTty);
    Advance(2000);
    ASSERT_EQ(serialLink.reconnecting, 0);
    EXPECT_STREQ(serialLink.portName, L"COM3:");
    Send(10, Burst(10));
    EXPECT_EQ(serialLink.validFix, 1);
    Advance(1000);
    Send(11, Burst(11));
    EXPECT_TRUE(Boxes().empty());

    Stop();
    const std::vector<std::string> logs = FilesBelow("docs/My GPS/NMEA0183");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/" + logs[0])), sent_);
}

}  // namespace
