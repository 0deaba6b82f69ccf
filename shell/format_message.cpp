#include "shell/format_message.h"

void FormatMessageWithCode(const wchar_t *format, const wchar_t *code, wchar_t *out, size_t size) {
    if (size == 0) return;
    size_t n = 0;
    bool replaced = false;
    for (const wchar_t *p = format; *p != 0 && n + 1 < size; ++p) {
        if (!replaced && p[0] == L'%' && p[1] == L's') {
            for (const wchar_t *c = code; c != nullptr && *c != 0 && n + 1 < size; ++c) out[n++] = *c;
            replaced = true;
            ++p;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = L'\0';
}
