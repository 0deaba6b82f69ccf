// The GPS Setup dialog (113), run modally by command 40043 and key F8 while the GPS is stopped.
//
// FIXME: the dialog is not written yet; gps_setup_hook.cpp holds a stand-in that does nothing.
#pragma once
#include "platform/types.h"

void ShowGpsSetup(HWND window);
