// The service discovery bytes the virtual COM port exchanges with a receiver: the request it
// sends, the reply packets it accepts, and the RFCOMM channel it reads out of the record. Replies
// come from outside, so the broken ones matter as much as the good ones.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/internal/sdp_query.h"
#include "tests/platform_devices/sdp_bytes.h"

namespace {

// Checks the discovery code from the outside in: the request it encodes, the reply packet it
// splits into list bytes and continuation state, the element headers it reads, and the channel it
// finds by walking those elements. Most cases are table rows of hex text that Hex turns into
// bytes, and results are compared as text so that a failure prints them. The last two tests sweep
// through damaged copies of a good record instead of listing them. Nothing here uses a socket, and
// the tests share only constants and helpers, so their order does not matter.
std::string Text(const Bytes &b) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t v : b) {
        if (!s.empty()) s += ' ';
        s += kHex[v >> 4];
        s += kHex[v & 15];
    }
    return s;
}

// Builds the state a request sends back. An empty vector may have a null data pointer, which
// memcpy must not be given even for zero bytes, hence the check. The bytes are not measured
// against the array, so callers must keep to 16 at most.
SdpContinuation Continuation(const Bytes &b) {
    SdpContinuation c{};
    c.length = static_cast<uint8_t>(b.size());
    if (!b.empty()) std::memcpy(c.bytes, b.data(), b.size());
    return c;
}

