/*
 * Lets the user pick a track log and makes it the viewed one. ViewTrackLogFile browses, swaps in
 * the new path and title and has ReadViewedLog fill the lists, going back to the old names if that
 * fails. CloseViewedLog empties all of it under trackLock.
 */
#include "mapview/track_viewing.h"

#include <cwchar>

#include "mapview/track_lists.h"
#include "mapmodel/file_browser.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "shell/text_copy.h"
#include "platform/win.h"
#include "resources/program_resources.h"

int OpenTrackLogForViewing(HWND window, wchar_t path[MAX_PATH], wchar_t title[MAX_PATH]) {
    wchar_t caption[64];
    LoadStringW(GetModuleHandleW(nullptr), IDS_OPEN_FILE, caption, 64);
    browseMode = BROWSE_TRACK_LOGS;
    if (!BrowseForFile(window, caption, path, title)) return 0;
    if (trackLogPath[0] != 0 && std::wcscmp(path, trackLogPath) == 0) {
        wchar_t format[128];
        LoadStringW(GetModuleHandleW(nullptr), IDS_LOG_BEING_RECORDED, format, 128);
        wchar_t text[MAX_PATH + 128];
        // The format's %s takes the chosen file's name.
        const wchar_t *at = std::wcsstr(format, L"%s");
        // The text is joined by hand, so the loaded string never serves as a format itself. With
        // "Log %s is open" and a.log, at - format is 4: "Log ", "a.log", then " is open" from at +
        // 2.
        if (at) {
            std::swprintf(text, MAX_PATH + 128, L"%.*ls%ls%ls", static_cast<int>(at - format), format, title, at + 2);
        } else {
            CopyText(text, MAX_PATH + 128, format);
        }
        MessageBoxW(window, text, kProgramCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
}

int ViewTrackLogFile(HWND window) {
    wchar_t path[MAX_PATH], title[MAX_PATH];
    if (!OpenTrackLogForViewing(window, path, title)) return 0;
    wchar_t oldPath[MAX_PATH], oldTitle[MAX_PATH];
    // ReadViewedLog takes its file from viewedLogPath, so the new path must be in place before the
    // read and the old one kept for a failure.
    CopyText(oldPath, viewedLogPath);
    CopyText(oldTitle, viewedLogTitle);
    CopyText(viewedLogPath, path);
    CopyText(viewedLogTitle, title);
    if (ReadViewedLog(window)) return 1;
    // The lists still hold the log viewed before: so must its name.
    CopyText(viewedLogPath, oldPath);
    CopyText(viewedLogTitle, oldTitle);
    return 0;
}

void CloseViewedLog() {
    EnterTrackLock();
    viewedLogLoaded = 0;
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    viewedLogPath[0] = 0;
    viewedLogTitle[0] = 0;
    viewedLogSource = TRACK_SOURCE_LOG;
    viewedLogSkipped = 0;
    LeaveTrackLock();
}
