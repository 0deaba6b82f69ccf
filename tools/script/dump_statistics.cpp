// Dump section "statistics": the Satellite Statistics table while it is open, and whether it
// receives the fix updates (the notification window).
//
//   "statistics":{"open":true,"notificationWindow":true,
//                 "title":{"text":"Satellite Statistics","rect":[40,7,200,25]},
//                 "cells":{"1051":{"text":"ID","rect":[24,33,72,51]},...,"1102":{"text":"-",...}}}
//   "statistics":{"open":false,"notificationWindow":false}
//
// Rectangles are in the dialog's client pixels: left, top, right, bottom.
#include <string>

#include "shell/notify_window.h"
#include "platform/win.h"
#include "tools/script/script_registry.h"
#include "views/statistics_dialog.h"
#include "views/statistics_layout.h"

namespace {

// Reads text and position from the live control, not from the layout tables. An id the dialog does
// not have still gives an object, with empty text and a rectangle of zeros.
void WriteControl(JsonWriter &out, HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // The size counts the terminator, so a text longer than 63 characters is cut.
    wchar_t text[64] = L"";
    GetDlgItemTextW(dialog, id, text, 64);
    RECT r = {0, 0, 0, 0};
    if (control) {
        GetWindowRect(control, &r);
        // GetWindowRect answers in screen pixels and ScreenToClient converts one point at a time,
        // hence the two corners. With the client area starting at (0,26) on the screen, 40,33 to
        // 200,51 becomes 40,7 to 200,25.
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ScreenToClient(dialog, &corners[0]);
        ScreenToClient(dialog, &corners[1]);
        r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    out.BeginObject();
    out.Member("text", text);
    out.Key("rect");
    out.BeginArray();
    out.Number(static_cast<int>(r.left));
    out.Number(static_cast<int>(r.top));
    out.Number(static_cast<int>(r.right));
    out.Number(static_cast<int>(r.bottom));
    out.EndArray();
    out.EndObject();
}

void WriteStatistics(JsonWriter &out) {
    // The handle is read once, so the flags and the cells below speak of the same dialog.
    HWND dialog = statisticsDialog;
    out.BeginObject();
    out.MemberBool("open", dialog != nullptr);
    // The null test matters: with the dialog closed and no notification window set, two nulls
    // would compare equal and give true.
    out.MemberBool("notificationWindow", dialog != nullptr && notificationWindow.load() == dialog);
    if (dialog) {
        out.Key("title");
        WriteControl(out, dialog, STATS_TITLE);
        out.Key("cells");
        out.BeginObject();
        // Goes down each column before the next; the ids become text because JSON keys must be
        // strings.
        for (int column = 0; column < STATS_COLUMNS; column++)
            for (int row = 0; row < STATS_ROWS; row++) {
                const int id = StatisticsCellId(row, column);
                out.Key(std::to_string(id).c_str());
                WriteControl(out, dialog, id);
            }
        out.EndObject();
    }
    out.EndObject();
}

// Registers the writer under "statistics" during static initialization.
DumpSectionRegistration statisticsSection("statistics", WriteStatistics);

}  // namespace
