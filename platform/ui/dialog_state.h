// Platform-internal: the state the dialog files share.
#pragma once
#include <map>

#include "platform/ui/dialog.h"

struct UiDialogState {
    DLGPROC proc = nullptr;
    bool modal = false;
    bool initialised = false;  // WM_INITDIALOG sent: the procedure sees messages
    bool ended = false;
    INT_PTR result = 0;
    bool fullScreen = false;   // SHInitDialog placed it
    DWORD shFlags = 0;
    bool doneButton = false;
    HWND title = nullptr;      // the title strip of a full-screen dialog
};

std::map<HWND, UiDialogState> &UiDialogs();
UiDialogState *UiFindDialog(HWND hwnd);
// Places a full-screen dialog and its title strip on the screen as it is now.
void UiPlaceFullScreenDialog(HWND dialog);
void UiRegisterDialogTitleClass();
// Shows or hides the title strip and the menu bars with their dialog.
void UiSyncDialogTitle(HWND dialog, bool shown);
