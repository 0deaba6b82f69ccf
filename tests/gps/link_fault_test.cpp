// Faults while the GPS runs: the receiver vanishing after any byte of a batch, and the raw NMEA
// log's storage filling up or turning read-only. The link stops (or goes on) as it should, the
// log keeps every byte it already holds, and the window's thread is never held.
#include <string>
#include <vector>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "link_fixture.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/serial_script.h"

namespace {

const std::string kDisconnectBox =
    "error|ok|Satrova|GPS Disconnected!\n\nPlease check the GPS state and make sure it is within range.";

class LinkFault : public LinkTest {
protected:
    void TearDown() override {
        PlatformClearStorageFaults();
        LinkTest::TearDown();
    }
    // The newest NMEA log of device memory, "<missing>" when there is none.
    std::string NewestLog() const {
        const std::vector<std::string> logs = FilesBelow("docs/My GPS/NMEA0183");
        return logs.empty() ? "<missing>" : ReadHostFile(Host("docs/My GPS/NMEA0183/" + logs.back()));
    }
};

// A batch with every kind of sentence the parser keeps, so the cut lands inside each of them.
std::string Batch() {
    return Burst(1) + Sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1") +
           Sentence("GPGSV,1,1,04,04,38,065,41,05,07,210,30,09,25,320,44,12,45,175,38");
}

TEST_F(LinkFault, ReceiverVanishingAfterAnyByteOfABatchStopsWithTheDisconnectMessage) {
    settings.logNmea = 1;
    const std::string batch = Batch();
    for (size_t cut = 0; cut <= batch.size(); ++cut) {
        SCOPED_TRACE("vanished after byte " + std::to_string(cut));
        const size_t boxesBefore = Boxes().size();
        Start();
        ASSERT_EQ(serialLink.running, 1);
        Push(Burst(0));
        Advance(1000);
        if (cut > 0) Push(batch.substr(0, cut));
        PlatformScriptPortHangUp(5);
        const DWORD before = GetTickCount();
        Advance(1000);
        ASSERT_TRUE(PlatformSettle());
        // The second, the stop's own two 100 ms pauses and at most the join's one-second bound:
        // the window's thread is never held longer, whenever the reader notices.
        EXPECT_GE(GetTickCount() - before, 1200u);
        EXPECT_LE(GetTickCount() - before, 2200u);
        ASSERT_EQ(serialLink.running, 0);
        EXPECT_EQ(serialLink.stopReason, STOP_REASON_DISCONNECTED);
        ASSERT_EQ(Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(Boxes().back(), kDisconnectBox);
        EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
        EXPECT_EQ(serialLink.readerThread, nullptr);
        // Every byte that arrived is in this start's log.
        EXPECT_EQ(NewestLog(), Burst(0) + batch.substr(0, cut));
        Advance(1000);  // the next start's log gets a name of its own
    }
}

// A batch is logged when it is flushed: at the first read after the second's tick.
TEST_F(LinkFault, FullStorageKeepsTheLogAsFarAsItGotAndTheFixesComing) {
    settings.logNmea = 1;
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    Advance(1000);
    PlatformSetDiskSpace(10);
    Push(Burst(2));
    Advance(1000);
    Push(Burst(3));
    Advance(1000);
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_EQ(BurstSecond(DisplayFix()), 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(NewestLog(), Burst(0) + Burst(1) + Burst(2).substr(0, 10));

    PlatformSetDiskSpace(-1);  // room again: the log goes on at its end
    Push(Burst(4));
    EXPECT_EQ(BurstSecond(DisplayFix()), 4);
    Stop();
    EXPECT_EQ(NewestLog(), Burst(0) + Burst(1) + Burst(2).substr(0, 10) + Burst(4));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinkFault, ReadOnlyStorageKeepsTheLogAsItWasAndTheFixesComing) {
    settings.logNmea = 1;
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    Advance(1000);
    PlatformSetReadOnlyFolder(Host("docs"));
    Push(Burst(2));
    Advance(1000);
    Push(Burst(3));
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_EQ(BurstSecond(DisplayFix()), 3);
    Stop();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(NewestLog(), Burst(0) + Burst(1));
    EXPECT_EQ(FilesBelow("docs").size(), 1u);
}

TEST_F(LinkFault, ReadOnlyStorageFromTheStartLogsNothingAndShowsTheFixes) {
    settings.logNmea = 1;
    PlatformSetReadOnlyFolder(Host("docs"));
    Start();
    ASSERT_EQ(serialLink.running, 1);
    for (int second = 0; second <= 2; ++second) {
        Push(Burst(second));
        Advance(1000);
    }
    EXPECT_EQ(BurstSecond(DisplayFix()), 2);
    EXPECT_EQ(serialLink.running, 1);
    Stop();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FilesBelow("docs").empty());
}

}  // namespace
