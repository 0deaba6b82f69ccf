// The string table: every text the user reads that is not a fixed format. The texts of Start
// GPS and Stop GPS are registered with them (resources/strings_link.cpp).
#include "platform/strings.h"
#include "resources/program_resources.h"

namespace {

const PlatformStringEntry kStrings[] = {
    {IDS_OK, L"OK"},
    {IDS_BLANK, L"_Blank"},
    {IDS_CANCEL, L"Cancel"},
    {IDS_MENU, L"Menu"},
    {IDS_VIEW, L"View"},
    {IDS_EXIT_QUESTION, L"Do you really want to exit the program?"},
    {IDS_STOP_GPS_ITEM, L"Stop GPS\t[0]"},
    {IDS_START_GPS_ITEM, L"Start GPS\t[0]"},
    {IDS_CLOSE_LOG_PREFIX, L"Close "},
    {IDS_LOAD_MAP_FIRST, L"Please load map first!"},
    {IDS_LOG_BEING_RECORDED, L"Cannot open %s, it is already opened for logging!"},
};

}  // namespace

void RegisterProgramStrings() {
    PlatformRegisterStringTable(kStrings, static_cast<int>(sizeof kStrings / sizeof kStrings[0]));
    RegisterLinkStrings();
    RegisterViewStrings();
}
