#include "app/start_stop.h"

#include <cstring>
#include <cwchar>

#include "shell/format_message.h"
#include "mapview/track_lists.h"
#include "gps/link_timers.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "shell/options_file.h"
#include "shell/settings.h"
#include "gps/radio_mode.h"
#include "gps/serial_link.h"
#include "gps/virtual_port.h"
#include "mapmodel/map_state.h"
#include "mapview/tileset_follow.h"
#include "mapview/track_log.h"
#include "mapview/track_timer.h"
#include "nmea/gps_fix.h"
#include "shell/text_copy.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

namespace {

// withCause: the failure came from the platform, whose reason becomes the last line.
void ShowLinkMessage(HWND owner, UINT stringId, UINT icon, const wchar_t *code = nullptr, bool withCause = false) {
    wchar_t format[512];
    LoadStringW(GetModuleHandleW(nullptr), stringId, format, 512);
    wchar_t text[1100];
    FormatMessageWithCode(format, code, text, 1100);
    if (withCause) AppendFailureCause(text, 1100);
    MessageBoxW(owner, text, kProgramCaption, MB_OK | icon);
}

// The texts are normally registered at start-up; a start without it still shows them.
void EnsureLinkStrings() {
    wchar_t probe[2];
    if (LoadStringW(GetModuleHandleW(nullptr), IDS_UNABLE_TO_CONNECT, probe, 2) == 0) RegisterLinkStrings();
}

void SetWaitCursor(bool wait) { SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

}  // namespace

void StartGps(HWND window) {
    EnsureLinkStrings();
    // A second start would reopen the port under the running reader.
    if (serialLink.running) {
        SetStartStopMenuItem(window, 1);
        return;
    }
    Redraw(window);
    // A reconnect attempt the last stop abandoned may still hold the port.
    if (!AwaitAbandonedAttempts(&serialLink)) {
        ShowLinkMessage(window, IDS_UNABLE_TO_CONNECT, MB_ICONINFORMATION, serialLink.errorCode);
        return;
    }
    ChooseFoundReceiver(1);

    if (settings.autoBluetoothPower) {
        SetWaitCursor(true);
        SwitchRadioOnIfOff(window);
        SetWaitCursor(false);
    }

    if (settings.useBluetooth) {
        if (settings.btDeviceAddress == 0) {
            ShowLinkMessage(window, IDS_SEARCH_GPS_FIRST, MB_ICONINFORMATION);
            return;
        }
        if (!RegisterVirtualPort(&serialLink)) {
            ShowLinkMessage(window, IDS_START_NO_COM_PORT, MB_ICONERROR, serialLink.errorCode);
            return;
        }
    } else {
        std::swprintf(serialLink.portName, LINK_PORT_NAME_CHARS, L"COM%d:", ValidComPort(settings.comPort));
    }

    if (!OpenPort(&serialLink)) {
        ShowLinkMessage(window, IDS_UNABLE_TO_CONNECT, MB_ICONINFORMATION, serialLink.errorCode, true);
        return;
    }
    if (!StartReader(&serialLink)) {
        ShowLinkMessage(window, IDS_START_GPS_FAILED, MB_ICONERROR, serialLink.errorCode);
        return;
    }

    SetStartStopMenuItem(window, 1);
    StartBlinkTimer(window);

    settings.showTrack = 1;
    if (settings.trackLoggerEnabled) StartTrackLog(window);

    if (StartTrackTimer(window) == 0)
        MessageBoxW(window, kTrackTimerStartFailure, kProgramCaption,
                    MB_OK | MB_ICONERROR);

    Redraw(window);
}

void StopGps(HWND window) {
    EnsureLinkStrings();
    EnterTrackLock();
    KillTrackTimer();
    KillClockTimer();
    KillBlinkTimer();
    Clear(&recordedTrackWorld);
    Clear(&recordedTrackMap);
    ClearTrackLogPath();
    LeaveTrackLock();

    const int reason = StopLink(&serialLink);
    // A time synchronisation handled while the reader was being joined may have restarted it.
    KillClockTimer();
    if (reason == STOP_REASON_DISCONNECTED) ShowLinkMessage(window, IDS_GPS_DISCONNECTED, MB_ICONERROR);
    else if (reason == STOP_REASON_TIMEOUT) ShowLinkMessage(window, IDS_GPS_DATA_TIMEOUT, MB_ICONERROR);

    DiscardTilesetRebuild();
    ClearFixGroups(&serialLink.fix);
    mapModel.FixOnWorld = MapPoint{};
    mapModel.FixOnMap = MapPoint{};
    ResetMapViews(MapImageLoaded() ? 1 : 0, 1);

    SetStartStopMenuItem(window, 0);
    // The crossed icon, the empty map and the stopped clock show at once, whoever stopped.
    Redraw(window);
}
