// Platform-internal: open dialogs, for the message filter, dumps and the runner.
#pragma once
#include "platform/ui/dialog.h"

bool UiIsDialog(HWND hwnd);
// The dialog the user sees on top: the topmost visible dialog window, else null.
HWND UiTopDialog();
// Whether a full-screen dialog shows the Done button.
bool UiDialogHasDone(HWND dialog);
bool UiDialogIsModal(HWND dialog);
// The dialog that `hwnd` is or belongs to (its top-level ancestor, when that is a dialog).
HWND UiDialogOf(HWND hwnd);
// Whether `hwnd` is a control of class `className` (compared without regard to case).
bool UiIsClass(HWND hwnd, const wchar_t *className);
