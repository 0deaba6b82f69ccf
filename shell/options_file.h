// The options file: the settings kept between runs as one 600-byte OptionsRecord.
//
// The file may be busy (another program, a sync tool); every open is tried up to five times,
// 200 ms apart, and then silently given up, as is a missing file, which leaves the settings at
// their initial values. When the file is there but could not be read, Exit leaves it as it is
// unless a setting was changed in this run.
#pragma once
#include "shell/options_record.h"
#include "platform/types.h"

// Program data folder + "\options"; start-up fills it before LoadOptions.
extern wchar_t optionsFilePath[MAX_PATH];

// The record as last read or written. Between a load and the next save it keeps what the file
// held beyond the settings: the reserved words and the exact bytes of an unchanged name.
extern OptionsRecord optionsRecord;

enum { OPTIONS_FILE_TRIES = 5, OPTIONS_RETRY_MS = 200 };

// Fills the record with the built-in defaults, reads the file over it (a short file leaves the
// rest at the defaults), puts a value outside its setting's choices back to the initial value,
// copies every field into its setting, and puts the saved Bluetooth receiver into entry 0 of the
// device table. A missing or empty file beside the whole record of a save that was cut short
// before its rename takes that record. Called once at start-up.
void LoadOptions();
// Copies every setting into the record and writes its 600 bytes beside the file, then renames
// them over it; a missing file is not made before the record is whole. Called by Exit. After a
// load that gave up on an existing file, writes nothing while the settings are still as they were.
void SaveOptions();

// A first start (no options file) uses a receiver the platform found attached: wired, on the COM
// port it mapped, instead of a Bluetooth search. LoadOptions asks without waiting for the
// platform's look-up; Start GPS, GPS Setup and Exit ask again (wait 1) while it had not answered.
// Nothing happens on later starts or when nothing was found.
void ChooseFoundReceiver(int wait);

// The two halves of the copy, between the settings and the record. The name crosses from
// UTF-16 to wide text here; a name the settings did not change keeps the record's bytes.
void SettingsFromOptionsRecord(const OptionsRecord *record);
void OptionsRecordFromSettings(OptionsRecord *record);
