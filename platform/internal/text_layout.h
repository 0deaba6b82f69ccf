// Platform-internal: how DrawTextW breaks and shortens text into lines, as a pure function of the
// text, the format flags, the rectangle's width and the font's advances (so it is testable with
// tables of cases).
#pragma once
#include "platform/text.h"

#include <functional>
#include <string>
#include <vector>

struct TextLine {
    std::wstring text;   // what is drawn: prefixes resolved, ellipsis applied
    int width = 0;       // its advance width
    int underline = -1;  // index in `text` of the mnemonic character, or -1
};

// Advance of a character; '\t' with DT_EXPANDTABS is handled by the layout itself.
using TextAdvance = std::function<int(wchar_t)>;

// Lines of `text` (count characters) drawn with `format` in a rectangle `width` wide.
// `tabWidth` is the tab stop spacing for DT_EXPANDTABS. An empty text gives one empty line.
std::vector<TextLine> LayoutText(const wchar_t *text, int count, UINT format, int width,
                                 int tabWidth, const TextAdvance &advance);

// Advance of one character at pen position `penX` within its line (tab stops for '\t').
int LayoutAdvanceAt(wchar_t ch, int penX, UINT format, int tabWidth, const TextAdvance &advance);
// Whether `ch` moves to the next tab stop instead of by its own advance, and how far that is.
inline bool LayoutExpandsTab(wchar_t ch, UINT format, int tabWidth) {
    return ch == L'\t' && (format & DT_EXPANDTABS) && tabWidth > 0;
}
inline int LayoutTabAdvance(int penX, int tabWidth) { return (penX / tabWidth + 1) * tabWidth - penX; }
