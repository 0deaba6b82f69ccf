// GPS Setup's Search on BlueZ: the program through the script runner, its [bluetooth] backend
// BlueZ on a private bus where python3-dbusmock plays bluetoothd.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/gps/mock_bluez.h"
#include "tests/support/runner_sandbox.h"

namespace {

// Plays the program's Search against a mock bluetoothd on a private bus and checks the message
// boxes and the device list that result. A case first shapes the mock (devices, power, a bus that
// dies), then plays a script; the runner's output lines are sorted into boxes and a dialog dump.
// The expected boxes are whole output lines, in which a line break stays escaped as a backslash
// and an n. The fixture gives its mock an adapter, so the causes test at the end builds mocks of
// its own.
const char kTurnOn[] = "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Please turn on Bluetooth first!\"";
const char kNoneFound[] =
    "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"No Bluetooth GPS found!\\n\\nPlease make sure GPS "
    "is turned on and try again!\"";
const char kSearchFailed[] =
    "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Search Bluetooth GPS failed: 0x08200a01\\n\\nPlease try "
    "again!\"";
// Search, the inquiry's whole time on the virtual clock, then the dialog.
const char kSearch[] = "menu Menu>GPS Setup\nsoftkey 1\nwait 15000\ndump\n";

// The exit code starts at -1, so a result that was not filled in cannot pass for a normal exit.
struct Played {
    int exitCode = -1;
    std::vector<std::string> boxes;
    std::string dump;
};

// The device list control's items in the dump: ["A","B"].
std::string DeviceItems(const std::string &dump) {
    // The markers returned for a missing control or item list differ from "[]", so a dump without
    // the list cannot pass for an empty one.
    const size_t at = dump.find("{\"id\":1001,");
    if (at == std::string::npos) return "(no list)";
    const size_t items = dump.find("\"items\":[", at);
    if (items == std::string::npos) return "(no items)";
    const size_t end = dump.find(']', items);
    // The opening bracket sits 8 characters into the match and the length takes in the closing
    // one: with items at 0 and an empty list, end is 9 and substr(8, 2) gives "[]". A device name
    // containing ']' would cut the list short.
    return dump.substr(items + 8, end - items - 7);
}

class BluezSearch : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(mock_.Ready(&why)) << why;
        ASSERT_TRUE(mock_.AddAdapter("hci0"));
        // The bus address is read only after Ready has succeeded; a failed ASSERT in SetUp keeps
        // the test body from running.
        device_.bluetooth = "backend = bluez\nbus = " + mock_.Address() + "\n";
    }
    // Returns a value, so it cannot use the ASSERT macros, which need a void function; callers
    // assert the exit code themselves. Boxes keep their output order, and of several dumps the
    // last one stays.
    Played Play(const std::string &script) {
        ProcessResult r = device_.Play(script);
        Played p;
        p.exitCode = r.exitCode;
        err_ = r.err;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind("msgbox ", 0) == 0) p.boxes.push_back(line);
            else if (!line.empty() && line[0] == '{') p.dump = line;
        }
        return p;
    }
    MockBluez mock_;
    RunnerDevice device_;
    std::string err_;  // the runner's stderr, shown when a case fails
    void TearDown() override {
        // The stderr is that of the last Play, as every call overwrites it.
        if (HasFailure()) std::fprintf(stderr, "%s", err_.c_str());
    }
};

TEST_F(BluezSearch, TwoReceiversAreListedByNameInTheOrderFound) {
    ASSERT_TRUE(mock_.AddDevice("hci0", "00:11:22:33:44:55", "Garmin GLO"));
    ASSERT_TRUE(mock_.AddDevice("hci0", "AA:BB:CC:DD:EE:0F", "Holux M-1000"));
    Played run = Play(kSearch);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(DeviceItems(run.dump), "[\"Garmin GLO\",\"Holux M-1000\"]");
}

TEST_F(BluezSearch, NoReceiverInRange) {
    Played run = Play(kSearch);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.boxes, std::vector<std::string>{kNoneFound});
    EXPECT_EQ(DeviceItems(run.dump), "[]");
}

