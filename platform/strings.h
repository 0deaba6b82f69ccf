// Text: the program's string table and conversions between wide text, 8-bit text and UTF-16.
// Wide text is wchar_t (32-bit code points); 8-bit text is UTF-8, the "ANSI code page".
#pragma once
#include "platform/kernel.h"
#include "platform/types.h"

// The string table. The program registers its texts once at start; later registrations add to
// the table and replace texts of the same number. Texts are copied.
struct PlatformStringEntry {
    UINT id;
    const wchar_t *text;
};
void PlatformRegisterStringTable(const PlatformStringEntry *entries, int count);

// Copies string `id` into `buffer` (at most size - 1 characters, always terminated) and returns
// the number of characters copied. A missing string gives 0 and an empty buffer (last error
// ERROR_RESOURCE_NAME_NOT_FOUND). With size 0, `buffer` is taken as a `const wchar_t **` that
// receives a pointer to the read-only text (not terminated by contract; ours is), and the result is
// its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

enum : UINT { CP_ACP = 0, CP_OEMCP = 1, CP_UTF8 = 65001 };
enum : DWORD { MB_PRECOMPOSED = 0x1, MB_ERR_INVALID_CHARS = 0x8 };
enum : DWORD { ERROR_NO_UNICODE_TRANSLATION = 1113, ERROR_RESOURCE_NAME_NOT_FOUND = 1814 };

// UTF-8 (CP_ACP, CP_OEMCP and CP_UTF8 alike) to wide text. srcLen -1: up to and including the
// NUL. dstLen 0: returns the number of characters needed. Invalid bytes decode to U+FFFD (each
// maximal invalid sequence once), unless MB_ERR_INVALID_CHARS asks for failure. Returns the count
// written, or 0 with ERROR_INSUFFICIENT_BUFFER when dst is too small (dst holds a prefix then, never
// more than dstLen characters).
int MultiByteToWideChar(UINT codePage, DWORD flags, const char *src, int srcLen, wchar_t *dst,
                        int dstLen);
// Wide text to UTF-8, the same conventions. Characters that are no code point (surrogates, beyond
// U+10FFFF) encode as U+FFFD; `defaultChar` and `usedDefault` are accepted and ignored (usedDefault
// is set to FALSE).
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t *src, int srcLen, char *dst,
                        int dstLen, const char *defaultChar, BOOL *usedDefault);

// Wide text to UTF-16 for file formats that store UTF-16. Reads `src` up to its NUL or srcLen
// characters (srcLen -1: up to the NUL), writes at most dstCount - 1 units and a terminating 0 unit
// (nothing when dstCount is 0), never splitting a surrogate pair. Characters that are no code point
// become U+FFFD. Returns the units written without the terminator.
int PlatformWideToUtf16(const wchar_t *src, int srcLen, WCHAR16 *dst, int dstCount);
// UTF-16 to wide text: reads `src` up to a 0 unit or srcCount units (a fixed-width field need not
// be terminated), writes at most dstCount - 1 characters and a NUL. Unpaired surrogates become
// U+FFFD. Returns the characters written without the terminator.
int PlatformUtf16ToWide(const WCHAR16 *src, int srcCount, wchar_t *dst, int dstCount);
