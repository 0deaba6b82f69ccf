#include "shell/options_file.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "shell/bluetooth_table.h"
#include "shell/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kernel.h"
#include "platform/serial.h"
#include "platform/strings.h"

wchar_t optionsFilePath[MAX_PATH] = {};
OptionsRecord optionsRecord = DefaultOptionsRecord();

namespace {

// The record's name as wide text, cut to the setting's width.
void RecordNameToWide(const OptionsRecord *record, wchar_t *name) {
    PlatformUtf16ToWide(record->btDeviceName, OPTIONS_NAME_UNITS, name, BT_DEVICE_NAME_LENGTH);
}

// Set when the load gave up on a file that is there (held by another program, unreadable):
// the bytes the settings then made, so Exit can tell whether the user changed any of them.
bool loadGaveUp = false;
// No options file at the start: the found receiver is still to be chosen.
bool receiverChoicePending = false;
BYTE bytesAtFailedLoad[OPTIONS_RECORD_SIZE];

// Opens `path`, trying up to five times 200 ms apart. A missing file (error 2) ends the tries
// at once when `stopWhenMissing`. *lastError gets the last try's error.
HANDLE OpenOptionsFile(const wchar_t *path, DWORD access, DWORD creation, bool stopWhenMissing, DWORD *lastError) {
    *lastError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < OPTIONS_FILE_TRIES; ++attempt) {
        HANDLE file = CreateFileW(path, access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
        *lastError = GetLastError();
        if (file != INVALID_HANDLE_VALUE) return file;
        if (stopWhenMissing && *lastError == ERROR_FILE_NOT_FOUND) break;
        Sleep(OPTIONS_RETRY_MS);
    }
    return INVALID_HANDLE_VALUE;
}

// The size of the file at `path`, or -1 when there is none (or it is a folder).
long long FileSize(const wchar_t *path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path, &data);
    if (find == INVALID_HANDLE_VALUE) return -1;
    FindClose(find);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A save killed after writing the whole record beside the file but before renaming it leaves a
// missing or empty options file and a whole side file: that record is the user's last one. The
// side file is the one the save writes now, or "options.new" of earlier versions. Returns the
// path to read, which is optionsFilePath unless the side file could not be renamed into place.
const wchar_t *TakeUnfinishedSave(wchar_t *sidePath) {
    if (FileSize(optionsFilePath) > 0) return optionsFilePath;
    wchar_t candidates[2][MAX_PATH];
    const bool current = PlatformSideFileName(optionsFilePath, candidates[0], MAX_PATH) != 0;
    const int n = std::swprintf(candidates[1], MAX_PATH, L"%ls.new", optionsFilePath);
    const bool legacy = n > 0 && n < MAX_PATH;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !current) || (i == 1 && !legacy)) continue;
        if (FileSize(candidates[i]) != OPTIONS_RECORD_SIZE) continue;
        if (MoveFileExW(candidates[i], optionsFilePath, MOVEFILE_REPLACE_EXISTING)) return optionsFilePath;
        std::wmemcpy(sidePath, candidates[i], MAX_PATH);
        return sidePath;
    }
    return optionsFilePath;
}

// The 600 bytes the settings give now, over what the record keeps beyond them.
void EncodeSettings(const OptionsRecord &base, BYTE *bytes) {
    OptionsRecord record = base;
    OptionsRecordFromSettings(&record);
    EncodeOptionsRecord(&record, bytes);
}

// A stored value outside its setting's choices (a damaged or foreign file) becomes the setting's
// initial value, which the next save writes back; one line on stderr says which.
void KeepInRange(const char *setting, int32_t *value, int valid) {
    if (*value == valid) return;
    std::fprintf(stderr, "satrova: the options file's %s %ld is out of range; %d is used\n", setting,
                 static_cast<long>(*value), valid);
    *value = valid;
}

void KeepRecordInRange(OptionsRecord *record) {
    KeepInRange("baud index", &record->baudIndex, ValidBaudIndex(record->baudIndex));
    KeepInRange("comPort", &record->comPort, ValidComPort(record->comPort));
    KeepInRange("trackIntervalMs", &record->trackIntervalMs, ValidTrackIntervalMs(record->trackIntervalMs));
    KeepInRange("speedAlarmLimit", &record->speedAlarmLimit, ValidSpeedAlarmLimit(record->speedAlarmLimit));
    KeepInRange("unitSystem", &record->unitSystem, ValidUnitSystem(record->unitSystem));
    KeepInRange("storageLocation", &record->storageLocation, ValidStorageLocation(record->storageLocation));
}

}  // namespace

