// The service discovery reply parser on any packets from a receiver, gathered as the virtual COM
// port gathers them: each packet is two length bytes (high first) and that many bytes; the parts
// of the accepted packets are joined until one ends the answer, and the RFCOMM channel is read
// from them. Every part must lie inside its packet and the channel be 0 or 1..30.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/internal/sdp_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<uint8_t> lists;
    uint16_t transaction = 0;
    size_t at = 0;
    while (at + 2 <= size) {
        size_t n = static_cast<size_t>(data[at]) << 8 | data[at + 1];
        at += 2;
        if (n > size - at) n = size - at;
        // A packet of its own on the heap, so a read past its end is seen.
        std::vector<uint8_t> packet(data + at, data + at + n);
        at += n;
        SdpReplyPart part;
        const SdpReplyStatus status = SdpParseReply(packet.data(), packet.size(), ++transaction, &part);
        if (status != SDP_REPLY_OK) break;
        if (part.listsLength > packet.size() || part.lists < packet.data() ||
            part.lists + part.listsLength > packet.data() + packet.size() ||
            part.continuation.length > kSdpMaxContinuation)
            __builtin_trap();
        lists.insert(lists.end(), part.lists, part.lists + part.listsLength);
        if (part.continuation.length == 0) break;
    }
    // The joined lists, and the raw input as lists too: the element reader sees both.
    std::vector<uint8_t> raw(data, data + size);
    for (const std::vector<uint8_t> *bytes : {&lists, &raw}) {
        const int channel = SdpRfcommChannel(bytes->data(), bytes->size());
        if (channel < 0 || channel > 30) __builtin_trap();
    }
    return 0;
}
