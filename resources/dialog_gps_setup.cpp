// The GPS Setup dialog's template (113) and its menu bar (102, "Search" and "Cancel").
// Positions are pixels for a 240-pixel-wide screen at LayoutUnit 15; the dialog places every
// control again on each size change.
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

const PlatformDialogControlResource kGpsSetupControls[] = {
    {L"BUTTON", L"Auto Search", IDC_AUTO_SEARCH, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 7, 210, 18},
    {L"STATIC", L"Device:", IDC_DEVICE_LABEL, WS_VISIBLE | SS_LEFT, 0, 15, 40, 210, 18},
    {L"COMBOBOX", nullptr, IDC_DEVICE_LIST, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 15, 58, 210, 120},
    {L"STATIC", L"COM Port:", IDC_COM_LABEL, WS_VISIBLE | SS_LEFT, 0, 15, 84, 210, 18},
    {L"COMBOBOX", nullptr, IDC_COM_LIST, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 15, 102, 210, 120},
    {L"STATIC", L"Baudrate:", IDC_BAUD_LABEL, WS_VISIBLE | SS_LEFT, 0, 15, 127, 210, 18},
    {L"COMBOBOX", nullptr, IDC_BAUD_LIST, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 15, 145, 210, 120},
};

const PlatformSoftKeyResource kGpsSetupKeys[] = {
    {IDM_BT_SEARCH, L"Search", 0, -1, TBSTATE_ENABLED},
    {IDM_BT_SETUP_CANCEL, L"Cancel", 0, -1, TBSTATE_ENABLED},
};

}  // namespace

void RegisterGpsSetupResources() {
    const PlatformDialogResource dialog = {
        L"GPS Setup", DS_PIXELS, 0, 0, 0, 240, 268, kGpsSetupControls,
        static_cast<int>(sizeof kGpsSetupControls / sizeof kGpsSetupControls[0])};
    PlatformRegisterDialogResource(DIALOG_GPS_SETUP, &dialog);
    const PlatformMenuResource bar = {nullptr, 0, kGpsSetupKeys, 2};
    PlatformRegisterMenuResource(MENU_GPS_SETUP, &bar);
    RegisterBluetoothStrings();
}
