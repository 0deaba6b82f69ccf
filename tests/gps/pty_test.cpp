// A real tty: a pty pair stands in for a receiver on a cable (the test writes into the master),
// COM3 is the slave. Pulling the receiver out mid-stream stops the GPS within two ticks and the
// program stays responsive.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "link_fixture.h"
#include "platform/internal/profile.h"

namespace {

class PtyLink : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        PlatformMutableProfile().ports[3] = ptsname(master_);
        settings.comPort = 3;
    }
    void TearDown() override {
        if (master_ >= 0) close(master_);
        LinkTest::TearDown();
    }
    // Writes into the master and lets the reader take it. The bytes cross the kernel on their own
    // time, so this settles until the reader has seen them (idle seconds back to 0).
    void Send(const std::string &bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int i = 0; i < 20000 && IdleSeconds() != 0; i++) {
            ASSERT_TRUE(PlatformSettle());
            usleep(100);
        }
        ASSERT_EQ(IdleSeconds(), 0);
        ASSERT_TRUE(PlatformSettle());
    }
    int master_ = -1;
};

TEST_F(PtyLink, AReceiverUnpluggedMidStreamStopsTheGpsWithinTwoTicks) {
    Start();
    ASSERT_EQ(serialLink.running, 1);
    for (int second = 0; second < 3; second++) {
        Advance(1000);
        Send(Burst(second));
    }
    EXPECT_EQ(gWindowLog.fixUpdates, 3);
    EXPECT_EQ(BurstSecond(DisplayFix()), 2);

    Advance(1000);
    Send(Burst(3).substr(0, 30));  // half a sentence, then the cable is pulled
    close(master_);
    master_ = -1;
    int ticks = 0;
    while (serialLink.running && ticks < 2) {
        Advance(1000);
        ticks++;
    }
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_DISCONNECTED);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "error|ok|Satrova|GPS Disconnected!\n\nPlease check the GPS state and make sure "
                           "it is within range."});
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");

    // Still responsive: messages are handled and the GPS can be asked to start again.
    const int rmcTimes = gWindowLog.rmcTimes;
    ASSERT_TRUE(PostMessageW(window_, WM_APP_RMC_TIME, 0, 0));
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gWindowLog.rmcTimes, rmcTimes + 1);
    Start();
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(serialLink.running, 0);
}

}  // namespace
