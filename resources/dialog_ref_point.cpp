// The Set Ref. Point dialog's template (111), its menu bar (104: "Insert GPS Coord." and
// "Cancel") and its texts. Positions are pixels for a 240-pixel-wide screen at LayoutUnit 15;
// the dialog places every control again on each size change.
#include "resources/program_resources.h"
#include "platform/win.h"

namespace {

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// ES_AUTOHSCROLL lets the text scroll sideways, so an entry may be longer than the 110-pixel field
// shows.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// CBS_DROPDOWNLIST allows a choice from the list but no typing, so a hemisphere can't be misspelt.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;

// The longitude block repeats the latitude block 123 pixels lower: the group box goes from 30 to
// 153, the degree row from 74 to 197. Move a row in both to keep them alike. The second box ends
// at 153 + 115 = 268, the template's height, and the text line starts below that at 283. Minute
// and second labels take the degree label's id plus 1 and 2, so 1112, 1113, 1116 and 1117 must
// stay free for them.
const PlatformDialogControlResource kControls[] = {
    {L"BUTTON", L"Enable Ref. Point", IDC_REF_ENABLED, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 11, 5, 202, 19},
    {L"BUTTON", L"Latitude", IDC_LAT_GROUP, WS_VISIBLE | BS_GROUPBOX, 0, 11, 30, 202, 115},
    {L"STATIC", L"N/S:", IDC_LAT_HEMISPHERE_LABEL, kLabel, 0, 22, 52, 50, 15},
    {L"COMBOBOX", nullptr, IDC_LAT_HEMISPHERE, kList, 0, 82, 52, 110, 60},
    {L"STATIC", L"Degree:", IDC_LAT_DEGREE_LABEL, kLabel, 0, 22, 74, 50, 15},
    {L"EDIT", nullptr, IDC_LAT_DEGREES, kEdit, 0, 82, 74, 110, 15},
    {L"STATIC", L"Minute:", IDC_LAT_DEGREE_LABEL + 1, kLabel, 0, 22, 97, 50, 15},
    {L"EDIT", nullptr, IDC_LAT_MINUTES, kEdit, 0, 82, 97, 110, 15},
    {L"STATIC", L"Second:", IDC_LAT_DEGREE_LABEL + 2, kLabel, 0, 22, 119, 50, 15},
    {L"EDIT", nullptr, IDC_LAT_SECONDS, kEdit, 0, 82, 119, 110, 15},
    {L"BUTTON", L"Longitude", IDC_LON_GROUP, WS_VISIBLE | BS_GROUPBOX, 0, 11, 153, 202, 115},
    {L"STATIC", L"E/W:", IDC_LON_HEMISPHERE_LABEL, kLabel, 0, 22, 175, 50, 15},
    {L"COMBOBOX", nullptr, IDC_LON_HEMISPHERE, kList, 0, 82, 175, 110, 60},
    {L"STATIC", L"Degree:", IDC_LON_DEGREE_LABEL, kLabel, 0, 22, 197, 50, 15},
    {L"EDIT", nullptr, IDC_LON_DEGREES, kEdit, 0, 82, 197, 110, 15},
    {L"STATIC", L"Minute:", IDC_LON_DEGREE_LABEL + 1, kLabel, 0, 22, 220, 50, 15},
    {L"EDIT", nullptr, IDC_LON_MINUTES, kEdit, 0, 82, 220, 110, 15},
    {L"STATIC", L"Second:", IDC_LON_DEGREE_LABEL + 2, kLabel, 0, 22, 242, 50, 15},
    {L"EDIT", nullptr, IDC_LON_SECONDS, kEdit, 0, 82, 242, 110, 15},
    {L"STATIC", nullptr, IDC_REF_TEXT_LINE, kLabel, 0, 0, 283, 110, 15},
};

// 40075 is the number of IDS_CANCEL and has to match the last entry of kStrings.
const PlatformSoftKeyResource kKeys[] = {
    {CMD_INSERT_GPS_COORD, nullptr, IDS_INSERT_GPS_COORD, -1, TBSTATE_ENABLED},
    {CMD_DIALOG_CANCEL, nullptr, 40075, -1, TBSTATE_ENABLED},
};

// The file browser's table gives 40075 the same text, and the two should stay equal because both
// register under one id.
const PlatformStringEntry kStrings[] = {
    {IDS_ENABLE_REF_POINT, L"Enable Ref. Point"},
    {IDS_NORTH, L"North"},
    {IDS_SOUTH, L"South"},
    {IDS_EAST, L"East"},
    {IDS_WEST, L"West"},
    {IDS_INSERT_GPS_COORD, L"Insert GPS Coord."},
    {40075, L"Cancel"},
};

}  // namespace

void RegisterRefPointDialogResources() {
    const PlatformDialogResource dialog = {L"Set Ref. Point", DS_PIXELS, 0, 0, 0, 240, 268, kControls,
                                           static_cast<int>(sizeof kControls / sizeof kControls[0])};
    PlatformRegisterDialogResource(DIALOG_REF_POINT, &dialog);
    const PlatformMenuResource bar = {nullptr, 0, kKeys, 2};
    PlatformRegisterMenuResource(MENU_REF_POINT_DIALOG, &bar);
    // The keys in kKeys carry ids without text, so this table supplies the wording of both labels.
    PlatformRegisterStringTable(kStrings, static_cast<int>(sizeof kStrings / sizeof kStrings[0]));
}
