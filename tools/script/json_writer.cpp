/*
 * Builds JSON text by appending to one string, with no tree in memory. Every value and key first
 * passes through BeforeValue, which decides on the comma from a stack of open containers and a
 * flag set by Key. Strings are decoded and encoded again code point by code point, so the output
 * is valid UTF-8 even when the input is not. Callers must pair each Begin with its End and follow
 * each key with one value, because the nesting is not checked.
 */
#include "tools/script/json_writer.h"

#include <charconv>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/internal/strings_host.h"

namespace {

// Encodes one code point in one to four bytes; U+00E9 becomes C3 A9. Surrogates and values past
// U+10FFFF have no UTF-8 form and turn into U+FFFD.
void AppendUtf8(std::string &out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD for one byte.
uint32_t NextCodePoint(const std::string &text, size_t &i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c0 = b(i);
    if (c0 < 0x80) { ++i; return c0; }
    int len = 0;
    uint32_t cp = 0, min = 0;
    // The lead byte gives the length, its payload bits and the smallest value that needs that
    // length. E2 82 AC starts with 2, then grows to 82 and 20AC in hex.
    if ((c0 & 0xE0) == 0xC0) { len = 2; cp = c0 & 0x1F; min = 0x80; }
    else if ((c0 & 0xF0) == 0xE0) { len = 3; cp = c0 & 0x0F; min = 0x800; }
    else if ((c0 & 0xF8) == 0xF0) { len = 4; cp = c0 & 0x07; min = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (i + len > text.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        unsigned char ck = b(i + k);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
        // gives U+FFFD and then A.
        if ((ck & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (ck & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF would decode to 2F, which is below 80, and gives
    // U+FFFD for each of its two bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += len;
    return cp;
}

}  // namespace

std::string JsonWriter::Quote(const std::string &text) {
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        uint32_t c = NextCodePoint(text, i);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                AppendUtf8(out, c);
            }
        }
    }
    out += '"';
    return out;
}

// For {"a":1,"b":2} the key a finds a fresh container and adds no comma, its value only clears the
// flag, and the key b adds the comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!open_.empty()) {
        if (open_.back()) text_ += ',';
        open_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    // Must come before the push, since the comma belongs to the enclosing container.
    BeforeValue();
    text_ += '{';
    open_.push_back(false);
}

void JsonWriter::EndObject() {
    text_ += '}';
    // Popping an empty vector is undefined, hence the test.
    if (!open_.empty()) open_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    open_.push_back(false);
}

void JsonWriter::EndArray() {
    text_ += ']';
    if (!open_.empty()) open_.pop_back();
}

void JsonWriter::Key(const char *name) {
    BeforeValue();
    text_ += Quote(name ? name : "");
    text_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(const std::string &text) {
    BeforeValue();
    text_ += Quote(text);
}

void JsonWriter::String(const char *text) {
    if (!text) {
        // Null calls BeforeValue itself, so it must not be called here as well.
        Null();
        return;
    }
    String(std::string(text));
}

void JsonWriter::String(const wchar_t *text) {
    if (!text) {
        Null();
        return;
    }
    String(PlatformWideToUtf8(text));
}

void JsonWriter::Number(int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    // The comma is already settled, so null simply takes the number's place.
    if (!std::isfinite(value)) {
        text_ += "null";
        return;
    }
    // The shortest text that reads back as the same double; whole numbers print without an
    // exponent (120, not 1.2e+02) so outside checks can match them as written.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // The shortest form of 100000 is 1e+05, so whole values are printed again over the same
    // buffer; below 1e15 they have at most 15 digits.
    if (std::fabs(value) < 1e15 && value == std::floor(value))
        result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    text_.append(buf, result.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}
