/*
 * Fills or extends message texts in the caller's buffer, cutting whatever does not fit and leaving
 * room for the terminator.
 */
#include "shell/format_message.h"

#include <cwchar>

#include "platform/failure_cause.h"

void FormatMessageWithCode(const wchar_t *format, const wchar_t *code, wchar_t *out, size_t size) {
    if (size == 0) return;
    size_t n = 0;
    bool replaced = false;
    for (const wchar_t *p = format; *p != 0 && n + 1 < size; ++p) {
        if (!replaced && p[0] == L'%' && p[1] == L's') {
            for (const wchar_t *c = code; c != nullptr && *c != 0 && n + 1 < size; ++c) out[n++] = *c;
            replaced = true;
            // Steps onto the "s"; the loop's own increment then passes it.
            ++p;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = L'\0';
}

void AppendFailureCause(wchar_t *text, size_t size) {
    wchar_t cause[512];
    if (TakeFailureCause(cause, 512) == 0) return;
    AppendCauseLine(text, size, cause);
}

void AppendCauseLine(wchar_t *text, size_t size, const wchar_t *cause) {
    if (cause == nullptr || cause[0] == L'\0' || size == 0) return;
    size_t n = std::wcslen(text);
    // With size 8, "Error" and cause "abc" give "Error", a line break and "a": the terminator
    // takes index 7.
    if (n > 0 && text[n - 1] != L'\n' && n + 1 < size) text[n++] = L'\n';
    for (const wchar_t *c = cause; *c != 0 && n + 1 < size; ++c) text[n++] = *c;
    text[n] = L'\0';
}
