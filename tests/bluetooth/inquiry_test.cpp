// The device inquiry: what it finds, how it ends, and every failure code.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bluetooth_table.h"
#include "bluetooth_fixture.h"
#include "gps/bluetooth_search.h"
#include "platform/bluetooth.h"

namespace {

// Runs the inquiry against scripted receivers and checks the table, count and error code it
// leaves. SetUp starts Winsock and installs a working result buffer, a test places receivers with
// SetDevices, and Run calls BluetoothInquiry on the fixture's own table. inquiryBuffer outlives
// the fixture, so SetUp installs it afresh and a test that swaps in a failing buffer cannot
// disturb the next.
class Inquiry : public BluetoothTest {
protected:
    void SetUp() override {
        BluetoothTest::SetUp();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        inquiryBuffer = {[](size_t n) { return std::calloc(1, n); }, [](void *p) { std::free(p); return 0; }};
    }
    void TearDown() override {
        WSACleanup();
        BluetoothTest::TearDown();
    }
    // maxCount goes in through count_ as the room in the table, and the number found comes back in
    // the same variable; it must not exceed BT_TABLE_ENTRIES. Blanking the table and presetting
    // "stale" lets a test tell what the inquiry wrote from what it left alone.
    int Run(int maxCount = BT_SEARCH_MAX_DEVICES) {
        for (BluetoothDeviceEntry &e : table_) e = BluetoothDeviceEntry{};
        count_ = maxCount;
        std::wcscpy(code_, L"stale");
        return BluetoothInquiry(code_, table_, &count_);
    }
    static std::vector<ProfileBluetoothDevice> Receivers(int n) {
        std::vector<ProfileBluetoothDevice> out;
        for (int i = 0; i < n; ++i) {
            char address[32];
            // Receiver i has the address i + 1 in hex, so the 17th is 00:00:00:00:00:11; two
            // digits are enough for 255 receivers.
            std::snprintf(address, sizeof address, "00:00:00:00:00:%02X", i + 1);
            out.push_back({"GPS " + std::to_string(i + 1), address, "script"});
        }
        return out;
    }

    BluetoothDeviceEntry table_[BT_TABLE_ENTRIES];
    int count_ = 0;
    wchar_t code_[LINK_ERROR_CODE_CHARS];
};

TEST_F(Inquiry, FindsEveryReceiverInRange) {
    SetDevices({{"Demo GPS", "00:11:22:33:44:55", "script"}, {"Garmin Mobile 10", "AA:BB:CC:DD:EE:0F", "script"}});
    EXPECT_EQ(Run(), INQUIRY_OK);
    ASSERT_EQ(count_, 2);
    EXPECT_STREQ(table_[0].name, L"Demo GPS");
    EXPECT_EQ(table_[0].address, 0x001122334455ull);
    EXPECT_STREQ(table_[1].name, L"Garmin Mobile 10");
    EXPECT_EQ(table_[1].address, 0xAABBCCDDEE0Full);
    EXPECT_STREQ(code_, L"stale");  // success leaves the error code alone
}

// How many answer, against how many there is room for.
TEST_F(Inquiry, CountTable) {
    // With 3 in range and room for 2, entries 0 and 1 are filled and entry 2 must still be blank.
    struct Case {
        int inRange, room, found;
    } cases[] = {{0, 16, 0}, {1, 16, 1}, {3, 2, 2}, {16, 16, 16}, {17, 16, 16}};
    for (const Case &c : cases) {
        SetDevices(Receivers(c.inRange));
        EXPECT_EQ(Run(c.room), INQUIRY_OK) << c.inRange << " in range, room " << c.room;
        EXPECT_EQ(count_, c.found) << c.inRange << " in range, room " << c.room;
        for (int i = 0; i < c.found; ++i)
            EXPECT_EQ(table_[i].address, static_cast<uint64_t>(i + 1)) << "entry " << i;
        // A full table has no entry after the last one to look at.
        if (c.found < BT_TABLE_ENTRIES) {
            EXPECT_EQ(table_[c.found].name[0], L'\0');
        }
    }
}

// Names longer than an entry are cut to 255 characters and terminated.
TEST_F(Inquiry, LongNameIsCut) {
    SetDevices({{std::string(400, 'N'), "00:11:22:33:44:55", "script"}});
    EXPECT_EQ(Run(), INQUIRY_OK);
    ASSERT_EQ(count_, 1);
    EXPECT_EQ(std::wcslen(table_[0].name), static_cast<size_t>(BT_TABLE_NAME_LENGTH - 1));
}

TEST_F(Inquiry, RadioOffIsBluetoothOff) {
    // Two receivers are in range, so the count of 0 below comes from the radio and not from an
    // empty scan.
    SetDevices(Receivers(2));
    ASSERT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    EXPECT_EQ(Run(), INQUIRY_BLUETOOTH_OFF);
    EXPECT_EQ(count_, 0);
    EXPECT_STREQ(code_, L"");
}

TEST_F(Inquiry, LookupThatCannotBeginFails) {
    WSACleanup();  // Winsock not started: the lookup is refused
    EXPECT_EQ(Run(), INQUIRY_FAILED);
    EXPECT_STREQ(code_, L"0x08200a01");
    EXPECT_EQ(count_, 0);
    WSADATA data;
    // TearDown calls WSACleanup again, so Winsock has to be started once more here.
    WSAStartup(MAKEWORD(2, 2), &data);
}

// The result buffer cannot be had or given back.
TEST_F(Inquiry, BufferFailures) {
    SetDevices(Receivers(3));
    inquiryBuffer.allocate = [](size_t) -> void * { return nullptr; };
    EXPECT_EQ(Run(), INQUIRY_FAILED);
    EXPECT_STREQ(code_, L"0x08200a02");
    EXPECT_EQ(count_, 0);

    inquiryBuffer.allocate = [](size_t n) { return std::calloc(1, n); };
    // The memory really is freed and only the result reports failure, so the test leaks nothing.
    inquiryBuffer.release = [](void *p) {
        std::free(p);
        return 1;
    };
    EXPECT_EQ(Run(), INQUIRY_FAILED);
    EXPECT_STREQ(code_, L"0x08200a05");
    EXPECT_EQ(count_, 3);  // the count is stored before the release

    // Both left the adapter ready for the next inquiry.
    inquiryBuffer.release = [](void *p) {
        std::free(p);
        return 0;
    };
    EXPECT_EQ(Run(), INQUIRY_OK);
    EXPECT_EQ(count_, 3);
}

}  // namespace
