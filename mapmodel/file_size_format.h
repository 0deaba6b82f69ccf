// The size column of the file browser: a byte count as "1024B", "1.00K", "10.0K", "100K", and
// the same in M and G.
#pragma once
#include <cstdint>

enum : int { FILE_SIZE_TEXT_CHARS = 32 };

// Up to 1024 bytes in bytes; then K up to 1048576, M up to 1073741824, G beyond, with two
// decimals below 10, one below 100 and none from 100 on (truncated).
void FormatFileSize(uint64_t bytes, wchar_t out[FILE_SIZE_TEXT_CHARS]);
