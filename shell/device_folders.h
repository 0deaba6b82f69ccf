// The program's folders. Its files live in the tree "My GPS" with "Referent Points", "Track Log"
// and "NMEA0183", under My Documents of the device and, when there is one, under
// "\Storage Card\My Documents"; storageLocation chooses which. The options file lives in the
// program data folder.
#pragma once
#include "platform/types.h"

// Device memory: My Documents + "\My GPS" and its three sub-folders.
extern wchar_t myGpsFolder[MAX_PATH];
extern wchar_t refPointFolder[MAX_PATH];
extern wchar_t trackLogFolder[MAX_PATH];
extern wchar_t nmeaLogFolder[MAX_PATH];

// The same tree on the storage card.
extern const wchar_t kStorageCardFolder[];          // "\Storage Card"
extern const wchar_t kCardMyGpsFolder[];            // "\Storage Card\My Documents\My GPS"
extern const wchar_t kCardRefPointFolder[];
extern const wchar_t kCardTrackLogFolder[];
extern const wchar_t kCardNmeaLogFolder[];

// The application-data special folder (created if missing) + "\Satrova", created if it cannot
// be read, into `folder`; optionsFilePath becomes that folder + "\options". 0 if the special
// folder is not known.
int PrepareProgramDataFolder(wchar_t folder[MAX_PATH]);
// Folder of the program file + "\alarm.wav", the speed alarm's sound; set at start-up.
extern wchar_t alarmSoundPath[MAX_PATH];
// The folder of the program file + "\alarm.wav", into alarmSoundPath.
void BuildAlarmSoundPath();

// Builds the device-memory paths and creates what is missing: the whole tree when the root
// cannot be read, each missing sub-folder when the root is a folder, nothing when the root is
// a file.
void EnsureDeviceFolders();
// Sets storageCardPresent; without a card storageLocation falls back to device memory (0),
// with one each missing folder of the card tree is created, parents first.
void CheckStorageCard();
// Creates each missing folder of the card tree (also the Options dialog's storage choice).
void EnsureStorageCardFolders();
