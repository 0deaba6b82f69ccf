// The single-line edit's text model.
#include "platform/ui/edit_model.h"

#include <algorithm>

// Edits a string with a caret and an anchor, without touching any window. The selection is the
// range between the two in either order, and an equal pair means none. Both must stay within the
// text length, so the functions that change the text also reset them as needed. Typing and
// deleting a selection go through UiEditReplace, and the returned UiEditResult tells the caller
// what happened.
size_t UiEditSelStart(const UiEditModel &m) { return std::min(m.anchor, m.caret); }
size_t UiEditSelEnd(const UiEditModel &m) { return std::max(m.anchor, m.caret); }

UiEditResult UiEditReplace(UiEditModel &m, const std::wstring &text) {
    if (m.readOnly) return kUiEditRefused;
    size_t start = UiEditSelStart(m), end = UiEditSelEnd(m);
    // Room left once the selection is gone: limit 10, text 9 and selection 3 leave 4. The inner
    // min stops the unsigned subtraction from wrapping when the text already exceeds the limit.
    size_t room = m.limit - std::min(m.limit, m.text.size() - (end - start));
    std::wstring put = text.substr(0, std::min(text.size(), room));
    // An empty insertion over a selection passes on, since that is how a selection is deleted.
    if (start == end && put.empty()) return text.empty() ? kUiEditUnchanged : kUiEditFull;
    m.text.replace(start, end - start, put);
    m.caret = m.anchor = start + put.size();
    return put.size() < text.size() ? kUiEditFull : kUiEditChanged;
}

UiEditResult UiEditType(UiEditModel &m, wchar_t ch) {
    // Must come before the control-character test, which would refuse 0x08.
    if (ch == 0x08) return UiEditBackspace(m);
    if (m.readOnly || ch < 0x20 || ch == 0x7F) return kUiEditRefused;
    if (m.digitsOnly && (ch < L'0' || ch > L'9')) return kUiEditRefused;
    size_t selected = UiEditSelEnd(m) - UiEditSelStart(m);
    if (m.text.size() - selected + 1 > m.limit) return kUiEditFull;
    return UiEditReplace(m, std::wstring(1, ch));
}

UiEditResult UiEditBackspace(UiEditModel &m) {
    if (m.readOnly) return kUiEditRefused;
    if (m.anchor != m.caret) return UiEditReplace(m, std::wstring());
    if (m.caret == 0) return kUiEditUnchanged;
    m.text.erase(m.caret - 1, 1);
    m.caret = m.anchor = m.caret - 1;
    return kUiEditChanged;
}

UiEditResult UiEditDelete(UiEditModel &m) {
    if (m.readOnly) return kUiEditRefused;
    if (m.anchor != m.caret) return UiEditReplace(m, std::wstring());
    if (m.caret >= m.text.size()) return kUiEditUnchanged;
    m.text.erase(m.caret, 1);
    return kUiEditChanged;
}

bool UiEditSetText(UiEditModel &m, const std::wstring &text) {
    // The user's limit is not consulted here, so the text may be longer than m.limit.
    if (text.size() > PLATFORM_UI_TEXT_MAX) return false;
    m.text = text;
    m.caret = m.anchor = 0;
    return true;
}

void UiEditSelectAll(UiEditModel &m) {
    m.anchor = 0;
    m.caret = m.text.size();
}

void UiEditSetSel(UiEditModel &m, long start, long end) {
    size_t n = m.text.size();
    if (start < 0) {
        m.anchor = m.caret;
        return;
    }
    size_t s = std::min(static_cast<size_t>(start), n);
    // With 5 characters, start 2 and end -1 select 2 to 5. A start past the end is kept, leaving
    // the caret before the anchor.
    size_t e = end < 0 ? n : std::min(static_cast<size_t>(end), n);
    m.anchor = s;
    m.caret = e;
}

void UiEditMoveCaret(UiEditModel &m, long delta) {
    // Signed, so a step left from 0 gives -1 and is clamped instead of wrapping.
    long c = static_cast<long>(m.caret) + delta;
    c = std::max(0L, std::min(c, static_cast<long>(m.text.size())));
    m.caret = m.anchor = static_cast<size_t>(c);
}

void UiEditHome(UiEditModel &m) { m.caret = m.anchor = 0; }
void UiEditEnd(UiEditModel &m) { m.caret = m.anchor = m.text.size(); }

void UiEditSetLimit(UiEditModel &m, size_t limit) {
    // Existing text is not cut; a lower limit only restricts later insertions.
    m.limit = (limit == 0 || limit > PLATFORM_UI_TEXT_MAX) ? PLATFORM_UI_TEXT_MAX : limit;
}
