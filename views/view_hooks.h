// What the fix update needs of the Satellite Statistics dialog.
//
// FIXME: the dialog is not written yet; view_hooks.cpp holds stand-ins (the dialog is never
// open) that it replaces.
#pragma once
#include "platform/types.h"

// The open Satellite Statistics dialog, or null.
HWND SatelliteStatisticsDialog();
// Sets the text of one of its table cells (the dialog's controls 1052..1102).
void SetStatisticsCellText(HWND dialog, int controlId, const wchar_t *text);