// The parameter length is 13 plus the state's bytes: 5 for the service searched for, 2 for the
// byte limit, 5 for the attribute wanted and 1 for the state's length. States of 0, 2 and 16 bytes
// therefore give 0D, 0F and 1D. Transaction 0102 shows that the high byte goes first.
TEST(SdpRequest, AsksForTheSerialPortProtocolStack) {
    struct Case {
        uint16_t transaction;
        const char *continuation;
        const char *bytes;
    } cases[] = {
        {1, "", "06 00 01 00 0D 35 03 19 11 01 FF FF 35 03 09 00 04 00"},
        {0x0102, "AB CD", "06 01 02 00 0F 35 03 19 11 01 FF FF 35 03 09 00 04 02 AB CD"},
        {7, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F",
         "06 00 07 00 1D 35 03 19 11 01 FF FF 35 03 09 00 04 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
    };
    for (const Case &c : cases) {
        uint8_t out[64];
        // The fill makes a stray write visible in the byte just after the request. The longest
        // request is 34 bytes, so that byte is still inside the buffer.
        std::memset(out, 'X', sizeof out);
        const size_t n = SdpEncodeSerialPortRequest(c.transaction, Continuation(Hex(c.continuation)), out, sizeof out);
        EXPECT_EQ(Text(Bytes(out, out + n)), c.bytes) << c.continuation;
        EXPECT_EQ(out[n], 'X') << "wrote past its length";
    }
}

TEST(SdpRequest, ABufferTooSmallGetsNothing) {
    // One byte short of the smallest request, which is a 5-byte header and 13 bytes of parameters.
    uint8_t out[17];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(SdpEncodeSerialPortRequest(1, SdpContinuation{}, out, sizeof out), 0u);
    // The untouched first byte shows that the size is settled before anything is written.
    EXPECT_EQ(out[0], 'X');
    SdpContinuation tooLong{};
    // One more than the longest state allowed. The buffer below has ample room, so the refusal can
    // come only from this length.
    tooLong.length = 17;
    uint8_t big[64];
    EXPECT_EQ(SdpEncodeSerialPortRequest(1, tooLong, big, sizeof big), 0u);
}

// A good packet adds up exactly: the parameter length equals what follows the 5-byte header, which
// is 2 bytes of count, the lists, 1 byte of state length and the state. The first case has 0x18 =
// 24 = 2 + 21 + 1 + 0, the second 0x0E = 14 = 2 + 9 + 1 + 2. One byte too many or too few is
// malformed.
TEST(SdpReply, PacketsAndTheirLengths) {
    struct Case {
        const char *name;
        const char *packet;
        // The transaction the caller is waiting for, which the packet's second and third bytes
        // must match.
        uint16_t transaction;
        SdpReplyStatus status;
        const char *lists;
        const char *continuation;
        // Compared only where the status is SDP_REPLY_ERROR; the other rows leave it 0.
        uint16_t errorCode;
    } cases[] = {
        {"complete", "07 00 01 00 18 00 15 35 13 35 11 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03 00", 1,
         SDP_REPLY_OK, "35 13 35 11 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03", "", 0},
        {"first of two", "07 00 01 00 0E 00 09 35 13 35 11 09 00 04 35 0C 02 AB CD", 1, SDP_REPLY_OK,
         "35 13 35 11 09 00 04 35 0C", "AB CD", 0},
        {"no bytes, more to come", "07 00 05 00 04 00 00 01 77", 5, SDP_REPLY_OK, "", "77", 0},
        {"the server's error", "01 00 01 00 02 00 03", 1, SDP_REPLY_ERROR, "", "", 3},
        {"another transaction's", "07 00 02 00 04 00 01 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"parameters longer than the packet", "07 00 01 00 09 00 01 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"parameters shorter than the packet", "07 00 01 00 03 00 01 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"byte count past the end", "07 00 01 00 04 00 09 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"byte count leaves no continuation", "07 00 01 00 04 00 02 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"continuation past the end", "07 00 01 00 05 00 01 35 05 AA", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"continuation too long",
         "07 00 01 00 14 00 00 11 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", 1, SDP_REPLY_MALFORMED, "",
         "", 0},
        {"bytes after the continuation", "07 00 01 00 05 00 01 35 00 EE", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"another kind of answer", "05 00 01 00 04 00 01 35 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"error without its code", "01 00 01 00 01 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"header cut short", "07 00 01 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"no parameters", "07 00 01 00 00", 1, SDP_REPLY_MALFORMED, "", "", 0},
        {"empty", "", 1, SDP_REPLY_MALFORMED, "", "", 0},
    };
    for (const Case &c : cases) {
        // Held in a local that outlives the checks, because part.lists is a bare pointer with a
        // separate length.
        const Bytes packet = Hex(c.packet);
        SdpReplyPart part;
        EXPECT_EQ(SdpParseReply(packet.data(), packet.size(), c.transaction, &part), c.status) << c.name;
        // The lists and the state are looked at only for accepted packets; for a rejected one the
        // status is all that is tested.
        if (c.status == SDP_REPLY_OK) {
            EXPECT_EQ(Text(Bytes(part.lists, part.lists + part.listsLength)), Text(Hex(c.lists))) << c.name;
            EXPECT_EQ(Text(Bytes(part.continuation.bytes, part.continuation.bytes + part.continuation.length)),
                      Text(Hex(c.continuation)))
                << c.name;
        }
        if (c.status == SDP_REPLY_ERROR) {
            EXPECT_EQ(part.errorCode, c.errorCode) << c.name;
        }
    }
}

// The top five bits of the first byte are the type and the low three the size class. Classes 0 to
// 4 fix the value at 1, 2, 4, 8 or 16 bytes (nil has none), while 5, 6 and 7 announce a length
// field of 1, 2 or 4 bytes. So 0x19 is type 3 with 2 bytes, and 0x35 is type 6 with a one-byte
// length.
TEST(SdpElement, HeadersOfEverySizeClass) {
    struct Case {
        const char *bytes;
        bool ok;
        int type;
        // The value alone, without the header.
        size_t length;
        // Header and value together, which is how far a reader steps to the next element: "36 00
        // 02 08 01" has length 2 and size 5.
        size_t size;
    } cases[] = {
        {"00", true, SDP_NIL, 0, 1},
        {"08 03", true, SDP_UINT, 1, 2},
        {"09 00 04", true, SDP_UINT, 2, 3},
        {"0A 00 00 00 04", true, SDP_UINT, 4, 5},
        {"0B 00 00 00 00 00 00 00 04", true, SDP_UINT, 8, 9},
        {"0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04", true, SDP_UINT, 16, 17},
        {"10 FF", true, SDP_INT, 1, 2},
        {"19 11 01", true, SDP_UUID, 2, 3},
        {"1A 00 00 11 01", true, SDP_UUID, 4, 5},
        {"1C 00 00 11 01 00 00 10 00 80 00 00 80 5F 9B 34 FB", true, SDP_UUID, 16, 17},
        {"25 02 41 42", true, SDP_TEXT, 2, 4},
        {"28 01", true, SDP_BOOL, 1, 2},
        {"35 00", true, SDP_SEQUENCE, 0, 2},
        {"35 02 08 01", true, SDP_SEQUENCE, 2, 4},
        {"36 00 02 08 01", true, SDP_SEQUENCE, 2, 5},
        {"37 00 00 00 02 08 01", true, SDP_SEQUENCE, 2, 7},
        {"3D 02 08 01", true, SDP_ALTERNATIVE, 2, 4},
        {"45 01 61", true, SDP_URL, 1, 3},
        {"35 02 08 01 FF", true, SDP_SEQUENCE, 2, 4},  // what follows is the next element's
        {"", false, 0, 0, 0},
        {"08", false, 0, 0, 0},                       // value missing
        {"0A 00 00 00", false, 0, 0, 0},
        {"19 11", false, 0, 0, 0},
        {"1C 00 00 11 01", false, 0, 0, 0},
        {"35 03 08 01", false, 0, 0, 0},              // longer than the bytes there
        {"35", false, 0, 0, 0},                       // length field missing
        {"36 00", false, 0, 0, 0},
        {"37 00 00 00", false, 0, 0, 0},
        {"37 FF FF FF FF 00", false, 0, 0, 0},
        {"36 FF FF 00", false, 0, 0, 0},
        {"01 00", false, 0, 0, 0},                    // sizes a type cannot have
        {"0D 01 00", false, 0, 0, 0},
        {"18 11", false, 0, 0, 0},
        {"1B 00 00 00 00 00 00 00 00", false, 0, 0, 0},
        {"29 00 01", false, 0, 0, 0},
        {"30 00", false, 0, 0, 0},
        {"34 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", false, 0, 0, 0},
        {"21 41 42", false, 0, 0, 0},
        {"48 00", false, 0, 0, 0},                    // reserved types
        {"FD 00", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const Bytes b = Hex(c.bytes);
        SdpElement e{};
        // A length such as FF FF FF FF has to be compared with the bytes left in a way that cannot
        // wrap around, or it would pass as a short one.
        EXPECT_EQ(SdpReadElement(b.data(), b.size(), &e), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(e.type, c.type) << c.bytes;
            EXPECT_EQ(e.length, c.length) << c.bytes;
            EXPECT_EQ(e.size, c.size) << c.bytes;
            // The value must lie in the caller's own buffer, right behind the header. For "37 00
            // 00 00 02 08 01" that is 7 - 2 = 5 bytes in.
            EXPECT_EQ(e.data, b.data() + (c.size - c.length)) << c.bytes;
        }
    }
}

// The protocol stack of a Serial Port record: L2CAP, then RFCOMM and its channel.
const Bytes kL2cap = Hex("19 01 00");
// Only the descriptor's members, the RFCOMM UUID and a one-byte unsigned channel. The caller puts
// the sequence around them, and so chooses the width of its length field.
Bytes Rfcomm(uint8_t channel) { return Hex("19 00 03 08") + Bytes{channel}; }
// Attribute id 0004, the protocol stack, followed by its value. Ids and values simply alternate
// inside a record.
Bytes StackAttribute(const Bytes &stack) { return Hex("09 00 04") + stack; }

// The walk goes from the lists to a record, its attribute 0004, the stack and then a descriptor.
// In ChannelThreeLists, 35 13 opens the lists with 19 bytes, 35 11 the record with 17, and 35 0C
// the stack with 12, which are the 5 bytes for L2CAP and the 7 for RFCOMM.
TEST(SdpChannel, FromTheRecord) {
    struct Case {
        const char *name;
        Bytes lists;
        // 1 to 30 is a channel and 0 means none was found, so a record that names channel 0 or 31
        // counts as having none.
        int channel;
    } cases[] = {
        {"channel 3", ChannelThreeLists(), 3},
        {"built the same way", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(3)))))), 3},
        {"every sequence with a 16-bit length",
         Seq16(Seq16(StackAttribute(Seq16(Seq16(kL2cap) + Seq16(Rfcomm(12)))))), 12},
        {"every sequence with a 32-bit length",
         Seq32(Seq32(StackAttribute(Seq32(Seq32(kL2cap) + Seq32(Rfcomm(30)))))), 30},
        {"lengths of every size mixed", Seq32(Seq8(StackAttribute(Seq16(Seq8(kL2cap) + Seq32(Rfcomm(4)))))), 4},
        {"RFCOMM as a 32-bit UUID",
         Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Hex("1A 00 00 00 03 08 05")))))), 5},
        {"RFCOMM as a 128-bit UUID",
         Seq8(Seq8(StackAttribute(Seq8(
             Seq8(kL2cap) + Seq8(Hex("1C 00 00 00 03 00 00 10 00 80 00 00 80 5F 9B 34 FB 08 06")))))),
         6},
        {"a 128-bit UUID outside the base is not RFCOMM",
         Seq8(Seq8(StackAttribute(Seq8(
             Seq8(kL2cap) + Seq8(Hex("1C 00 00 00 03 00 00 10 00 80 00 00 80 5F 9B 34 FC 08 06")))))),
         0},
        {"the channel as a 16-bit number", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Hex("19 00 03 09 00 09")))))),
         9},
        {"other attributes around it",
         Seq8(Seq8(Hex("09 00 00 0A 00 01 00 00") + Hex("09 00 01 35 03 19 11 01") +
                   StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(2)))) + Hex("09 01 00 25 03 47 50 53"))),
         2},
        {"RFCOMM's descriptor with more after the channel",
         Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(8) + Hex("08 01")))))), 8},
        {"the first record with RFCOMM",
         Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap)))) + Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(7))))) +
              Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(9)))))),
         7},
        {"stacks as alternatives",
         Seq8(Seq8(StackAttribute(Alt8(Seq8(Seq8(kL2cap) + Seq8(Hex("19 00 08"))) +
                                       Seq8(Seq8(kL2cap) + Seq8(Rfcomm(11))))))),
         11},
        {"a record without RFCOMM", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Hex("19 00 08")))))), 0},
        {"a record without a protocol stack", Seq8(Seq8(Hex("09 00 01 35 03 19 11 01"))), 0},
        {"no records", Hex("35 00"), 0},
        {"RFCOMM without its channel", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Hex("19 00 03")))))), 0},
        {"channel 0", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(0)))))), 0},
        {"channel 31", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Rfcomm(31)))))), 0},
        {"the channel as a signed number", Seq8(Seq8(StackAttribute(Seq8(Seq8(kL2cap) + Seq8(Hex("19 00 03 10 03")))))),
         0},
        {"the stack as text", Seq8(Seq8(Hex("09 00 04 25 03 41 42 43"))), 0},
        {"an attribute id of one byte", Seq8(Seq8(Hex("08 04") + Seq8(Seq8(kL2cap) + Seq8(Rfcomm(3))))), 0},
        {"an id without its value", Seq8(Seq8(Hex("09 00 01"))), 0},
        {"bytes after the lists", ChannelThreeLists() + Hex("00"), 0},
        {"lists not a sequence", Hex("3D 13 35 11 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03"), 0},
        {"a record not a sequence", Seq8(Hex("09 00 04") + Seq8(Seq8(kL2cap) + Seq8(Rfcomm(3)))), 0},
        {"a record longer than the lists", Hex("35 13 35 20 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03"), 0},
        {"a stack longer than its record", Hex("35 13 35 11 09 00 04 35 0E 35 03 19 01 00 35 05 19 00 03 08 03"), 0},
        {"a descriptor longer than its stack", Hex("35 13 35 11 09 00 04 35 0C 35 03 19 01 00 35 07 19 00 03 08 03"),
         0},
        {"a 32-bit length near 4 GiB", Hex("37 FF FF FF F0 35 00"), 0},
        {"garbage", Hex("FF FF FF FF"), 0},
        {"nothing", Bytes{}, 0},
    };
    for (const Case &c : cases) {
        // The "nothing" row may pass a null pointer with size 0, so the size has to be looked at
        // before the first byte.
        EXPECT_EQ(SdpRfcommChannel(c.lists.data(), c.lists.size()), c.channel) << c.name << ": " << Text(c.lists);
    }
}

