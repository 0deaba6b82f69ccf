// The labels of the views.
#include "platform/strings.h"
#include "resources/program_resources.h"

namespace {

const PlatformStringEntry kViewStrings[] = {
    {IDS_ALT, L"Alt"},
    {IDS_SPEED, L"Speed"},
    {IDS_COURSE, L"Course"},
    {IDS_SAT_VIEW, L"Sat. View"},
    {IDS_ALARM, L"Alarm"},
    {IDS_OFF, L"OFF"},
};

}  // namespace

void RegisterViewStrings() {
    PlatformRegisterStringTable(kViewStrings, static_cast<int>(sizeof kViewStrings / sizeof kViewStrings[0]));
    // RegisterProgramStrings does not name the Map view's warnings itself, so without this call
    // start-up would leave them out of the string table.
    RegisterMapViewStrings();
}
