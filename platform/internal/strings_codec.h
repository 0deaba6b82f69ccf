// Platform-internal: the UTF-8 and UTF-16 codecs behind strings.h, one code point at a time.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point from `src` (n > 0 bytes available). Sets *used to the bytes taken (at
// least 1) and returns the code point, or kReplacementChar with *invalid = true for a maximal
// invalid sequence (an ill-formed start byte, a sequence cut short, an overlong form, a surrogate
// or a value beyond U+10FFFF).
char32_t DecodeUtf8(const unsigned char *src, size_t n, size_t *used, bool *invalid);
// Encodes a code point (anything that is no code point as U+FFFD) into out[4]; returns the bytes.
int EncodeUtf8(char32_t cp, char *out);
// The code point of wide text at src[0] (n > 0 characters available), joining a UTF-16 surrogate
// pair held in two wide characters; anything that is no code point gives U+FFFD.
char32_t DecodeWide(const wchar_t *src, size_t n, size_t *used);
