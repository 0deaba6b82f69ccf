/*
 * Brings a new fix from the serial link to the screen. OnFixUpdate moves the map position, checks
 * the speed alarm, repaints the window that got the message and last refills the statistics table
 * if it is open. RefreshStatisticsTable passes each satellite's raw fields through
 * StatisticsCellText, with one buffer serving the cells in turn.
 */
#include "app/fix_update.h"

#include <cstring>

#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "mapview/tileset_follow.h"
#include "nmea/fix_values.h"
#include "nmea/speed_alarm.h"
#include "platform/strings.h"
#include "platform/ui/dialog.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "views/statistics_dialog.h"

// A field may fill its whole width without a terminator, so the length stops at fieldWidth.
void StatisticsCellText(const char *field, int fieldWidth, wchar_t out[STATS_CELL_CHARS + 1]) {
    // Zeroed in full because the count after a failed conversion stops at the first zero.
    for (int i = 0; i <= STATS_CELL_CHARS; i++) out[i] = L'\0';
    int length = 0;
    while (length < fieldWidth && field[length] != '\0') length++;
    int n = 0;
    if (length > 0) {
        n = MultiByteToWideChar(CP_ACP, 0, field, length, out, STATS_CELL_CHARS);
        // A field too long for the cell keeps the characters that fit.
        if (n == 0) {
            while (n < STATS_CELL_CHARS && out[n] != L'\0') n++;
        }
    }
    if (n == 0) {
        out[0] = L'-';
        n = 1;
    }
    out[n] = L'\0';
}

void RefreshStatisticsTable(HWND dialog, const GpsFix &fix) {
    wchar_t text[STATS_CELL_CHARS + 1];
    for (int i = 0; i < GPS_SATELLITE_SLOTS; i++) {
        const SatelliteEntry &s = fix.satellites[i];
        StatisticsCellText(s.prn, sizeof s.prn, text);
        SetDlgItemTextW(dialog, StatisticsCellId(1 + i, 0), text);
        StatisticsCellText(s.elevation, sizeof s.elevation, text);
        SetDlgItemTextW(dialog, StatisticsCellId(1 + i, 1), text);
        StatisticsCellText(s.azimuth, sizeof s.azimuth, text);
        SetDlgItemTextW(dialog, StatisticsCellId(1 + i, 2), text);
        StatisticsCellText(s.snr, sizeof s.snr, text);
        SetDlgItemTextW(dialog, StatisticsCellId(1 + i, 3), text);
    }
}

void OnFixUpdate(HWND window) {
    const GpsFix &fix = *LinkFix();
    // Without a running link and a valid fix the maps are not moved; the alarm check and the
    // repaint still follow.
    if (LinkRunning() && LinkValidFix()) {
        double latitude, longitude;
        PositionFromFix(fix.latitude, fix.latHemisphere, fix.longitude, fix.lonHemisphere, &latitude,
                        &longitude);
        PlaceFix(latitude, longitude);
        TilesetFollowFix(latitude, longitude);
    }
    CheckSpeedAlarm(SpeedInDisplayUnit());
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    HWND dialog = statisticsDialog;
    if (dialog) RefreshStatisticsTable(dialog, fix);
}
