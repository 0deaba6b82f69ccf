/*
 * Encodes the SDP request for the serial port service's protocol list and decodes the replies down
 * to an RFCOMM channel number. A reply is first split into its piece of the lists and its
 * continuation; once the caller has joined the pieces, the search descends from the list of
 * records through a record's attributes and protocol stacks to the channel. The levels share one
 * bounds-checked element reader, and a broken flag carries a malformed element up to the top,
 * where it ends the search with 0.
 */
#include "platform/internal/sdp_query.h"

#include <cstring>

namespace {

// PDU ids.
constexpr uint8_t kErrorResponse = 0x01;
constexpr uint8_t kSearchAttributeRequest = 0x06;
constexpr uint8_t kSearchAttributeResponse = 0x07;

constexpr uint16_t kSerialPortClass = 0x1101;
constexpr uint16_t kProtocolDescriptorList = 0x0004;
constexpr uint32_t kRfcommProtocol = 0x0003;
// Short UUIDs stand for xxxxxxxx-0000-1000-8000-00805F9B34FB.
constexpr uint8_t kBaseUuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
// The server cuts its answer to fit the link's MTU anyway; this only says we take all of it.
constexpr uint16_t kMaxAttributeBytes = 0xFFFF;

uint16_t Big16(const uint8_t *p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Big32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A short UUID's 32-bit value, or false for a 128-bit one outside the base range.
bool UuidValue(const SdpElement &e, uint32_t *value) {
    if (e.type != SDP_UUID) return false;
    if (e.length == 2) {
        *value = Big16(e.data);
    } else if (e.length == 4) {
        *value = Big32(e.data);
    } else if (e.length == 16 && std::memcmp(e.data + 4, kBaseUuidTail, sizeof kBaseUuidTail) == 0) {
        *value = Big32(e.data);
    } else {
        return false;
    }
    return true;
}

// Walks the members of a sequence (or alternative) one element at a time.
struct Members {
    // Both move together past each element read; the elements point into the caller's buffer, so
    // it must outlive them.
    const uint8_t *at;
    size_t left;
    // False at the end; *broken set when the next member does not fit.
    bool Next(SdpElement *e, bool *broken) {
        if (left == 0) return false;
        if (!SdpReadElement(at, left, e)) {
            *broken = true;
            return false;
        }
        at += e->size;
        left -= e->size;
        return true;
    }
};

// One protocol stack: a sequence of descriptors, each a sequence led by the protocol's UUID;
// RFCOMM's second member is its channel.
int StackChannel(const SdpElement &stack, bool *broken) {
    Members descriptors{stack.data, stack.length};
    SdpElement descriptor;
    while (descriptors.Next(&descriptor, broken)) {
        if (descriptor.type != SDP_SEQUENCE) continue;
        Members fields{descriptor.data, descriptor.length};
        SdpElement uuid, channel;
        uint32_t protocol = 0;
        // No first member means either an empty descriptor, which is skipped, or a malformed one,
        // which gives up the whole stack.
        if (!fields.Next(&uuid, broken)) {
            if (*broken) return 0;
            continue;
        }
        if (!UuidValue(uuid, &protocol) || protocol != kRfcommProtocol) continue;
        if (!fields.Next(&channel, broken)) {
            if (*broken) return 0;
            continue;
        }
        if (channel.type != SDP_UINT || (channel.length != 1 && channel.length != 2)) continue;
        const unsigned value = channel.length == 1 ? channel.data[0] : Big16(channel.data);
        // RFCOMM server channels run from 1 to 30; another value leaves the search going, and 0
        // stays free to mean none found.
        if (value >= 1 && value <= 30) return static_cast<int>(value);
    }
    return 0;
}

// The ProtocolDescriptorList's value: one stack, or an alternative of stacks.
int ProtocolListChannel(const SdpElement &list, bool *broken) {
    if (list.type == SDP_SEQUENCE) return StackChannel(list, broken);
    if (list.type != SDP_ALTERNATIVE) return 0;
    Members stacks{list.data, list.length};
    SdpElement stack;
    while (stacks.Next(&stack, broken)) {
        if (stack.type != SDP_SEQUENCE) continue;
        const int channel = StackChannel(stack, broken);
        if (channel != 0 || *broken) return channel;
    }
    return 0;
}

// A record is a flat run of id, value, id, value, so members are taken in pairs. The first
// protocol descriptor list decides the result, even when it yields no channel.
int RecordChannel(const SdpElement &record, bool *broken) {
    Members attributes{record.data, record.length};
    SdpElement id, value;
    while (attributes.Next(&id, broken)) {
        if (!attributes.Next(&value, broken)) {
            *broken = true;  // an id without its value
            return 0;
        }
        if (id.type != SDP_UINT || id.length != 2) {
            *broken = true;
            return 0;
        }
        if (Big16(id.data) == kProtocolDescriptorList) return ProtocolListChannel(value, broken);
    }
    return 0;
}

}  // namespace

size_t SdpEncodeSerialPortRequest(uint16_t transaction, const SdpContinuation &continuation, uint8_t *out,
                                  size_t outSize) {
    if (continuation.length > kSdpMaxContinuation) return 0;
    // Search pattern, byte limit, attribute list and the continuation's length byte. A first
    // request, with no continuation, has 13 bytes of parameters and 18 in total.
    const size_t parameters = 5 + 2 + 5 + 1 + continuation.length;
    const size_t total = 5 + parameters;
    if (outSize < total) return 0;
    uint8_t *p = out;
    *p++ = kSearchAttributeRequest;
    *p++ = static_cast<uint8_t>(transaction >> 8);
    *p++ = static_cast<uint8_t>(transaction);
    *p++ = static_cast<uint8_t>(parameters >> 8);
    *p++ = static_cast<uint8_t>(parameters);
    // ServiceSearchPattern: a sequence of one 16-bit UUID.
    *p++ = 0x35;
    *p++ = 3;
    *p++ = 0x19;
    *p++ = static_cast<uint8_t>(kSerialPortClass >> 8);
    *p++ = static_cast<uint8_t>(kSerialPortClass);
    *p++ = static_cast<uint8_t>(kMaxAttributeBytes >> 8);
    *p++ = static_cast<uint8_t>(kMaxAttributeBytes);
    // AttributeIDList: a sequence of one 16-bit attribute id.
    *p++ = 0x35;
    *p++ = 3;
    *p++ = 0x09;
    *p++ = static_cast<uint8_t>(kProtocolDescriptorList >> 8);
    *p++ = static_cast<uint8_t>(kProtocolDescriptorList);
    *p++ = continuation.length;
    std::memcpy(p, continuation.bytes, continuation.length);
    return total;
}

SdpReplyStatus SdpParseReply(const uint8_t *packet, size_t n, uint16_t transaction, SdpReplyPart *part) {
    *part = SdpReplyPart{};
    // The header holds one byte of PDU id, two of transaction and two of parameter length; that
    // length must match the rest of the packet exactly.
    if (n < 5 || Big16(packet + 1) != transaction) return SDP_REPLY_MALFORMED;
    const size_t parameters = Big16(packet + 3);
    if (parameters != n - 5) return SDP_REPLY_MALFORMED;
    const uint8_t *p = packet + 5;
    if (packet[0] == kErrorResponse) {
        if (parameters < 2) return SDP_REPLY_MALFORMED;
        part->errorCode = Big16(p);
        return SDP_REPLY_ERROR;
    }
    if (packet[0] != kSearchAttributeResponse || parameters < 3) return SDP_REPLY_MALFORMED;
    const size_t count = Big16(p);
    // The byte count, the lists, then the continuation length and its bytes: nothing after.
    if (count > parameters - 3) return SDP_REPLY_MALFORMED;
    // In range because count was checked: with 10 bytes of parameters and a count of 7 this reads
    // p[9], the last one, and only a continuation length of 0 then fits.
    const uint8_t continuation = p[2 + count];
    if (continuation > kSdpMaxContinuation || 2 + count + 1 + continuation != parameters) return SDP_REPLY_MALFORMED;
    // Points into packet, so the caller has to copy the bytes before it reuses the buffer.
    part->lists = p + 2;
    part->listsLength = count;
    part->continuation.length = continuation;
    std::memcpy(part->continuation.bytes, p + 2 + count + 1, continuation);
    return SDP_REPLY_OK;
}

// The first byte holds the type in its high five bits and the size class in its low three. Classes
// 0 to 4 give the data length directly as 1, 2, 4, 8 or 16 bytes (nil has none); 5 to 7 say how
// wide the length field after it is. So the bytes 35 03 19 11 01 in hex are type 6, class 5, with
// a one-byte length of 3: header 2, size 5. The element is written only on success.
bool SdpReadElement(const uint8_t *p, size_t n, SdpElement *element) {
    if (n < 1) return false;
    const int type = p[0] >> 3;
    const int sizeClass = p[0] & 7;
    size_t header = 1, length = 0;
    if (sizeClass <= 4) {
        length = type == SDP_NIL ? 0 : static_cast<size_t>(1) << sizeClass;
    } else {
        const size_t field = static_cast<size_t>(1) << (sizeClass - 5);  // 1, 2 or 4 bytes
        if (n - 1 < field) return false;
        header += field;
        length = field == 1 ? p[1] : field == 2 ? Big16(p + 1) : Big32(p + 1);
    }
    // Which size classes each type may use.
    switch (type) {
    case SDP_NIL:
        if (sizeClass != 0) return false;
        break;
    case SDP_UINT:
    case SDP_INT:
        if (sizeClass > 4) return false;
        break;
    case SDP_UUID:
        if (sizeClass != 1 && sizeClass != 2 && sizeClass != 4) return false;
        break;
    case SDP_BOOL:
        if (sizeClass != 0) return false;
        break;
    case SDP_TEXT:
    case SDP_SEQUENCE:
    case SDP_ALTERNATIVE:
    case SDP_URL:
        if (sizeClass < 5) return false;
        break;
    default:
        return false;  // reserved types
    }
    // Compared by subtraction, since header + length could wrap on a 32-bit size_t when the length
    // field is four bytes wide.
    if (length > n - header) return false;
    element->type = type;
    element->data = p + header;
    element->length = length;
    element->size = header + length;
    return true;
}

// The joined lists must be one sequence filling all n bytes. Records without a usable channel are
// passed over, but malformed data ends the search with 0, whatever the later records hold.
int SdpRfcommChannel(const uint8_t *lists, size_t n) {
    SdpElement all;
    if (!SdpReadElement(lists, n, &all) || all.type != SDP_SEQUENCE || all.size != n) return 0;
    bool broken = false;
    Members records{all.data, all.length};
    SdpElement record;
    while (records.Next(&record, &broken)) {
        if (record.type != SDP_SEQUENCE) return 0;
        const int channel = RecordChannel(record, &broken);
        if (broken) return 0;
        if (channel != 0) return channel;
    }
    return 0;
}
