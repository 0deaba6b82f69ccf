// What the fix update needs of the Satellite Statistics dialog.
//
// FIXME: the dialog is not written yet; view_hooks.cpp holds a stand-in (the dialog is never
// open) that it replaces.
#pragma once
#include "platform/types.h"

// The open Satellite Statistics dialog, or null.
HWND SatelliteStatisticsDialog();
