/*
 * Holds the browser's text rules apart from its windows: name matching, display text and path
 * splitting. The functions keep no state and write only into the caller's buffers. The extension
 * test and the browser's sorting share one case-blind comparison.
 */
#include "mapmodel/browser_text.h"

#include <cwchar>
#include <cwctype>

#include "shell/text_copy.h"
#include "platform/win.h"

int CompareNamesNoCase(const wchar_t *a, const wchar_t *b) {
    // The first differing letter decides. The closing zero is compared too, so "map" comes before
    // "map1".
    for (;; a++, b++) {
        wint_t x = std::towlower(static_cast<wint_t>(*a)), y = std::towlower(static_cast<wint_t>(*b));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

int BrowseModeListsFile(int mode, const wchar_t *name) {
    static const wchar_t *const kMaps[] = {L".BMP", L".JPG", L".PNG", L".GIF", nullptr};
    // GPX from other programs sits beside the track logs and the POI files.
    static const wchar_t *const kLogs[] = {L".log", L".gpx", nullptr};
    static const wchar_t *const kPoi[] = {L".csv", L".gpx", nullptr};
    const wchar_t *const *list = mode == BROWSE_MAP_IMAGES ? kMaps
                                 : mode == BROWSE_TRACK_LOGS ? kLogs
                                 : mode == BROWSE_POI_FILES  ? kPoi
                                                             : nullptr;
    if (!list || !name) return 0;
    size_t length = std::wcslen(name);
    // Tilesets carry a longer extension than the four characters of the image types.
    if (mode == BROWSE_MAP_IMAGES && length >= 8 && CompareNamesNoCase(name + length - 8, L".mbtiles") == 0) return 1;
    // A shorter name would make the pointer below start before the string.
    if (length < 4) return 0;
    for (; *list; list++)
        if (CompareNamesNoCase(name + length - 4, *list) == 0) return 1;
    return 0;
}

void BrowseModeText(int mode, wchar_t *out, int size) {
    if (size <= 0) return;
    // A mode without a text leaves this empty string.
    out[0] = 0;
    if (mode == BROWSE_MAP_IMAGES) LoadStringW(GetModuleHandleW(nullptr), IDS_BROWSE_MAPS, out, size);
    else if (mode == BROWSE_TRACK_LOGS) LoadStringW(GetModuleHandleW(nullptr), IDS_BROWSE_TRACK_LOGS, out, size);
    else if (mode == BROWSE_POI_FILES) CopyText(out, static_cast<size_t>(size), L" POI [*.csv]");
}

void BrowserTopLineText(const wchar_t *folder, wchar_t out[MAX_PATH]) {
    size_t length = std::wcslen(folder);
    if (length <= BROWSER_TOP_LINE_CHARS) {
        CopyText(out, MAX_PATH, folder);
        return;
    }
    // A folder of 31 characters loses its first four and shows as 30: three dots and the last 27.
    std::swprintf(out, MAX_PATH, L"...%ls", folder + length - BROWSER_TOP_LINE_TAIL);
}

int SplitParentFolder(const wchar_t *folder, wchar_t parent[MAX_PATH], wchar_t left[MAX_PATH]) {
    parent[0] = 0;
    left[0] = 0;
    size_t length = std::wcslen(folder);
    if (length <= 1) return 0;
    // Without its final "\" the folder's last component follows the last remaining "\".
    size_t end = folder[length - 1] == L'\\' ? length - 1 : length;
    // For "\Card\Maps\" end is 10 and cut walks back to 6, which gives the parent "\Card\" and the
    // name "Maps".
    size_t cut = end;
    while (cut > 0 && folder[cut - 1] != L'\\') cut--;
    // Without any "\" before the last component there is no parent, and both outputs stay empty.
    if (cut == 0) return 0;
    CopyText(parent, MAX_PATH, folder, cut);
    CopyText(left, MAX_PATH, folder + cut, end - cut);
    return 1;
}
