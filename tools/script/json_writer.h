// A small streaming JSON writer for the runner's `dump` line. It tracks commas itself, so callers
// write keys and values in order: out.Key("view"); out.Number(4); out.BeginArray(); ...
// Text is UTF-8; wide text is converted. Non-finite numbers are written as null (JSON has no NaN).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Inside an object: the key of the next value.
    void Key(const char *name);
    void String(const std::string &text);
    void String(const char *text);  // nullptr writes null
    void String(const wchar_t *text);
    void Number(int64_t value);
    void Number(int value) { Number(static_cast<int64_t>(value)); }
    void Number(unsigned value) { Number(static_cast<int64_t>(value)); }
    void Number(double value);
    void Bool(bool value);
    void Null();

    // Shorthands for object members.
    void Member(const char *key, const std::string &text) { Key(key); String(text); }
    void Member(const char *key, const char *text) { Key(key); String(text); }
    void Member(const char *key, const wchar_t *text) { Key(key); String(text); }
    void Member(const char *key, int value) { Key(key); Number(value); }
    void Member(const char *key, int64_t value) { Key(key); Number(value); }
    void Member(const char *key, double value) { Key(key); Number(value); }
    void MemberBool(const char *key, bool value) { Key(key); Bool(value); }

    const std::string &Text() const { return text_; }

    // JSON string escaping of UTF-8 text (quotes included). Invalid UTF-8 bytes become U+FFFD.
    static std::string Quote(const std::string &text);

private:
    void BeforeValue();
    std::string text_;
    // One entry per open container: true once it holds an element (a comma goes before the next).
    std::vector<bool> open_;
    bool afterKey_ = false;
};
