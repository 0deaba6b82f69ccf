// Eight bytes of text at a time: the parser's scans look at a whole word per step instead of a
// byte, and find the first byte of interest in it without a branch per byte.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

constexpr uint64_t kByteOnes = 0x0101010101010101u;

// The eight bytes at p, in memory order (p may be unaligned).
inline uint64_t LoadWord(const char *p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of each byte of `word` that equals c, and no other bit.
inline uint64_t BytesEqual(uint64_t word, char c) {
    constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
    const uint64_t x = word ^ (kByteOnes * static_cast<unsigned char>(c));  // 0 where equal
    return ~(((x & kLows) + kLows) | x | kLows);
}

// The index in memory order of the first byte marked in a non-zero mask from BytesEqual.
inline int FirstMarked(uint64_t mask) {
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
                  "a word's bytes are in one order");
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(mask) / 8;
    else
        return std::countl_zero(mask) / 8;
}

// The mask without its first marked byte.
inline uint64_t WithoutFirstMarked(uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return mask & (mask - 1);
    else
        return mask & ~(uint64_t{1} << (63 - std::countl_zero(mask)));
}

// The word at p, or when fewer than eight bytes are left before `limit`, those bytes followed by
// zeros.
inline uint64_t LoadWordBefore(const char *p, const char *limit) {
    if (limit - p >= 8) return LoadWord(p);
    char bytes[8] = {};
    for (int i = 0; p + i < limit; ++i) bytes[i] = p[i];
    return LoadWord(bytes);
}

// Copies n bytes, n at most 16, without a call: two overlapping moves of the largest size that fits.
inline void CopyShort(char *dest, const char *src, size_t n) {
    if (n >= 8) {
        const uint64_t head = LoadWord(src), tail = LoadWord(src + n - 8);
        std::memcpy(dest, &head, 8);
        std::memcpy(dest + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, src, 4);
        std::memcpy(&tail, src + n - 4, 4);
        std::memcpy(dest, &head, 4);
        std::memcpy(dest + n - 4, &tail, 4);
    } else if (n > 0) {
        const char first = src[0], middle = src[n / 2], last = src[n - 1];
        dest[0] = first;
        dest[n / 2] = middle;
        dest[n - 1] = last;
    }
}
