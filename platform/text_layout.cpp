// Line breaking, mnemonic prefixes and end ellipsis for DrawTextW.
#include "platform/internal/text_layout.h"

namespace {

// The running width serves as the pen position, because a tab's advance depends on where it
// starts. Widths of separately measured parts therefore need not add up once tabs are expanded.
int Width(const std::wstring &s, UINT format, int tabWidth, const TextAdvance &advance) {
    int w = 0;
    for (wchar_t c : s) w += LayoutAdvanceAt(c, w, format, tabWidth, advance);
    return w;
}

// One line of source text with its mnemonic position.
struct Piece {
    std::wstring text;
    // Index into `text`, or -1 for none.
    int underline = -1;
};

// Shortens a line to end in "..." within `width`.
void Ellipsize(TextLine *line, int width, UINT format, int tabWidth, const TextAdvance &advance) {
    // Characters are dropped from the end until the rest and the dots fit. At 10 pixels each,
    // "abcdef" in 55 becomes "ab..." (50). The dots stay even when they alone are too wide.
    const std::wstring dots = L"...";
    int dotsWidth = Width(dots, format, tabWidth, advance);
    std::wstring kept = line->text;
    while (!kept.empty() && Width(kept, format, tabWidth, advance) + dotsWidth > width)
        kept.pop_back();
    // The marked character may have been cut off; its index would now point at a dot or past the
    // end.
    if (line->underline >= static_cast<int>(kept.size())) line->underline = -1;
    line->text = kept + dots;
    line->width = Width(line->text, format, tabWidth, advance);
}

}  // namespace

int LayoutAdvanceAt(wchar_t ch, int penX, UINT format, int tabWidth, const TextAdvance &advance) {
    if (LayoutExpandsTab(ch, format, tabWidth)) return LayoutTabAdvance(penX, tabWidth);
    return advance(ch);
}

std::vector<TextLine> LayoutText(const wchar_t *text, int count, UINT format, int width,
                                 int tabWidth, const TextAdvance &advance) {
    // Mnemonic prefixes: "&x" underlines x, "&&" is one '&', a trailing '&' is dropped.
    std::wstring plain;
    // An index into `plain`, from which the markers are gone: "S&ave" gives "Save" and 1. A later
    // marker replaces an earlier one, so at most one character of the whole text is underlined.
    int underline = -1;
    for (int i = 0; i < count; ++i) {
        wchar_t c = text[i];
        if (c == L'&' && !(format & DT_NOPREFIX)) {
            if (i + 1 >= count) break;
            c = text[++i];
            if (c != L'&') underline = static_cast<int>(plain.size());
        }
        plain += c;
    }

    // Paragraphs: at "\r\n", '\n' or '\r' unless single-line.
    std::vector<Piece> paragraphs;
    // There is at least one paragraph, so empty text still produces a line, and a final '\n' adds
    // an empty one.
    paragraphs.push_back(Piece{});
    for (size_t i = 0; i < plain.size(); ++i) {
        wchar_t c = plain[i];
        if (!(format & DT_SINGLELINE) && (c == L'\n' || c == L'\r')) {
            if (c == L'\r' && i + 1 < plain.size() && plain[i + 1] == L'\n') ++i;
            paragraphs.push_back(Piece{});
            continue;
        }
        // Turns the index in the whole text into one within the paragraph.
        if (static_cast<int>(i) == underline)
            paragraphs.back().underline = static_cast<int>(paragraphs.back().text.size());
        paragraphs.back().text += c;
    }

    std::vector<TextLine> lines;
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const Piece &para : paragraphs) {
        if (!wrap) {
            TextLine line{para.text, Width(para.text, format, tabWidth, advance), para.underline};
            lines.push_back(line);
            continue;
        }
        // Greedy wrap between words; the spaces at a break belong to neither line.
        size_t start = 0;
        const std::wstring &s = para.text;
        if (s.empty()) lines.push_back(TextLine{});
        while (start < s.size()) {
            size_t end = start;       // end of the last word that fits
            size_t pos = start;
            while (pos < s.size()) {
                size_t wordEnd = pos;
                while (wordEnd < s.size() && s[wordEnd] != L' ') ++wordEnd;
                std::wstring candidate = s.substr(start, wordEnd - start);
                // `end > start` lets the first word through however wide it is, so each pass
                // consumes something and the outer loop ends. At 10 pixels each and width 60, "aa
                // bbb cc" breaks after "aa bbb", and the next line starts at "cc".
                if (end > start && Width(candidate, format, tabWidth, advance) > width) break;
                end = wordEnd;
                pos = wordEnd;
                while (pos < s.size() && s[pos] == L' ') ++pos;
                // Reached with a first word that is too wide: it gets a line of its own and is not
                // split.
                if (Width(candidate, format, tabWidth, advance) > width) break;
            }
            if (end == start) {  // only spaces left
                end = s.size();
                pos = s.size();
            }
            TextLine line;
            line.text = s.substr(start, end - start);
            line.width = Width(line.text, format, tabWidth, advance);
            // Rebased to the line. A mnemonic on a space dropped at a break is lost.
            if (para.underline >= static_cast<int>(start) && para.underline < static_cast<int>(end))
                line.underline = para.underline - static_cast<int>(start);
            lines.push_back(line);
            start = pos;
        }
    }
    // Runs last, on finished lines, so each line that is too wide gets its own dots.
    if (format & DT_END_ELLIPSIS) {
        for (TextLine &line : lines)
            if (line.width > width) Ellipsize(&line, width, format, tabWidth, advance);
    }
    return lines;
}