// Every cut of a good record is a broken one: none reads past its end (the sanitizers watch) and
// none yields a channel.
TEST(SdpChannel, EveryTruncationGivesNone) {
    // Mixes length fields of 1, 2 and 4 bytes, so the cuts of these 26 bytes also fall inside each
    // kind of field.
    const Bytes whole = Seq16(Seq8(StackAttribute(Seq32(Seq8(kL2cap) + Seq16(Rfcomm(3))))));
    // Without this the zeros below would prove nothing, since a record that is bad to begin with
    // gives 0 at any length.
    ASSERT_EQ(SdpRfcommChannel(whole.data(), whole.size()), 3);
    for (size_t n = 0; n < whole.size(); ++n) {
        // A copy of its own for each cut, so that a read past its end leaves the allocation and
        // the sanitizer sees it. A shorter size over the whole record would hide such a read.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_EQ(SdpRfcommChannel(cut.data(), cut.size()), 0) << n;
    }
}

// Any one byte of the record changed to any value: the result is none or a real channel, never a
// read past the bytes given.
TEST(SdpChannel, EveryByteCorruptedStaysInBounds) {
    const Bytes whole = ChannelThreeLists();
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int v = 0; v < 256; ++v) {
            // Starts from the good record each time, so exactly one byte is replaced. For one of
            // the 256 values this is the good record itself.
            Bytes bad = whole;
            bad[at] = static_cast<uint8_t>(v);
            const int channel = SdpRfcommChannel(bad.data(), bad.size());
            // Zero cannot be demanded here, because some changes leave a valid record: with the
            // last byte set to 07 it simply names channel 7.
            EXPECT_TRUE(channel >= 0 && channel <= 30) << at << " " << v;
        }
    }
}

}  // namespace
