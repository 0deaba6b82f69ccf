/*
 * Routes messages passed on for a dialog to the program's own handlers for commands, keys, menus
 * and layout. handled.window goes along as the target, so they act on the window the message was
 * for; messages not listed are ignored.
 */
#include "app/handled_messages.h"

#include "app/clock_timer.h"
#include "app/commands.h"
#include "app/fix_update.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/menu_rules.h"
#include "platform/win.h"
#include "resources/failure_texts.h"

void OnHandledMessage(const HandledMessage &handled) {
    HWND window = handled.window;
    switch (handled.msg) {
    case WM_APP_FIX_UPDATE: OnFixUpdate(window); return;
    // Only the statistics table takes RMC times besides the main window.
    case WM_APP_RMC_TIME: StartClockTimer(window, kStatisticsClockTimerFailure); return;
    case WM_COMMAND:
        OnCommand(window, LOWORD(handled.wParam), HIWORD(handled.wParam), reinterpret_cast<HWND>(handled.lParam));
        return;
    case WM_INITMENUPOPUP: OnInitMenuPopup(window, reinterpret_cast<HMENU>(handled.wParam)); return;
    case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(handled.wParam)); return;
    case WM_SETTINGCHANGE: Relayout(window); return;
    // A new dialog's bar lacks the items made at run time.
    case WM_INITDIALOG: RebuildMenus(window); return;
    default: return;
    }
}
