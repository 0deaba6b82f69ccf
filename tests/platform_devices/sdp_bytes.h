// Byte strings for the service discovery tests, written as hex ("35 03 19 11 01"), and the
// data elements a record is built from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Pairs of hex digits; spaces between them are ignored.
inline Bytes Hex(const std::string &text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline Bytes operator+(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A sequence (type 6) around its members with a 1, 2 or 4 byte length.
inline Bytes Seq8(const Bytes &m) { return Bytes{0x35, static_cast<uint8_t>(m.size())} + m; }
inline Bytes Seq16(const Bytes &m) {
    return Bytes{0x36, static_cast<uint8_t>(m.size() >> 8), static_cast<uint8_t>(m.size())} + m;
}
inline Bytes Seq32(const Bytes &m) {
    return Bytes{0x37, 0, 0, static_cast<uint8_t>(m.size() >> 8), static_cast<uint8_t>(m.size())} + m;
}
// An alternative (type 7) with a 1-byte length.
inline Bytes Alt8(const Bytes &m) { return Bytes{0x3D, static_cast<uint8_t>(m.size())} + m; }

// One packet of a ServiceSearchAttributeResponse: transaction, the lists' bytes, continuation.
inline Bytes Response(uint16_t transaction, const Bytes &lists, const Bytes &continuation) {
    const size_t parameters = 2 + lists.size() + 1 + continuation.size();
    Bytes out{0x07, static_cast<uint8_t>(transaction >> 8), static_cast<uint8_t>(transaction),
              static_cast<uint8_t>(parameters >> 8), static_cast<uint8_t>(parameters),
              static_cast<uint8_t>(lists.size() >> 8), static_cast<uint8_t>(lists.size())};
    return out + lists + Bytes{static_cast<uint8_t>(continuation.size())} + continuation;
}

// The Serial Port record of a receiver listening on RFCOMM channel 3: L2CAP, then RFCOMM 3.
inline Bytes ChannelThreeLists() { return Hex("35 13 35 11 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 03"); }
