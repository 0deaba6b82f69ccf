// The Options dialog's template (182), the OK/Cancel menu bar (116) and the dialog's texts.
// Positions are pixels for a 240-pixel-wide screen at LayoutUnit 15; the dialog places every
// control again on each size change.
#include "resources/program_resources.h"
#include "platform/win.h"

namespace {

// Each entry ends in x, y, width and height, so the three check boxes step down by 23 pixels: 30,
// 53, 76. The drop-down's height of 60 includes its opened list, not just the closed field. The
// labels lack WS_TABSTOP because they take no input.
const PlatformDialogControlResource kOptionsControls[] = {
    {L"STATIC", L"General", IDC_GENERAL_LABEL, WS_VISIBLE | SS_LEFT, 0, 7, 7, 225, 18},
    {L"BUTTON", L"Auto switch Bluetooth on/off", IDC_AUTO_BT_POWER, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 30, 225, 18},
    {L"BUTTON", L"Keep backlight on", IDC_KEEP_BACKLIGHT, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 53, 225, 18},
    {L"BUTTON", L"Log NMEA data", IDC_LOG_NMEA, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 76, 225, 18},
    {L"STATIC", L"Storage Location:", IDC_STORAGE_LABEL, WS_VISIBLE | SS_LEFT, 0, 7, 104, 110, 18},
    {L"COMBOBOX", nullptr, IDC_STORAGE_LIST, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 7, 124, 225, 60},
};

// The labels are literals with string id 0, so this bar draws nothing from kOptionsStrings.
const PlatformSoftKeyResource kOkCancelKeys[] = {
    {IDOK, L"OK", 0, -1, TBSTATE_ENABLED},
    {CMD_DIALOG_CANCEL, L"Cancel", 0, -1, TBSTATE_ENABLED},
};

// "Storage Location:" also stands as a literal in kOptionsControls, so a change of wording has to
// be made in both places. The doubled backslash is an escape for a single one.
const PlatformStringEntry kOptionsStrings[] = {
    {IDS_STORAGE_PHONE, L"Phone"},
    {IDS_STORAGE_CARD, L"\\Storage Card"},
    {IDS_STORAGE_LOCATION, L"Storage Location:"},
};

}  // namespace

void RegisterOptionsResources() {
    const PlatformDialogResource dialog = {
        L"Options", DS_PIXELS, 0, 0, 0, 240, 268, kOptionsControls,
        static_cast<int>(sizeof kOptionsControls / sizeof kOptionsControls[0])};
    PlatformRegisterDialogResource(DIALOG_OPTIONS, &dialog);
    // The bar has no pop-up items, hence null and 0, which fits the -1 in both keys.
    const PlatformMenuResource bar = {nullptr, 0, kOkCancelKeys, 2};
    PlatformRegisterMenuResource(MENU_OK_CANCEL, &bar);
    PlatformRegisterStringTable(kOptionsStrings, static_cast<int>(sizeof kOptionsStrings / sizeof kOptionsStrings[0]));
}
