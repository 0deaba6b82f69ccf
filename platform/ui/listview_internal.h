// Platform-internal: a list view's rows and selection for dumps, and the runner's actions.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

struct UiListViewInfo {
    std::vector<std::vector<std::wstring>> rows;  // the cells of each row
    int selected = -1;
    int focused = -1;
    int top = 0;    // first row shown
    int page = 0;   // rows that fit
};
bool UiListViewSnapshot(HWND hwnd, UiListViewInfo *out);
// Selects and focuses a row as a tap would (notifying), without activating it.
bool UiListViewSelectAsUser(HWND hwnd, int row);
// Activates the focused row as Enter does (NM_RETURN, LVN_ITEMACTIVATE).
bool UiListViewActivateFocused(HWND hwnd);
