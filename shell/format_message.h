// Message texts that carry one value, such as a link's error code, in a "%s".
#pragma once
#include <cstddef>

// Copies `format` to `out` with its first "%s" replaced by `code` (nothing when code is null);
// a later "%s" stays as it is. Always terminated within `size`; a size of 0 writes nothing.
void FormatMessageWithCode(const wchar_t *format, const wchar_t *code, wchar_t *out, size_t size);

// Adds the platform's cause of the failure just met (the port's source and the system's reason,
// an image's fault) as the last line of `text`, which holds `size` characters; the text stays as
// it is when the platform has none. The cause is taken: it goes with this one message only.
void AppendFailureCause(wchar_t *text, size_t size);

// Adds `cause` (taken earlier, e.g. on another thread) as the last line of `text`; nothing when
// it is null or empty.
void AppendCauseLine(wchar_t *text, size_t size, const wchar_t *cause);
