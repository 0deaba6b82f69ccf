// Conversions between 8-bit text (UTF-8), wide text and UTF-16.
#include "platform/strings.h"

#include <cstring>
#include <cwchar>

#include "platform/kernel.h"
#include "platform/internal/strings_codec.h"
#include "platform/internal/strings_host.h"

namespace {

// Converts text between UTF-8, wchar_t strings and UTF-16, working one code point at a time. The
// two Windows-style calls treat the three accepted code pages alike, as UTF-8, and report failure
// as 0 plus a last error. The UTF-16 pair instead truncates to fit and terminates the result,
// while the std::string pair sizes its own output. Loops built on DecodeUtf8 and DecodeWide
// advance only by the count these store in used, so it must be at least 1 for them to end.
bool KnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8; }

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char *src, int srcLen, wchar_t *dst,
                        int dstLen) {
    if (!KnownCodePage(codePage) || src == nullptr || srcLen == 0 || srcLen < -1 || dstLen < 0 ||
        (dstLen > 0 && dst == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 includes the terminator in the conversion and in the result: "abc" returns 4.
    // With an explicit length, no terminator is added.
    const size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    const auto *bytes = reinterpret_cast<const unsigned char *>(src);
    // Counting pass first, so a failing conversion writes nothing it could not finish validly.
    size_t needed = 0;
    bool invalid = false;
    for (size_t i = 0; i < n;) {
        size_t used = 0;
        DecodeUtf8(bytes + i, n - i, &used, &invalid);
        i += used;
        ++needed;
    }
    if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    // A zero dstLen asks for the size in wchar_t, one for each decoded code point; dst may then be
    // null.
    if (dstLen == 0) return static_cast<int>(needed);
    size_t written = 0;
    for (size_t i = 0; i < n && written < static_cast<size_t>(dstLen);) {
        size_t used = 0;
        bool bad = false;
        dst[written++] = static_cast<wchar_t>(DecodeUtf8(bytes + i, n - i, &used, &bad));
        i += used;
    }
    // The buffer filled up before the source ended. The prefix already stored stays in dst, but
    // the call reports 0.
    if (written < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return static_cast<int>(written);
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t *src, int srcLen, char *dst, int dstLen,
                        const char *, BOOL *usedDefault) {
    // Cleared before the argument checks, so it is set on failure too; nothing here ever sets it
    // to TRUE.
    if (usedDefault != nullptr) *usedDefault = FALSE;
    if (!KnownCodePage(codePage) || src == nullptr || srcLen == 0 || srcLen < -1 || dstLen < 0 ||
        (dstLen > 0 && dst == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n = srcLen == -1 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLen);
    size_t written = 0;
    bool complete = true;
    for (size_t i = 0; i < n;) {
        size_t used = 0;
        char bytes[4];
        const int length = EncodeUtf8(DecodeWide(src + i, n - i, &used), bytes);
        i += used;
        // A zero dstLen only adds up the encoded lengths, so the room check below never runs in
        // that mode.
        if (dstLen == 0) {
            written += static_cast<size_t>(length);
            continue;
        }
        // Only whole characters go out: a cut never leaves half a sequence in the buffer.
        if (written + static_cast<size_t>(length) > static_cast<size_t>(dstLen)) {
            complete = false;
            break;
        }
        for (int k = 0; k < length; ++k) dst[written++] = bytes[k];
    }
    if (!complete) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return static_cast<int>(written);
}

int PlatformWideToUtf16(const wchar_t *src, int srcLen, WCHAR16 *dst, int dstCount) {
    if (dst == nullptr || dstCount <= 0) return 0;
    // One unit is held back for the terminator, so a dstCount of 1 yields an empty string. The
    // return value leaves the terminator out.
    const size_t room = static_cast<size_t>(dstCount) - 1;
    size_t n = 0;
    if (src != nullptr) {
        if (srcLen < 0) {
            // A negative srcLen means terminated text; otherwise srcLen is an upper bound and an
            // earlier null still ends the text.
            n = std::wcslen(src);
        } else {
            while (n < static_cast<size_t>(srcLen) && src[n] != L'\0') ++n;
        }
    }
    size_t written = 0;
    for (size_t i = 0; i < n;) {
        size_t used = 0;
        const char32_t cp = DecodeWide(src + i, n - i, &used);
        if (cp >= 0x10000) {
            // A surrogate pair is written whole or not at all. U+1F600 gives v = 0xF600, stored as
            // 0xD83D and 0xDE00.
            if (written + 2 > room) break;
            const char32_t v = cp - 0x10000;
            dst[written++] = static_cast<WCHAR16>(0xD800 + (v >> 10));
            dst[written++] = static_cast<WCHAR16>(0xDC00 + (v & 0x3FF));
        } else {
            if (written + 1 > room) break;
            dst[written++] = static_cast<WCHAR16>(cp);
        }
        i += used;
    }
    dst[written] = 0;
    return static_cast<int>(written);
}

int PlatformUtf16ToWide(const WCHAR16 *src, int srcCount, wchar_t *dst, int dstCount) {
    if (dst == nullptr || dstCount <= 0) return 0;
    const size_t room = static_cast<size_t>(dstCount) - 1;
    size_t written = 0;
    if (src != nullptr) {
        // A negative srcCount lifts the limit, leaving the zero unit to end the text.
        const size_t limit = srcCount < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(srcCount);
        for (size_t i = 0; i < limit && src[i] != 0 && written < room;) {
            const char32_t u = src[i];
            char32_t cp = u;
            size_t used = 1;
            if (u >= 0xD800 && u <= 0xDBFF) {
                // Looking one unit ahead stays in bounds: limit covers counted text, and in
                // terminated text src[i] is not zero, so the next unit is at worst the terminator.
                // 0xD83D followed by 0xDE00 combines to 0x1F600.
                if (i + 1 < limit && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
                    cp = 0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00);
                    used = 2;
                } else {
                    // used stays 1, so only the lone high surrogate is replaced and the unit after
                    // it is decoded on its own.
                    cp = kReplacementChar;
                }
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                cp = kReplacementChar;
            }
            dst[written++] = static_cast<wchar_t>(cp);
            i += used;
        }
    }
    dst[written] = L'\0';
    return static_cast<int>(written);
}

std::string PlatformWideToUtf8(std::wstring_view text) {
    std::string out;
    // Only a starting guess: non-ASCII characters take more bytes and the string grows as needed.
    out.reserve(text.size());
    // The view's length alone bounds the loop, so embedded nulls are converted like other
    // characters.
    for (size_t i = 0; i < text.size();) {
        size_t used = 0;
        char bytes[4];
        const int length = EncodeUtf8(DecodeWide(text.data() + i, text.size() - i, &used), bytes);
        out.append(bytes, static_cast<size_t>(length));
        i += used;
    }
    return out;
}

std::wstring PlatformUtf8ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t used = 0;
        // The flag is required by the decoder but not examined, so malformed input does not make
        // the conversion fail.
        bool invalid = false;
        out.push_back(static_cast<wchar_t>(DecodeUtf8(bytes + i, text.size() - i, &used, &invalid)));
        i += used;
    }
    return out;
}
