// The Map view's warnings.
#include "platform/strings.h"
#include "resources/program_resources.h"

namespace {

// Only the loading text has a %s, which needs one argument.
const PlatformStringEntry kMapViewStrings[] = {
    {IDS_SET_TWO_REF_POINTS, L"Please set at least two ref. points!"},
    {IDS_OUT_OF_RANGE, L"Out of range!"},
    {IDS_LOADING_MAP_FAILED, L"Loading %s failed! There may not have enough memory!"},
};

}  // namespace

// Start-up gets here through RegisterViewStrings, not by a direct call from
// RegisterProgramStrings.
void RegisterMapViewStrings() {
    PlatformRegisterStringTable(kMapViewStrings, static_cast<int>(sizeof kMapViewStrings / sizeof kMapViewStrings[0]));
}
