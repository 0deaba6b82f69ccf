// The command handler: every menu item, soft key and the keys that send commands end here, from
// the main window and from the Satellite Statistics dialog (which passes itself as `window`).
// After most commands the window it was called for is redrawn.
#pragma once
#include "platform/types.h"

// WM_COMMAND: the command number, its notification code and the control it came from.
void OnCommand(HWND window, int command, int code, HWND control);

// Reference-point picking: the menu bar becomes 103 with "OK" and "Cancel" until the point is
// confirmed or the pick cancelled.
void EnterRefPointPicking(HWND window);
// After the Set Ref. Point dialog of a pick has closed with `result`: arrowKeyMode back to its
// saved value; with IDOK the main menu bar returns (and is rebuilt), else the pick goes on and
// the left key reads "OK" again.
void FinishRefPointDialog(HWND window, INT_PTR result);

// Replaces `window`'s menu bar with a fresh one from menu resource `menuId`.
void ReplaceMenuBar(HWND window, int menuId);
// After menu bar 101 has been made again: puts back the items that exist only at run time (the
// loaded map, Start or Stop GPS, the viewed track file).
void RebuildMenus(HWND window);

// Menu texts that carry a name: "%s\t[5]" with the map's name, "Close " + the log's title.
// `out` holds `size` characters; the text is cut to fit.
void LoadedMapItemText(const wchar_t *mapName, wchar_t *out, int size);
void CloseLogItemText(const wchar_t *title, wchar_t *out, int size);

// The Exit command (40003): asks first; with Yes the program saves, stops and ends.
void ExitProgram(HWND window);
// What Exit does after Yes: options saved, timers killed, the link stopped, the radio and the
// backlight given back, the main window destroyed. Also the answer to the desktop's WM_CLOSE
// (the close button, logging out, SIGTERM), which asks nothing.
void ShutDownProgram(HWND window);
