// The texts of the GPS Setup dialog and the Bluetooth search.
#include "platform/strings.h"
#include "resources/program_resources.h"

namespace {

// IDS_BT_SEARCH_FAILED contains one %s, so the code that formats it must pass exactly one string;
// the other entries take no arguments.
const PlatformStringEntry kBluetoothStrings[] = {
    {IDS_BT_SEARCH_FAILED, L"Search Bluetooth GPS failed: %s\n\nPlease try again!"},
    {IDS_BT_TURN_ON, L"Please turn on Bluetooth first!"},
    {IDS_BT_NONE_FOUND, L"No Bluetooth GPS found!\n\nPlease make sure GPS is turned on and try again!"},
    {IDS_BT_RETRY, L"Retry"},
    {IDS_COM_AVAILABLE, L"available"},
    {IDS_COM_AUTOMATIC, L"Automatic"},
    {IDS_DEVICE_SYSTEM_SETTING, L"System Setting"},
};

}  // namespace

void RegisterBluetoothStrings() {
    // The count is derived from the array, so an added entry is registered without a second edit.
    PlatformRegisterStringTable(kBluetoothStrings, static_cast<int>(sizeof kBluetoothStrings / sizeof kBluetoothStrings[0]));
}