void SettingsFromOptionsRecord(const OptionsRecord *record) {
    settings.showMap = record->showMap;
    settings.showTrack = record->showTrack;
    settings.showRefPoints = record->showRefPoints;
    settings.showPoi = record->showPoi;
    settings.useBluetooth = record->useBluetooth;
    settings.baudIndex = record->baudIndex;
    settings.comPort = record->comPort;
    settings.trackLoggerEnabled = record->trackLoggerEnabled;
    settings.trackIntervalMs = record->trackIntervalMs;
    settings.speedAlarmLimit = record->speedAlarmLimit;
    settings.speedAlarmOn = record->speedAlarmOn;
    settings.unitSystem = record->unitSystem;
    RecordNameToWide(record, settings.btDeviceName);
    settings.btDeviceAddress = record->btDeviceAddress;
    settings.autoBluetoothPower = record->autoBluetoothPower;
    settings.keepBacklightOn = record->keepBacklightOn;
    settings.logNmea = record->logNmea;
    settings.storageLocation = record->storageLocation;
}

void OptionsRecordFromSettings(OptionsRecord *record) {
    record->showMap = settings.showMap;
    record->showTrack = settings.showTrack;
    record->showRefPoints = settings.showRefPoints;
    record->showPoi = settings.showPoi;
    record->useBluetooth = settings.useBluetooth;
    record->baudIndex = settings.baudIndex;
    record->comPort = settings.comPort;
    record->trackLoggerEnabled = settings.trackLoggerEnabled;
    record->trackIntervalMs = settings.trackIntervalMs;
    record->speedAlarmLimit = settings.speedAlarmLimit;
    record->speedAlarmOn = settings.speedAlarmOn;
    record->unitSystem = settings.unitSystem;

    // The wide name and the file's UTF-16 need not map one to one (unpaired surrogates, bytes
    // after the terminator), so an unchanged name leaves the record's units as they were read.
    wchar_t stored[BT_DEVICE_NAME_LENGTH];
    RecordNameToWide(record, stored);
    if (std::wcsncmp(stored, settings.btDeviceName, BT_DEVICE_NAME_LENGTH) != 0) {
        std::memset(record->btDeviceName, 0, sizeof record->btDeviceName);
        PlatformWideToUtf16(settings.btDeviceName, BT_DEVICE_NAME_LENGTH, record->btDeviceName,
                            OPTIONS_NAME_UNITS);
    }

    record->btDeviceAddress = settings.btDeviceAddress;
    record->autoBluetoothPower = settings.autoBluetoothPower;
    record->keepBacklightOn = settings.keepBacklightOn;
    record->logNmea = settings.logNmea;
    record->storageLocation = settings.storageLocation;
}

void ChooseFoundReceiver(int wait) {
    if (!receiverChoicePending) return;
    const int port = GetFoundReceiverPort(wait ? TRUE : FALSE);
    if (port == -2) return;
    receiverChoicePending = false;
    if (port < 0) return;
    settings.useBluetooth = 0;
    settings.comPort = port;
}

void LoadOptions() {
    optionsRecord = DefaultOptionsRecord();
    loadGaveUp = false;
    receiverChoicePending = false;
    wchar_t sidePath[MAX_PATH];
    const wchar_t *path = TakeUnfinishedSave(sidePath);
    DWORD error = ERROR_SUCCESS;
    HANDLE file = OpenOptionsFile(path, GENERIC_READ, OPEN_EXISTING, true, &error);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that could not be read is still the user's: the initial values must not
        // replace it unless they are changed.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            loadGaveUp = true;
            EncodeSettings(optionsRecord, bytesAtFailedLoad);
        } else {
            receiverChoicePending = true;
            ChooseFoundReceiver(0);
        }
        return;
    }

    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeOptionsRecord(&optionsRecord, bytes);
    DWORD total = 0;
    while (total < OPTIONS_RECORD_SIZE) {
        DWORD read = 0;
        if (!ReadFile(file, bytes + total, OPTIONS_RECORD_SIZE - total, &read, nullptr) || read == 0)
            break;
        total += read;
    }
    CloseHandle(file);
    DecodeOptionsRecord(bytes, &optionsRecord);
    KeepRecordInRange(&optionsRecord);

    SettingsFromOptionsRecord(&optionsRecord);
    LoadSavedReceiverIntoTable();
}

void SaveOptions() {
    ChooseFoundReceiver(1);
    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeSettings(optionsRecord, bytes);
    if (loadGaveUp && std::memcmp(bytes, bytesAtFailedLoad, OPTIONS_RECORD_SIZE) == 0) return;
    OptionsRecordFromSettings(&optionsRecord);

    // The tries wait for a file another program holds. A missing file is not made here: an
    // empty one would stand in for the record if the save went no further.
    DWORD error = ERROR_SUCCESS;
    HANDLE file = OpenOptionsFile(optionsFilePath, GENERIC_WRITE, OPEN_EXISTING, true, &error);
    if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_NOT_FOUND) return;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);

    // Written beside the file and renamed over it once complete, so a write that fails (a full
    // storage card) or a kill never leaves a short or half-new options file behind.
    PlatformReplaceFileContent(optionsFilePath, bytes, OPTIONS_RECORD_SIZE);
}
