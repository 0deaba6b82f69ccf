/*
 * Converts a Bluetooth address between text such as 00:11:22:AA:BB:CC and a number that holds the
 * first pair in its highest of six bytes.
 */
#include "platform/internal/bluetooth_address.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool BluetoothParseAddress(const std::string &text, BT_ADDR *address) {
    // Six digit pairs and five colons make 17, so the indexing below stays in range.
    if (text.size() != 17) return false;
    BT_ADDR value = 0;
    for (size_t group = 0; group < 6; ++group) {
        const size_t at = group * 3;
        const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
        if (hi < 0 || lo < 0 || (group < 5 && text[at + 2] != ':')) return false;
        // Earlier pairs move up one byte: 01 followed by 02 gives 0x0102.
        value = (value << 8) | static_cast<BT_ADDR>(hi * 16 + lo);
    }
    *address = value;
    return true;
}

std::string BluetoothAddressText(BT_ADDR address) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Shift 40 picks the first pair, matching the order the parser reads.
    for (int shift = 40; shift >= 0; shift -= 8) {
        const unsigned byte = static_cast<unsigned>((address >> shift) & 0xFF);
        if (!text.empty()) text += ':';
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}
