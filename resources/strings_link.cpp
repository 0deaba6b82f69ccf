// The texts of Start GPS and Stop GPS. "%s" stands for the link's error code.
#include "platform/strings.h"
#include "resources/program_resources.h"

namespace {

// Three of these texts contain one %s each and must be formatted with one argument; the rest are
// shown as they are. The timeout text is one string made of adjacent literals, so the space after
// "will" is what separates it from "return".
const PlatformStringEntry kLinkStrings[] = {
    {IDS_SEARCH_GPS_FIRST, L"Please search your Bluetooth GPS in GPS Setup first."},
    {IDS_START_NO_COM_PORT, L"Start GPS failed (%s).\n\nThere may not have available COM port."},
    {IDS_UNABLE_TO_CONNECT, L"Unable to connect to the GPS (%s).\n\nPlease check the GPS connection setup and try Start GPS again."},
    {IDS_START_GPS_FAILED, L"Start GPS failed: %s\n"},
    {IDS_GPS_DISCONNECTED, L"GPS Disconnected!\n\nPlease check the GPS state and make sure it is within range."},
    {IDS_GPS_DATA_TIMEOUT, L"Receive GPS Data Timeout!\n\nThe GPS may experience problems and need to restart.\n\n"
            L"Note: if the program stops responding, please switch off the GPS, and the program will "
            L"return to normal."},
    {IDS_OPEN_BLUETOOTH_FAIL, L"Open Bluetooth fail!"},
};

}  // namespace

// RegisterProgramStrings calls this too, so the same table can be registered more than once.
void RegisterLinkStrings() {
    PlatformRegisterStringTable(kLinkStrings, static_cast<int>(sizeof kLinkStrings / sizeof kLinkStrings[0]));
}
