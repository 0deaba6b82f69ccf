// The browser's size column and its rules on names and folders.
#include <string>

#include <gtest/gtest.h>

#include "mapmodel/browser_text.h"
#include "mapmodel/file_size_format.h"
#include "platform/strings.h"

namespace {

// Checks the text helpers of the file browser with tables of inputs and expected strings: sizes,
// the extensions listed in each mode, the shortened folder line and the split into parent and
// folder. The helpers write wide text into buffers supplied by the test, and Narrow turns it into
// a std::string so that it can be compared and printed. Narrow needs terminated input and suits
// only plain ASCII, because it converts character by character.
std::string Narrow(const wchar_t *w) { return std::string(w, w + std::wcslen(w)); }

// A unit is kept up to and including 1024 of it, so 1024 bytes stay in B and 1025 become 1.00K.
// Decimals follow the value before rounding: 10239 bytes are just under 10K and print as 10.00K,
// while 10240 print as 10.0K.
TEST(FormatFileSize, GivesTheUnitAndDecimalsOfEachRange) {
    const struct {
        uint64_t bytes;
        const char *text;
    } cases[] = {
        {0, "0B"},           {1024, "1024B"},        {1025, "1.00K"},     {10239, "10.00K"},
        {10240, "10.0K"},    {102399, "100.0K"},     {102400, "100K"},    {1048576, "1024K"},
        {1048577, "1.00M"},  {1073741824, "1024M"},  {1073741825, "1.00G"}, {5368709120ull, "5.00G"},
        {107374182400ull, "100G"},
    };
    for (const auto &c : cases) {
        wchar_t text[FILE_SIZE_TEXT_CHARS];
        FormatFileSize(c.bytes, text);
        EXPECT_EQ(Narrow(text), c.text) << c.bytes;
    }
}

// The dot belongs to the match and the extension must end the name, so .bmp is listed but bmp and
// x.logs are not. Modes 0 and 4 list nothing.
TEST(BrowserText, EachModeListsItsExtensionsWithoutRegardToCase) {
    const struct {
        int mode;
        const wchar_t *name;
        int listed;
    } cases[] = {
        {BROWSE_MAP_IMAGES, L"map.BMP", 1},   {BROWSE_MAP_IMAGES, L"Map.bmp", 1},  {BROWSE_MAP_IMAGES, L"a.jpg", 1},
        {BROWSE_MAP_IMAGES, L"a.Png", 1},     {BROWSE_MAP_IMAGES, L"a.GIF", 1},    {BROWSE_MAP_IMAGES, L"map.jpeg", 0},
        {BROWSE_MAP_IMAGES, L"a.log", 0},     {BROWSE_MAP_IMAGES, L".bmp", 1},     {BROWSE_MAP_IMAGES, L"bmp", 0},
        {BROWSE_TRACK_LOGS, L"x.LOG", 1},     {BROWSE_TRACK_LOGS, L"x.logs", 0},   {BROWSE_TRACK_LOGS, L"log", 0},
        {BROWSE_POI_FILES, L"Fuel.csv", 1},   {BROWSE_POI_FILES, L"Fuel.CSV", 1},  {BROWSE_POI_FILES, L"a.log", 0},
        {0, L"x.log", 0},                     {4, L"x.csv", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(BrowseModeListsFile(c.mode, c.name), c.listed) << Narrow(c.name) << " " << c.mode;
}

// A longer folder becomes three dots and its last 27 characters, which makes 30 again. The cut
// ignores folder boundaries, so My Documents can be left as nts.
TEST(BrowserText, TheTopLineShowsThirtyCharactersAtMost) {
    const struct {
        const wchar_t *folder;
        const char *shown;
    } cases[] = {
        {L"\\", "\\"},
        {L"\\abcdefghijklmn\\opqrstuvwxyz0\\", "\\abcdefghijklmn\\opqrstuvwxyz0\\"},      // 30
        {L"\\abcdefghijklmn\\opqrstuvwxyz01\\", "...defghijklmn\\opqrstuvwxyz01\\"},       // 31
        {L"\\My Documents\\My GPS\\Referent Points\\", "...nts\\My GPS\\Referent Points\\"},
    };
    for (const auto &c : cases) {
        wchar_t text[MAX_PATH];
        BrowserTopLineText(c.folder, text);
        EXPECT_EQ(Narrow(text), c.shown);
    }
}

TEST(BrowserText, TheParentOfAFolderAndTheFolderLeft) {
    const struct {
        const wchar_t *folder;
        int split;
        const char *parent;
        const char *left;
    } cases[] = {
        {L"\\", 0, "", ""},
        {L"\\A\\", 1, "\\", "A"},
        {L"\\A\\B\\", 1, "\\A\\", "B"},
        {L"\\My Documents\\My GPS\\", 1, "\\My Documents\\", "My GPS"},
    };
    for (const auto &c : cases) {
        wchar_t parent[MAX_PATH], left[MAX_PATH];
        EXPECT_EQ(SplitParentFolder(c.folder, parent, left), c.split) << Narrow(c.folder);
        // Both buffers start uninitialised and are read even for the root, where the split returns
        // 0, so the function must write terminated text to them in that case too.
        EXPECT_EQ(Narrow(parent), c.parent);
        EXPECT_EQ(Narrow(left), c.left);
    }
}

}  // namespace
