// The file browser's empty full-screen template (112), its menu bar (115: "Up" and "Cancel")
// and its texts.
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

// Both labels are null here and named by string id, so kBrowserStrings has to hold the two ids.
// The -1 ties a key to no pop-up; the main bar's keys carry 0 and 1 for theirs.
const PlatformSoftKeyResource kBrowserKeys[] = {
    {CMD_BROWSE_UP, nullptr, IDS_BROWSE_UP, -1, TBSTATE_ENABLED},
    {IDCANCEL, nullptr, IDS_CANCEL, -1, TBSTATE_ENABLED},
};

const PlatformStringEntry kBrowserStrings[] = {
    {IDS_BROWSE_MAPS, L" Maps [BMP, JPG, GIF, PNG, MBTiles]"},
    {IDS_BROWSE_TRACK_LOGS, L" Track Log [*.log]"},
    {IDS_OPEN_FILE, L"Open File"},
    {IDS_BROWSE_UP, L"Up"},
    {IDS_CANCEL, L"Cancel"},
};

}  // namespace

void RegisterFileBrowserResources() {
    const PlatformDialogResource dialog = {L"", DS_PIXELS, 0, 0, 0, 240, 268, nullptr, 0};
    PlatformRegisterDialogResource(DIALOG_FILE_BROWSER, &dialog);
    // The key count is written by hand and must follow kBrowserKeys, while the string count below
    // follows its array.
    const PlatformMenuResource bar = {nullptr, 0, kBrowserKeys, 2};
    PlatformRegisterMenuResource(MENU_FILE_BROWSER, &bar);
    PlatformRegisterStringTable(kBrowserStrings, static_cast<int>(sizeof kBrowserStrings / sizeof kBrowserStrings[0]));
}
