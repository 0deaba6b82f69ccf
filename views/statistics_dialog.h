// The Satellite Statistics table (dialog 108): the satellites in view as text, one row each with
// PRN, elevation, azimuth and SNR, in a full-screen modal dialog with the main window's menu bar.
//
// While it is open it stands in for the main window: it is the notification window of the fix
// updates and the clock's resynchronisation, and it passes its commands, keys and menu pop-ups
// to the main window's handlers with itself as the window. The view commands, Load Map, View Log
// File and Exit end it (app/commands.cpp).
#pragma once
#include "platform/types.h"

// The open dialog; null while none is, and from the moment it is ended.
extern HWND statisticsDialog;

// Runs the dialog modally over `owner` until it is ended; returns EndDialog's result.
INT_PTR RunStatisticsDialog(HWND owner);
INT_PTR StatisticsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

