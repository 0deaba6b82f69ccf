// The Satellite Statistics dialog's template (108): 53 static texts, all centred: the title and
// a header row over twelve empty satellite rows. Positions are pixels for a 240-pixel-wide
// screen at LayoutUnit 15; the dialog places every control again on each size change.
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

const wchar_t *const kHeaders[STATS_COLUMNS] = {L"ID", L"Ele", L"Azi", L"SNR"};

}  // namespace

void RegisterStatisticsResources() {
    PlatformDialogControlResource controls[STATS_CELLS + 1];
    int count = 0;
    for (int column = 0; column < STATS_COLUMNS; column++) {
        for (int row = 0; row < STATS_ROWS; row++) {
            controls[count++] = {L"STATIC", row == 0 ? kHeaders[column] : nullptr, StatisticsCellId(row, column),
                                 WS_VISIBLE | SS_CENTER, 0, (2 * column + 1) * 24, 18 * (row + 1) + 15, 48, 18};
        }
    }
    controls[count++] = {L"STATIC", L"Satellite Statistics", STATS_TITLE, WS_VISIBLE | SS_CENTER, 0, 40, 7, 160, 18};
    const PlatformDialogResource dialog = {kProgramCaption, DS_PIXELS, 0, 0, 0, 240, 268, controls, count};
    PlatformRegisterDialogResource(DIALOG_STATISTICS, &dialog);
}
