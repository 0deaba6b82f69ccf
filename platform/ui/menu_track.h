// Platform-internal: an open pop-up menu and its modal loop, shared by TrackPopupMenu and the
// soft-key bar.
#pragma once
#include <vector>

#include "platform/ui/menu_layout.h"
#include "platform/ui/menu_model.h"

struct UiTrackRequest {
    HWND owner = nullptr;       // gets WM_INITMENUPOPUP and the WM_COMMAND
    HMENU menu = nullptr;
    int positionInParent = 0;   // LOWORD(lParam) of the first WM_INITMENUPOPUP
    UINT flags = 0;             // TPM_*
    bool atKey = false;         // above a soft key (else at `point`)
    RECT key = {};              // the soft key, screen coordinates
    bool rightKey = false;
    POINT point = {};
    bool byKey = false;         // opened by a key: the first item starts highlighted
    HWND bar = nullptr;         // the bar the menu belongs to, if any
    int barKey = -1;
};

struct UiTrackResult {
    bool shown = false;
    bool chosen = false;
    UINT command = 0;
    bool cancelledByTap = false;
    POINT tap = {};             // screen point of the tap that closed the menu
    int switchToKey = -1;       // a soft key pressed while open: the bar opens that one next
};

// Opens the menu and runs the thread's messages until it closes. Nothing is posted; the caller
// sends the command. Fails (shown false) while another menu is open or for a bad menu / owner.
UiTrackResult UiTrackMenu(const UiTrackRequest &request);
// Closes an open menu without a choice; its loop ends soon. Modal loops call it when they start.
void UiCancelMenu();

// What is open, for the dump: each level's menu, screen rectangle, items and highlighted row.
struct UiOpenMenuLevel {
    HMENU menu;
    RECT rect;
    int selected;
    std::vector<UiMenuItem> items;
};
bool UiMenuIsOpen();
std::vector<UiOpenMenuLevel> UiOpenMenuLevels();
// The bar and soft key the open menu came from (null when it came from TrackPopupMenu).
HWND UiOpenMenuBar(int *key);
