// The bounded copy into fixed-width text: never past the width, always terminated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/text_copy.h"

namespace {

TEST(TextCopy, NeverWritesPastTheWidthAndAlwaysTerminates) {
    struct Case {
        size_t width;
        const char *src;
        size_t srcLength;
        size_t copied;
        const char *buffer;  // the 12-byte buffer afterwards, '0' standing for a NUL
    } cases[] = {
        {7, "GPRMC,", SIZE_MAX, 6, "GPRMC,0XXXXX"},
        {7, "GPRMC,123", SIZE_MAX, 6, "GPRMC,0XXXXX"},  // cut to width - 1
        {7, "123", SIZE_MAX, 3, "1230XXXXXXXX"},
        {7, "12345,678", 5, 5, "123450XXXXXX"},       // a field ending at its comma
        {7, "12345,678", 0, 0, "0XXXXXXXXXXX"},       // an empty field
        {3, "7", SIZE_MAX, 1, "70XXXXXXXXXX"},
        {1, "A", SIZE_MAX, 0, "0XXXXXXXXXXX"},        // room for the terminator only
        {0, "A", SIZE_MAX, 0, "XXXXXXXXXXXX"},        // no room at all: nothing written
        {12, "", SIZE_MAX, 0, "0XXXXXXXXXXX"},
        {12, nullptr, SIZE_MAX, 0, "0XXXXXXXXXXX"},
        {12, "abc\0def", 7, 3, "abc0XXXXXXXX"},       // stops at the source's NUL
        {12, "123456789abcdef", SIZE_MAX, 11, "123456789ab0"},
    };
    for (const Case &c : cases) {
        char buffer[12];
        std::memset(buffer, 'X', sizeof buffer);
        size_t copied = CopyText(buffer, c.width, c.src, c.srcLength);
        std::string seen(buffer, sizeof buffer);
        for (char &ch : seen)
            if (ch == 0) ch = '0';
        EXPECT_EQ(seen, c.buffer) << "width " << c.width << " src " << (c.src ? c.src : "(null)");
        EXPECT_EQ(copied, c.copied);
    }
}

TEST(TextCopy, WideTextAndArrayWidth) {
    wchar_t field[5];
    for (wchar_t &ch : field) ch = L'X';
    EXPECT_EQ(CopyText(field, L"Demo GPS"), 4u);
    EXPECT_EQ(std::wstring(field), L"Demo");
    EXPECT_EQ(field[4], L'\0');

    struct {
        char field[4];
        char next[4];
    } record;
    std::memset(&record, 'X', sizeof record);
    EXPECT_EQ(CopyText(record.field, "123456"), 3u);
    EXPECT_STREQ(record.field, "123");
    EXPECT_EQ(std::string(record.next, 4), "XXXX");
}

}  // namespace
