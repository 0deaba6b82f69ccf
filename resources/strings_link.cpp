// The texts of Start GPS and Stop GPS. "%s" stands for the link's error code.
#include "gps/start_stop.h"
#include "platform/strings.h"

namespace {

const PlatformStringEntry kLinkStrings[] = {
    {40092, L"Please search your Bluetooth GPS in GPS Setup first."},
    {40093, L"Start GPS failed (%s).\n\nThere may not have available COM port."},
    {40094, L"Unable to connect to the GPS (%s).\n\nPlease check the GPS connection setup and try Start GPS again."},
    {40095, L"Start GPS failed: %s\n"},
    {40096, L"GPS Disconnected!\n\nPlease check the GPS state and make sure it is within range."},
    {40097, L"Receive GPS Data Timeout!\n\nThe GPS may experience problems and need to restart.\n\n"
            L"Note: if the program stops responding, please switch off the GPS, and the program will "
            L"return to normal."},
    {40192, L"Open Bluetooth fail!"},
};

}  // namespace

void RegisterLinkStrings() {
    PlatformRegisterStringTable(kLinkStrings, static_cast<int>(sizeof kLinkStrings / sizeof kLinkStrings[0]));
}
