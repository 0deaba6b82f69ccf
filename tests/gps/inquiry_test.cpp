// The device inquiry: what it finds, how it ends, and every failure code.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "shell/bluetooth_table.h"
#include "bluetooth_fixture.h"
#include "gps/bluetooth_search.h"
#include "platform/bluetooth.h"

namespace {

// Runs BluetoothInquiry against the simulated adapter. Winsock is started after the base fixture
// is set up and ended before that is torn down.
class Inquiry : public BluetoothTest {
protected:
    void SetUp() override {
        BluetoothTest::SetUp();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        // These functions are global and BufferFailures replaces them, so they are set afresh
        // before a test. A release that returns 0 has succeeded.
        inquiryBuffer = {[](size_t n) { return std::calloc(1, n); }, [](void *p) { std::free(p); return 0; }};
    }
    void TearDown() override {
        WSACleanup();
        BluetoothTest::TearDown();
    }
    // count_ goes in as the room in the table and comes back as the number found. The entries are
    // cleared first, so one that is filled afterwards was filled by this run.
    int Run(int maxCount = BT_SEARCH_MAX_DEVICES) {
        for (BluetoothDeviceEntry &e : table_) e = BluetoothDeviceEntry{};
        count_ = maxCount;
        // A marker that tells an untouched code from one the inquiry emptied or set.
        std::wcscpy(code_, L"stale");
        return BluetoothInquiry(code_, table_, &count_);
    }
    // Makes n devices whose addresses count up from 1 in the last byte, written in hex: the tenth
    // ends in 0A. A test can thus expect address i + 1 in entry i.
    static std::vector<ProfileBluetoothDevice> Receivers(int n) {
        std::vector<ProfileBluetoothDevice> out;
        for (int i = 0; i < n; ++i) {
            char address[32];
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
    // The first pair of the written address is the highest byte of the number.
    EXPECT_EQ(table_[0].address, 0x001122334455ull);
    EXPECT_STREQ(table_[1].name, L"Garmin Mobile 10");
    EXPECT_EQ(table_[1].address, 0xAABBCCDDEE0Full);
    EXPECT_STREQ(code_, L"stale");  // success leaves the error code alone
}

// How many answer, against how many there is room for.
TEST_F(Inquiry, CountTable) {
    // With more receivers than room the inquiry still succeeds and stops at the room given: three
    // in range with room for two gives two.
    struct Case {
        int inRange, room, found;
    } cases[] = {{0, 16, 0}, {1, 16, 1}, {3, 2, 2}, {16, 16, 16}, {17, 16, 16}};
    for (const Case &c : cases) {
        SetDevices(Receivers(c.inRange));
        EXPECT_EQ(Run(c.room), INQUIRY_OK) << c.inRange << " in range, room " << c.room;
        EXPECT_EQ(count_, c.found) << c.inRange << " in range, room " << c.room;
        for (int i = 0; i < c.found; ++i)
            EXPECT_EQ(table_[i].address, static_cast<uint64_t>(i + 1)) << "entry " << i;
        // The entry after the last one found must still be empty, which shows that nothing was
        // written past the room. The guard keeps the index inside the table when it is full.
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
    SetDevices(Receivers(2));
    ASSERT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    EXPECT_EQ(Run(), INQUIRY_BLUETOOTH_OFF);
    EXPECT_EQ(count_, 0);
    // Radio off has a result of its own and no failure code: the stale text is emptied, not
    // replaced.
    EXPECT_STREQ(code_, L"");
}

TEST_F(Inquiry, LookupThatCannotBeginFails) {
    WSACleanup();  // Winsock not started: the lookup is refused
    EXPECT_EQ(Run(), INQUIRY_FAILED);
    EXPECT_STREQ(code_, L"0x08200a01");
    EXPECT_EQ(count_, 0);
    WSADATA data;
    // Starts Winsock again so that the WSACleanup in TearDown has a start to match.
    WSAStartup(MAKEWORD(2, 2), &data);
}

// The result buffer cannot be had or given back.
TEST_F(Inquiry, BufferFailures) {
    SetDevices(Receivers(3));
    inquiryBuffer.allocate = [](size_t) -> void * { return nullptr; };
    EXPECT_EQ(Run(), INQUIRY_FAILED);
    EXPECT_STREQ(code_, L"0x08200a02");
    EXPECT_EQ(count_, 0);

    // Allocation works again, so the next failure can come from the release alone.
    inquiryBuffer.allocate = [](size_t n) { return std::calloc(1, n); };
    inquiryBuffer.release = [](void *p) {
        // The memory is really freed although the function reports failure, so the test leaks
        // nothing.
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

// Answers the simulated adapter never gives, played through the lookup calls.
struct Answer {
    const wchar_t *name;  // null: no name
    // Whether the answer carries a Bluetooth address; without one the record's address pointer
    // stays null.
    bool address;
    int error;            // nonzero: the call fails with this error
};
// The script FakeNext plays in order, with gNextAnswer as the position. Both counters show whether
// a begun lookup was also ended.
std::vector<Answer> gAnswers;
size_t gNextAnswer = 0;
int gBegun = 0, gEnded = 0;
// Never dereferenced, only compared, to show that the handle from the begin reaches the later
// calls.
HANDLE const kFakeLookup = reinterpret_cast<HANDLE>(0x5a5a0);

int FakeBegin(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup) {
    EXPECT_EQ(query->dwNameSpace, static_cast<DWORD>(NS_BTH));
    EXPECT_EQ(flags, static_cast<DWORD>(LUP_CONTAINERS));
    ++gBegun;
    *lookup = kFakeLookup;
    return 0;
}
int FakeNext(HANDLE lookup, DWORD flags, DWORD *length, WSAQUERYSETW *results) {
    EXPECT_EQ(lookup, kFakeLookup);
    EXPECT_EQ(flags, 0x110u);
    // Checked on all calls, so the caller has to pass the full buffer size again for the next
    // answer.
    EXPECT_EQ(*length, static_cast<DWORD>(BT_INQUIRY_BUFFER_BYTES));
    if (gNextAnswer >= gAnswers.size()) {
        // Running out of answers is the ordinary end of a lookup, reported as an error with this
        // code.
        WSASetLastError(WSA_E_NO_MORE);
        return SOCKET_ERROR;
    }
    const Answer &a = gAnswers[gNextAnswer++];
    if (a.error != 0) {
        WSASetLastError(a.error);
        return SOCKET_ERROR;
    }
    // The record, its address and its name, in the caller's buffer as the platform lays them out.
    auto *base = reinterpret_cast<unsigned char *>(results);
    // Clears what an earlier answer left, so a missing name or address reads as null and not as
    // the previous one.
    std::memset(base, 0, 1024);
    auto *csaddr = reinterpret_cast<CSADDR_INFO *>(base + sizeof(WSAQUERYSETW));
    auto *remote = reinterpret_cast<SOCKADDR_BTH *>(base + sizeof(WSAQUERYSETW) + sizeof(CSADDR_INFO));
    // Rounds the offset up to a multiple of 8 to keep the name aligned: 101 would become 104.
    const size_t nameAt = (sizeof(WSAQUERYSETW) + sizeof(CSADDR_INFO) + sizeof(SOCKADDR_BTH) + 7) / 8 * 8;
    auto *name = reinterpret_cast<wchar_t *>(base + nameAt);
    results->dwSize = sizeof(WSAQUERYSETW);
    if (a.name) {
        std::wcscpy(name, a.name);
        results->lpszServiceInstanceName = name;
    }
    if (a.address) {
        remote->addressFamily = AF_BTH;
        // The index has already moved on, so the first answer gets 0x101 and the second 0x102.
        remote->btAddr = 0x100 + gNextAnswer;
        csaddr->RemoteAddr.lpSockaddr = reinterpret_cast<SOCKADDR *>(remote);
        csaddr->RemoteAddr.iSockaddrLength = sizeof(SOCKADDR_BTH);
        results->lpcsaBuffer = csaddr;
        results->dwNumberOfCsAddrs = 1;
    }
    WSASetLastError(0);
    return 0;
}
int FakeEnd(HANDLE lookup) {
    EXPECT_EQ(lookup, kFakeLookup);
    ++gEnded;
    return 0;
}

// Plays scripted answers in place of the adapter by swapping the global lookup functions. TearDown
// must put the saved ones back, or later tests would run against the fakes.
class InquiryAnswers : public Inquiry {
protected:
    void SetUp() override {
        Inquiry::SetUp();
        saved_ = inquiryLookup;
        inquiryLookup = {FakeBegin, FakeNext, FakeEnd};
        gNextAnswer = 0;
        gBegun = gEnded = 0;
    }
    void TearDown() override {
        inquiryLookup = saved_;
        Inquiry::TearDown();
    }
    InquiryLookupFunctions saved_;
};

// How each run of answers ends: the result, the count, the error code; the lookup is ended once
// whichever way the loop is left.
TEST_F(InquiryAnswers, EndingTable) {
    // What was found before the end does not always count: a missing name, a missing address or
    // the radio going off sets the count to 0, while another error keeps the one device already
    // stored.
    struct Case {
        const char *what;
        std::vector<Answer> answers;
        int result, count;
        const wchar_t *code;
    } cases[] = {
        {"two, then no more", {{L"A", true, 0}, {L"B", true, 0}}, INQUIRY_OK, 2, L"stale"},
        {"a nameless answer first", {{nullptr, true, 0}}, INQUIRY_OK, 0, L""},
        {"an empty name after one", {{L"A", true, 0}, {L"", true, 0}}, INQUIRY_OK, 0, L""},
        {"no address", {{L"A", true, 0}, {L"B", false, 0}}, INQUIRY_FAILED, 0, L"0x08200a04"},
        {"the radio goes off", {{L"A", true, 0}, {nullptr, false, WSAENETDOWN}}, INQUIRY_BLUETOOTH_OFF, 0, L""},
        {"another error", {{L"A", true, 0}, {nullptr, false, WSAEFAULT}}, INQUIRY_FAILED, 1, L"0x08200a03"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Script, position and counters are shared globals, so they are reset before a run.
        gAnswers = c.answers;
        gNextAnswer = 0;
        gBegun = gEnded = 0;
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(count_, c.count);
        EXPECT_STREQ(code_, c.code);
        EXPECT_EQ(gBegun, 1);
        EXPECT_EQ(gEnded, 1);
    }
    // Plays two good answers once more to check the entries themselves, which the table above
    // leaves out: names and addresses are stored in the order they came.
    gAnswers = {{L"A", true, 0}, {L"B", true, 0}};
    gNextAnswer = 0;
    Run();
    EXPECT_STREQ(table_[0].name, L"A");
    EXPECT_EQ(table_[0].address, 0x101u);
    EXPECT_STREQ(table_[1].name, L"B");
    EXPECT_EQ(table_[1].address, 0x102u);
}

}  // namespace
