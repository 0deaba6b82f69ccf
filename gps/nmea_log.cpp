/*
 * Builds the path of the raw receiver log and appends batches to it. BuildNmeaLogPath joins a
 * folder chosen from the settings with a name made from local time, then stores the result in
 * link->logPath. AppendNmeaLog copies that path for each batch, so a rebuilt path takes effect at
 * the next one. The link's lock guards the path on both sides.
 */
#include "gps/nmea_log.h"

#include <cwchar>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "shell/text_copy.h"
#include "platform/win.h"

namespace {

// The NMEA log folder of the chosen storage, or false when the path is to be left as it is.
bool LogFolder(wchar_t folder[MAX_PATH]) {
    if (ValidStorageLocation(settings.storageLocation) == 0) {
        wchar_t documents[MAX_PATH] = {};
        if (!SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, FALSE)) return false;
        std::swprintf(folder, MAX_PATH, L"%ls\\My GPS\\NMEA0183", documents);
        return true;
    }
    if (!settings.storageCardPresent) return false;
    CopyText(folder, MAX_PATH, L"\\Storage Card\\My Documents\\My GPS\\NMEA0183");
    return true;
}

void WriteAll(HANDLE file, const char *bytes, int length) {
    if (bytes == nullptr || length <= 0) return;
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

// The name takes 28 characters for a four-digit year: the backslash, 14 digits and the 13 of the
// suffix. With the terminator that is 29 of the 32 available.
void NmeaLogFileName(const SYSTEMTIME &local, wchar_t name[NMEA_LOG_NAME_CHARS]) {
    wchar_t year[8], month[4], day[4], hour[4], minute[4], second[4];
    std::swprintf(year, 8, L"%d", local.wYear);
    std::swprintf(month, 4, L"%02d", local.wMonth);
    std::swprintf(day, 4, L"%02d", local.wDay);
    std::swprintf(hour, 4, L"%02d", local.wHour);
    std::swprintf(minute, 4, L"%02d", local.wMinute);
    std::swprintf(second, 4, L"%02d", local.wSecond);
    std::swprintf(name, NMEA_LOG_NAME_CHARS, L"\\%ls%ls%ls%ls%ls%ls_NMEA0183.log", year, month, day,
                  hour, minute, second);
}

void BuildNmeaLogPath(SerialLink *link) {
    SYSTEMTIME utc = {}, local = {};
    FILETIME utcFile = {}, localFile = {};
    GetSystemTime(&utc);
    // A failed conversion returns before logPath is touched, so the earlier path stays in use.
    if (!SystemTimeToFileTime(&utc, &utcFile) || !FileTimeToLocalFileTime(&utcFile, &localFile) ||
        !FileTimeToSystemTime(&localFile, &local))
        return;
    wchar_t folder[MAX_PATH];
    if (!LogFolder(folder)) return;
    wchar_t name[NMEA_LOG_NAME_CHARS];
    NmeaLogFileName(local, name);
    wchar_t path[LINK_LOG_PATH_CHARS];
    std::swprintf(path, LINK_LOG_PATH_CHARS, L"%ls%ls", folder, name);
    // The reader thread reads the path at each batch.
    EnterCriticalSection(&link->lock);
    CopyText(link->logPath, path);
    LeaveCriticalSection(&link->lock);
}

void AppendNmeaLog(SerialLink *link, const char *bytes, int length, const char *more, int moreLength) {
    wchar_t path[LINK_LOG_PATH_CHARS];
    // The lock covers only the copy, so slow file work never holds up a thread that needs it.
    EnterCriticalSection(&link->lock);
    CopyText(path, link->logPath);
    LeaveCriticalSection(&link->lock);
    if (path[0] == 0) return;
    // Share mode 0 makes the open fail while another handle has the file open, and this batch is
    // then skipped.
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // The invalid value can also be the low half of a real position, so the last error decides.
    if (SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER || GetLastError() == 0) {
        WriteAll(file, bytes, length);
        WriteAll(file, more, moreLength);
    }
    CloseHandle(file);
}