TEST_F(BluezSearch, RadioOffAsksToTurnItOn) {
    ASSERT_TRUE(mock_.AddDevice("hci0", "00:11:22:33:44:55", "Garmin GLO"));
    ASSERT_TRUE(mock_.SetPowered("hci0", false));
    Played run = Play(kSearch);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.boxes, std::vector<std::string>{kTurnOn});
    // The radio must still be off after the run: without the option the program asks and leaves
    // the power alone.
    EXPECT_EQ(mock_.Powered("hci0"), "false");
}

TEST_F(BluezSearch, RadioOffIsSwitchedOnWhenTheProgramMay) {
    ASSERT_TRUE(mock_.AddDevice("hci0", "00:11:22:33:44:55", "Garmin GLO"));
    ASSERT_TRUE(mock_.SetPowered("hci0", false));
    device_.WriteOptions({{584, 1}});  // autoBluetoothPower
    Played run = Play(kSearch);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(mock_.Powered("hci0"), "true");
    EXPECT_EQ(DeviceItems(run.dump), "[\"Garmin GLO\"]");
}

// The bus dies while the adapter starts discovering: the search ends with the program's failure
// message, the dialog works on, and the program exits normally.
TEST_F(BluezSearch, TheBusGoingAwayEndsTheSearch) {
    ASSERT_TRUE(mock_.AddDevice("hci0", "00:11:22:33:44:55", "Garmin GLO"));
    ASSERT_TRUE(mock_.KillBusOnDiscovery("hci0"));
    // The dump is taken at the end of kSearch, before the dialog is left, so it shows the state
    // right after the failure. The IDYES answer is given ahead of the Exit command whose question
    // it is for.
    Played run = Play(std::string(kSearch) + "softkey 2\nanswer IDYES\nmenu Menu>Exit\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(mock_.BusGone());
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0], kSearchFailed);
    // The second box is the exit question, which shows that the program still took commands after
    // the bus was gone.
    EXPECT_NE(run.boxes[1].find("Do you really want to exit the program?"), std::string::npos);
    EXPECT_EQ(DeviceItems(run.dump), "[]");
    EXPECT_NE(run.dump.find("{\"text\":\"Retry\",\"command\":40062,\"enabled\":true}"), std::string::npos);
}

// With [messages] causes on, a search that cannot begin says why under the program's message,
// and the same line goes to stderr.
TEST(BluezSearchCause, TheFailureBoxEndsWithWhyTheSearchCouldNotBegin) {
    const struct {
        const char *name;
        bool bluetoothd;
        const char *cause;
    } cases[] = {
        {"NoAdapterOnTheBus", true, "no Bluetooth adapter"},
        {"NoBluetoothdOnTheBus", false, "bluetoothd is not running"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a fresh mock and adds no adapter; the flag decides whether bluetoothd is
        // there at all, which separates the two causes.
        MockBluez mock(c.bluetoothd);
        std::string why;
        ASSERT_TRUE(mock.Ready(&why)) << why;
        RunnerDevice device;
        device.bluetooth = "backend = bluez\nbus = " + mock.Address() + "\n";
        device.extra = "[messages]\ncauses = on\n";
        const ProcessResult run = device.Play(std::string(kSearch) + "softkey 2\nanswer IDYES\nmenu Menu>Exit\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> boxes;
        for (const std::string &line : OutputLines(run.out)) {
            if (line.rfind("msgbox ", 0) == 0) boxes.push_back(line);
        }
        ASSERT_EQ(boxes.size(), 2u) << run.out;
        const std::string failed = kSearchFailed;
        // Drops the closing quote, adds the escaped line break and the cause, and closes the quote
        // again, so the box ends in: try again!\nno Bluetooth adapter"
        EXPECT_EQ(boxes[0], failed.substr(0, failed.size() - 1) + "\\n" + c.cause + "\"");
        EXPECT_NE(run.err.find(std::string("satrova: ") + c.cause + "\n"), std::string::npos) << run.err;
    }
}

}  // namespace
