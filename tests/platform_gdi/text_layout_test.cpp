// How DrawTextW splits text into lines, resolves mnemonic prefixes and shortens with an ellipsis,
// with every character 10 pixels wide.
#include "platform/internal/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the line splitter on its own, without a DC or a font. The table gives a text, format
// flags and a width; LayoutText measures through this callback, and the returned lines are
// compared with the table in order. Control characters measure 0 and others 10, so each expected
// width can be counted by hand.
int TenPixels(wchar_t c) { return c < 0x20 ? 0 : 10; }

// The three vectors run in parallel, one entry per expected line. An underline is an index into
// the line after its ampersands are resolved, or -1 for none.
struct LayoutCase {
    const char *name;
    const wchar_t *text;
    UINT format;
    int width;
    std::vector<std::wstring> lines;
    std::vector<int> widths;
    std::vector<int> underlines;
};

// Makes the text printable in failure messages; the texts compared here are plain ASCII, so
// nothing is lost.
std::string Narrow(const std::wstring &w) {
    std::string s;
    for (wchar_t c : w) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

TEST(TextLayout, LinesPrefixesAndEllipsis) {
    // In "abc  def ghi" the first two words need 80 of 75, so the line breaks and both spaces go.
    // An ellipsis takes 30 of 60, leaving room for "abc". After a tab, "b" starts at 80 and ends
    // at 90.
    const LayoutCase cases[] = {
        {"fits", L"abc def", DT_WORDBREAK, 100, {L"abc def"}, {70}, {-1}},
        {"wraps between words", L"abc def", DT_WORDBREAK, 50, {L"abc", L"def"}, {30, 30}, {-1, -1}},
        {"spaces at the break vanish", L"abc  def ghi", DT_WORDBREAK, 75, {L"abc", L"def ghi"},
         {30, 70}, {-1, -1}},
        {"long word keeps its line", L"abcdefgh ij", DT_WORDBREAK, 30, {L"abcdefgh", L"ij"},
         {80, 20}, {-1, -1}},
        {"no wrap without the flag", L"abc def", 0, 30, {L"abc def"}, {70}, {-1}},
        {"newlines", L"a\nbb\r\nccc\rd", 0, 100, {L"a", L"bb", L"ccc", L"d"}, {10, 20, 30, 10},
         {-1, -1, -1, -1}},
        {"empty lines kept", L"a\n\nb", DT_WORDBREAK, 100, {L"a", L"", L"b"}, {10, 0, 10}, {-1, -1, -1}},
        {"single line ignores newlines", L"a\nb", DT_SINGLELINE | DT_WORDBREAK, 5, {L"a\nb"}, {20}, {-1}},
        {"mnemonic", L"&File", 0, 100, {L"File"}, {40}, {0}},
        {"mnemonic inside", L"Save &As", 0, 100, {L"Save As"}, {70}, {5}},
        {"double ampersand", L"A&&B", 0, 100, {L"A&B"}, {30}, {-1}},
        {"trailing ampersand dropped", L"AB&", 0, 100, {L"AB"}, {20}, {-1}},
        {"no prefix", L"&File", DT_NOPREFIX, 100, {L"&File"}, {50}, {-1}},
        {"mnemonic on second line", L"ab\nc&d", 0, 100, {L"ab", L"cd"}, {20, 20}, {-1, 1}},
        {"end ellipsis", L"abcdefghij", DT_END_ELLIPSIS | DT_SINGLELINE, 60, {L"abc..."}, {60}, {-1}},
        {"ellipsis only when too long", L"abcdef", DT_END_ELLIPSIS, 60, {L"abcdef"}, {60}, {-1}},
        {"empty text is one empty line", L"", 0, 100, {L""}, {0}, {-1}},
        {"tab stops", L"a\tb", DT_EXPANDTABS, 200, {L"a\tb"}, {90}, {-1}},
    };
    for (const LayoutCase &c : cases) {
        std::vector<TextLine> lines =
            LayoutText(c.text, static_cast<int>(std::wcslen(c.text)), c.format, c.width, 80, TenPixels);
        // Must stop the test on a mismatch, because the loop indexes the expected vectors by the
        // actual line count.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(Narrow(lines[i].text), Narrow(c.lines[i])) << c.name << " line " << i;
            EXPECT_EQ(lines[i].width, c.widths[i]) << c.name << " line " << i;
            EXPECT_EQ(lines[i].underline, c.underlines[i]) << c.name << " line " << i;
        }
    }
}

}  // namespace
