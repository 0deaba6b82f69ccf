// Platform-internal: the little of the Bluetooth service discovery protocol the virtual COM port
// needs, as pure functions over bytes: the request asking a device for its Serial Port service's
// protocol stack, the reply packets, and the RFCOMM channel in the gathered attribute lists.
// Replies are outside input: every length is checked against the bytes actually there.
#pragma once
#include <cstddef>
#include <cstdint>

// The continuation state a server hands back when its answer goes on in another packet.
constexpr size_t kSdpMaxContinuation = 16;
struct SdpContinuation {
    uint8_t length;  // 0: the answer is complete
    uint8_t bytes[kSdpMaxContinuation];
};

// A ServiceSearchAttributeRequest for the Serial Port class (UUID 0x1101) asking only for its
// ProtocolDescriptorList (attribute 0x0004), carrying the continuation state (length 0 for the
// first packet). Returns the bytes written, 0 when out is too small.
size_t SdpEncodeSerialPortRequest(uint16_t transaction, const SdpContinuation &continuation, uint8_t *out,
                                  size_t outSize);

enum SdpReplyStatus {
    SDP_REPLY_OK,         // *part holds this packet's bytes of the attribute lists
    SDP_REPLY_ERROR,      // the server's ErrorResponse; *part's errorCode says why
    SDP_REPLY_MALFORMED,  // not an answer to this transaction, or its lengths do not add up
};
struct SdpReplyPart {
    const uint8_t *lists;  // inside the packet passed in
    size_t listsLength;
    SdpContinuation continuation;
    uint16_t errorCode;
};
// One ServiceSearchAttributeResponse packet of n bytes answering `transaction`.
SdpReplyStatus SdpParseReply(const uint8_t *packet, size_t n, uint16_t transaction, SdpReplyPart *part);

// Data element types (the header byte's upper five bits).
enum SdpElementType {
    SDP_NIL = 0,
    SDP_UINT = 1,
    SDP_INT = 2,
    SDP_UUID = 3,
    SDP_TEXT = 4,
    SDP_BOOL = 5,
    SDP_SEQUENCE = 6,
    SDP_ALTERNATIVE = 7,
    SDP_URL = 8,
};
struct SdpElement {
    int type;
    const uint8_t *data;  // the element's value (a sequence's members)
    size_t length;        // bytes of value
    size_t size;          // header, length field and value together
};
// The data element at the start of the n bytes at p. False when its header is not a valid one
// (a size class its type cannot have) or its value runs past the n bytes.
bool SdpReadElement(const uint8_t *p, size_t n, SdpElement *element);

// The complete attribute lists of a search (a sequence of records, each a sequence of attribute
// id, value pairs): the RFCOMM channel (1..30) of the first record whose protocol stack has one,
// 0 when none has or the bytes are not well formed.
int SdpRfcommChannel(const uint8_t *lists, size_t n);
