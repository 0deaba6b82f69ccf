// Text: the string table, UTF-8 decoding with replacement, UTF-16 for file fields.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "platform/internal/strings_host.h"

namespace {

TEST(StringTable, LoadByNumberCutsAndTerminates) {
    const PlatformStringEntry entries[] = {
        {40116, L" Maps [*.BMP; *.JPG; *.GIF; *.PNG]"},
        {40118, L"Open File"},
    };
    PlatformRegisterStringTable(entries, 2);
    wchar_t buffer[64];
    EXPECT_EQ(LoadStringW(nullptr, 40118, buffer, 64), 9);
    EXPECT_STREQ(buffer, L"Open File");

    wchar_t small[8];
    for (wchar_t &c : small) c = L'X';
    EXPECT_EQ(LoadStringW(nullptr, 40116, small, 5), 4);
    EXPECT_STREQ(small, L" Map");
    EXPECT_EQ(small[5], L'X');

    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 64), 0);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    // Size 0: a pointer to the text itself.
    const wchar_t *text = nullptr;
    EXPECT_EQ(LoadStringW(nullptr, 40118, reinterpret_cast<LPWSTR>(&text), 0), 9);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, 9), L"Open File");

    // A later registration adds and replaces; the caller's array need not live on.
    {
        std::wstring changed = L"Open Map";
        const PlatformStringEntry more[] = {{40118, changed.c_str()}, {40190, L"Up"}};
        PlatformRegisterStringTable(more, 2);
    }
    EXPECT_EQ(LoadStringW(nullptr, 40118, buffer, 64), 8);
    EXPECT_STREQ(buffer, L"Open Map");
    EXPECT_EQ(LoadStringW(nullptr, 40190, buffer, 64), 2);
}

TEST(MultiByte, Utf8DecodeReplacesInvalidBytes) {
    struct Case {
        const char *bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"GPS 47\xC2\xB0 N", L"GPS 47\u00B0 N"},
        {"\xE6\x97\xA5\xF0\x9F\x9B\xB0", L"\u65E5\U0001F6F0"},
        {"a\xFF" "b", L"a\uFFFD" "b"},                        // a byte that never starts a character
        {"a\x80\x80" "b", L"a\uFFFD\uFFFD" "b"},              // stray continuation bytes, one each
        {"\xC3" "A", L"\uFFFD" "A"},                          // cut short: the next byte is kept
        {"\xE6\x97" "A", L"\uFFFD" "A"},                      // one replacement for the cut sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                        // overlong '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},              // an encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},    // beyond U+10FFFF
        {"end\xF0\x9F\x9B", L"end\uFFFD"},                    // cut at the end of the data
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const int length = static_cast<int>(std::strlen(c.bytes));
        const int needed = MultiByteToWideChar(CP_ACP, 0, c.bytes, length, nullptr, 0);
        EXPECT_EQ(needed, static_cast<int>(c.text.size()));
        wchar_t out[32];
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.bytes, length, out, 32), needed);
        EXPECT_EQ(std::wstring(out, static_cast<size_t>(needed > 0 ? needed : 0)), c.text);
        EXPECT_EQ(PlatformUtf8ToWide(c.bytes), c.text);
    }
    // -1 takes the terminator along; MB_ERR_INVALID_CHARS refuses invalid input.
    wchar_t out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, out, 8), 3);
    EXPECT_STREQ(out, L"ab");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", -1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(MultiByte, BoundedOutputNeverOverruns) {
    wchar_t out[8];
    for (wchar_t &c : out) c = L'X';
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, out, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(out[4], L'X');

    char bytes[8];
    std::memset(bytes, 'X', sizeof bytes);
    // "a" + U+00B0 (2 bytes) + U+65E5 (3 bytes): 6 bytes; a 5-byte buffer takes no half character.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u00B0\u65E5", 3, bytes, 5, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(bytes[5], 'X');
    EXPECT_EQ(std::string(bytes, 3), "a\xC2\xB0");
    EXPECT_EQ(bytes[3], 'X');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u00B0\u65E5", -1, nullptr, 0, nullptr, nullptr), 7);
    BOOL usedDefault = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\u00B0\u65E5", -1, bytes, 8, nullptr, &usedDefault), 7);
    EXPECT_STREQ(bytes, "a\xC2\xB0\xE6\x97\xA5");
    EXPECT_FALSE(usedDefault);
    // Lone surrogates and non-characters out of range encode as U+FFFD.
    const wchar_t odd[] = {static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(PlatformWideToUtf8(odd), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf16, RoundTripWithSurrogatePairs) {
    const std::wstring name = L"GPS \u00C4\U0001F6F0\U00010348!";
    WCHAR16 units[16];
    const int written = PlatformWideToUtf16(name.c_str(), -1, units, 16);
    const WCHAR16 expected[] = {u'G', u'P', u'S', u' ', 0x00C4, 0xD83D, 0xDEF0, 0xD800, 0xDF48, u'!', 0};
    ASSERT_EQ(written, 10);
    for (int i = 0; i <= written; ++i) EXPECT_EQ(units[i], expected[i]) << i;
    wchar_t back[16];
    EXPECT_EQ(PlatformUtf16ToWide(units, 16, back, 16), 8);
    EXPECT_EQ(std::wstring(back), name);
}

TEST(Utf16, BoundedOutputsAndBrokenInput) {
    // Five units of room: "ab" + one pair fits (4 units + terminator); the next pair does not.
    WCHAR16 units[8];
    for (WCHAR16 &u : units) u = 0x5858;
    EXPECT_EQ(PlatformWideToUtf16(L"ab\U0001F6F0\U0001F6F0", -1, units, 5), 4);
    EXPECT_EQ(units[4], 0);
    EXPECT_EQ(units[5], 0x5858);
    // Four units: the pair would leave no room for the terminator, so it is left out whole.
    EXPECT_EQ(PlatformWideToUtf16(L"ab\U0001F6F0", -1, units, 4), 2);
    EXPECT_EQ(units[1], u'b');
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(PlatformWideToUtf16(L"abc", -1, units, 0), 0);
    EXPECT_EQ(PlatformWideToUtf16(L"abcdef", 2, units, 8), 2);

    // A fixed field without terminator is read only to its width.
    const WCHAR16 field[4] = {u'N', u'a', u'm', u'e'};
    wchar_t text[8];
    for (wchar_t &c : text) c = L'X';
    EXPECT_EQ(PlatformUtf16ToWide(field, 4, text, 8), 4);
    EXPECT_STREQ(text, L"Name");
    EXPECT_EQ(text[5], L'X');
    EXPECT_EQ(PlatformUtf16ToWide(field, 4, text, 3), 2);
    EXPECT_STREQ(text, L"Na");
    // Unpaired surrogates, including a high one cut off by the field's end.
    const WCHAR16 broken[] = {0xDC00, u'a', 0xD83D, u'b', 0xD83D};
    EXPECT_EQ(PlatformUtf16ToWide(broken, 5, text, 8), 5);
    EXPECT_STREQ(text, L"\uFFFDa\uFFFDb\uFFFD");
}

}  // namespace
