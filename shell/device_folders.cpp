/*
 * Builds the program's folder and file paths in fixed MAX_PATH buffers and creates the folders
 * that are missing. Each device path is joined from its parent's, so the root comes first, both in
 * building and in creating. Folder creation reports no result to the caller, so a filled path does
 * not prove that its folder exists. The card tree has constant paths and is created only once the
 * card itself was found.
 */
#include "shell/device_folders.h"

#include <cwchar>

#include "shell/options_file.h"
#include "shell/settings.h"
#include "shell/text_copy.h"
#include "platform/win.h"

wchar_t myGpsFolder[MAX_PATH];
wchar_t refPointFolder[MAX_PATH];
wchar_t trackLogFolder[MAX_PATH];
wchar_t nmeaLogFolder[MAX_PATH];

wchar_t alarmSoundPath[MAX_PATH];

const wchar_t kStorageCardFolder[] = L"\\Storage Card";
const wchar_t kCardMyGpsFolder[] = L"\\Storage Card\\My Documents\\My GPS";
const wchar_t kCardRefPointFolder[] = L"\\Storage Card\\My Documents\\My GPS\\Referent Points";
const wchar_t kCardTrackLogFolder[] = L"\\Storage Card\\My Documents\\My GPS\\Track Log";
const wchar_t kCardNmeaLogFolder[] = L"\\Storage Card\\My Documents\\My GPS\\NMEA0183";

namespace {

const wchar_t kCardDocumentsFolder[] = L"\\Storage Card\\My Documents";

// `base` + `tail` into `out`, cut to fit.
void Join(wchar_t (&out)[MAX_PATH], const wchar_t *base, const wchar_t *tail) {
    // The count from the first copy is the offset of the second, so the tail starts on the base's
    // terminator and gets only the room left.
    size_t n = CopyText(out, base);
    CopyText(out + n, MAX_PATH - n, tail);
}

void CreateIfMissing(const wchar_t *folder) {
    // Only an unreadable path leads to creation; a plain file of the same name counts as present
    // and is left alone.
    if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(folder, nullptr);
}

}  // namespace

int PrepareProgramDataFolder(wchar_t folder[MAX_PATH]) {
    wchar_t appData[MAX_PATH] = {0};
    folder[0] = 0;
    // TRUE asks the system to create the special folder. On failure optionsFilePath keeps its
    // earlier value.
    if (!SHGetSpecialFolderPath(nullptr, appData, CSIDL_APPDATA, TRUE)) return 0;
    size_t n = CopyText(folder, MAX_PATH, appData);
    CopyText(folder + n, MAX_PATH - n, L"\\Satrova");
    CreateIfMissing(folder);
    Join(optionsFilePath, folder, L"\\options");
    return 1;
}

void BuildAlarmSoundPath() {
    wchar_t program[MAX_PATH] = {0};
    DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A path that fills the buffer can return MAX_PATH itself, and the terminator written at that
    // index would fall outside the array.
    if (length >= MAX_PATH) length = MAX_PATH - 1;
    program[length] = 0;
    wchar_t *slash = std::wcsrchr(program, L'\\');
    if (slash) *slash = 0;
    Join(alarmSoundPath, program, L"\\alarm.wav");
}

void EnsureDeviceFolders() {
    wchar_t documents[MAX_PATH] = {0};
    SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, FALSE);
    Join(myGpsFolder, documents, L"\\My GPS");
    Join(refPointFolder, myGpsFolder, L"\\Referent Points");
    Join(trackLogFolder, myGpsFolder, L"\\Track Log");
    Join(nmeaLogFolder, myGpsFolder, L"\\NMEA0183");

    const wchar_t *subFolders[] = {refPointFolder, trackLogFolder, nmeaLogFolder};
    DWORD root = GetFileAttributesW(myGpsFolder);
    if (root == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryW(myGpsFolder, nullptr);
        for (const wchar_t *folder : subFolders) CreateDirectoryW(folder, nullptr);
    } else if (root & FILE_ATTRIBUTE_DIRECTORY) {
        for (const wchar_t *folder : subFolders) CreateIfMissing(folder);
    }
}

void EnsureStorageCardFolders() {
    // Parents stand before children because CreateDirectoryW makes one level at a time.
    const wchar_t *tree[] = {kCardDocumentsFolder, kCardMyGpsFolder, kCardRefPointFolder,
                             kCardTrackLogFolder, kCardNmeaLogFolder};
    for (const wchar_t *folder : tree) CreateIfMissing(folder);
}

void CheckStorageCard() {
    DWORD card = GetFileAttributesW(kStorageCardFolder);
    if (card == INVALID_FILE_ATTRIBUTES) {
        settings.storageCardPresent = 0;
        // Removing the card resets the choice for good: a card found later sets only the present
        // flag, not the location.
        settings.storageLocation = 0;
    } else if (card & FILE_ATTRIBUTE_DIRECTORY) {
        settings.storageCardPresent = 1;
        EnsureStorageCardFolders();
    }
}
