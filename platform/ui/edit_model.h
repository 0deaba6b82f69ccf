// Platform-internal: the text, caret and selection of a single-line edit, as a pure model.
#pragma once
#include <cstddef>
#include <string>

#include "platform/ui/controls.h"

struct UiEditModel {
    std::wstring text;
    size_t caret = 0;
    size_t anchor = 0;   // the selection runs between anchor and caret
    size_t limit = PLATFORM_UI_TEXT_MAX;
    bool digitsOnly = false;
    bool readOnly = false;
};

enum UiEditResult { kUiEditUnchanged, kUiEditChanged, kUiEditRefused, kUiEditFull };

size_t UiEditSelStart(const UiEditModel &m);
size_t UiEditSelEnd(const UiEditModel &m);
// A typed character: replaces the selection or goes in at the caret. VK_BACK deletes.
// kUiEditRefused for a character the edit does not take (a non-digit with digitsOnly, a control
// character, read-only), kUiEditFull when the text would pass the limit.
UiEditResult UiEditType(UiEditModel &m, wchar_t ch);
UiEditResult UiEditBackspace(UiEditModel &m);
UiEditResult UiEditDelete(UiEditModel &m);
// Replaces the selection with `text`, cut to the limit (kUiEditFull when cut).
UiEditResult UiEditReplace(UiEditModel &m, const std::wstring &text);
// The whole text; the caret goes to the start. False (nothing changed) past PLATFORM_UI_TEXT_MAX.
bool UiEditSetText(UiEditModel &m, const std::wstring &text);
void UiEditSelectAll(UiEditModel &m);
// start -1: no selection, caret kept; end -1 or past the text: to the end.
void UiEditSetSel(UiEditModel &m, long start, long end);
// Caret moves (selection dropped): by `delta` characters, or to the start / end.
void UiEditMoveCaret(UiEditModel &m, long delta);
void UiEditHome(UiEditModel &m);
void UiEditEnd(UiEditModel &m);
void UiEditSetLimit(UiEditModel &m, size_t limit);
