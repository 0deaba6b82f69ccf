/*
 * Splits script text into numbered commands in one pass over its lines. Each line is trimmed and
 * cut at its first blank into name and raw text; the raw text is then split into words, with
 * escapes decoded only inside quotes. The first bad line stops the parse, and commands found
 * before it stay in the result.
 */
#include "tools/script/script_parse.h"

#include "tools/script/script_registry.h"

namespace {

// Counting '\r' as a blank lets files with CRLF line ends parse like the others.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SplitWords(const std::string &text, std::vector<std::string> &words, std::string &error) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        if (text[i] == '"') {
            // A backslash skips the character after it, so \" does not close the word. The skip
            // can carry j past the end, hence the >= test below.
            size_t j = ++i;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            if (j >= text.size()) {
                error = "unfinished quoted text";
                return false;
            }
            std::string decoded;
            if (!ScriptDecodeEscapes(text.substr(i, j - i), decoded, error)) return false;
            words.push_back(decoded);
            // No blank is required after the closing quote: "a"b gives the two words a and b.
            i = j + 1;
        } else {
            size_t j = i;
            while (j < text.size() && !IsBlank(text[j])) ++j;
            words.push_back(text.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

}  // namespace

bool ParseScript(const std::string &text, std::vector<ScriptLine> &lines, int &errorLine,
                 std::string &error) {
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Counted before blank and comment lines are skipped, so numbers match the file.
        ++number;
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        ScriptLine parsed;
        parsed.number = number;
        size_t nameEnd = 0;
        while (nameEnd < line.size() && !IsBlank(line[nameEnd])) ++nameEnd;
        parsed.command = line.substr(0, nameEnd);
        parsed.raw = Trim(line.substr(nameEnd));
        if (!SplitWords(parsed.raw, parsed.args, error)) {
            errorLine = number;
            return false;
        }
        lines.push_back(std::move(parsed));
        if (end == text.size()) break;
    }
    return true;
}
