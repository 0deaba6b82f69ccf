#include "app/options_file.h"

#include <cstring>
#include <cwchar>

#include "app/bluetooth_table.h"
#include "app/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kernel.h"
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
BYTE bytesAtFailedLoad[OPTIONS_RECORD_SIZE];

// Opens the options file, trying up to five times 200 ms apart. A missing file (error 2)
// ends the tries at once when `stopWhenMissing`. *lastError gets the last try's error.
HANDLE OpenOptionsFile(DWORD access, DWORD creation, bool stopWhenMissing, DWORD *lastError) {
    *lastError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < OPTIONS_FILE_TRIES; ++attempt) {
        HANDLE file = CreateFileW(optionsFilePath, access, 0, nullptr, creation,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        *lastError = GetLastError();
        if (file != INVALID_HANDLE_VALUE) return file;
        if (stopWhenMissing && *lastError == ERROR_FILE_NOT_FOUND) break;
        Sleep(OPTIONS_RETRY_MS);
    }
    return INVALID_HANDLE_VALUE;
}

// The 600 bytes the settings give now, over what the record keeps beyond them.
void EncodeSettings(const OptionsRecord &base, BYTE *bytes) {
    OptionsRecord record = base;
    OptionsRecordFromSettings(&record);
    EncodeOptionsRecord(&record, bytes);
}

}  // namespace

void SettingsFromOptionsRecord(const OptionsRecord *record) {
    showMap = record->showMap;
    showTrack = record->showTrack;
    showRefPoints = record->showRefPoints;
    showPoi = record->showPoi;
    useBluetooth = record->useBluetooth;
    baudIndex = record->baudIndex;
    comPort = record->comPort;
    trackLoggerEnabled = record->trackLoggerEnabled;
    trackIntervalMs = record->trackIntervalMs;
    speedAlarmLimit = record->speedAlarmLimit;
    speedAlarmOn = record->speedAlarmOn;
    unitSystem = record->unitSystem;
    RecordNameToWide(record, btDeviceName);
    btDeviceAddress = record->btDeviceAddress;
    autoBluetoothPower = record->autoBluetoothPower;
    keepBacklightOn = record->keepBacklightOn;
    logNmea = record->logNmea;
    storageLocation = record->storageLocation;
}

void OptionsRecordFromSettings(OptionsRecord *record) {
    record->showMap = showMap;
    record->showTrack = showTrack;
    record->showRefPoints = showRefPoints;
    record->showPoi = showPoi;
    record->useBluetooth = useBluetooth;
    record->baudIndex = baudIndex;
    record->comPort = comPort;
    record->trackLoggerEnabled = trackLoggerEnabled;
    record->trackIntervalMs = trackIntervalMs;
    record->speedAlarmLimit = speedAlarmLimit;
    record->speedAlarmOn = speedAlarmOn;
    record->unitSystem = unitSystem;

    // The wide name and the file's UTF-16 need not map one to one (unpaired surrogates, bytes
    // after the terminator), so an unchanged name leaves the record's units as they were read.
    wchar_t stored[BT_DEVICE_NAME_LENGTH];
    RecordNameToWide(record, stored);
    if (std::wcsncmp(stored, btDeviceName, BT_DEVICE_NAME_LENGTH) != 0) {
        std::memset(record->btDeviceName, 0, sizeof record->btDeviceName);
        PlatformWideToUtf16(btDeviceName, BT_DEVICE_NAME_LENGTH, record->btDeviceName,
                            OPTIONS_NAME_UNITS);
    }

    record->btDeviceAddress = btDeviceAddress;
    record->autoBluetoothPower = autoBluetoothPower;
    record->keepBacklightOn = keepBacklightOn;
    record->logNmea = logNmea;
    record->storageLocation = storageLocation;
}

void LoadOptions() {
    optionsRecord = DefaultOptionsRecord();
    loadGaveUp = false;
    DWORD error = ERROR_SUCCESS;
    HANDLE file = OpenOptionsFile(GENERIC_READ, OPEN_EXISTING, true, &error);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that could not be read is still the user's: the initial values must not
        // replace it unless they are changed.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            loadGaveUp = true;
            EncodeSettings(optionsRecord, bytesAtFailedLoad);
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

    SettingsFromOptionsRecord(&optionsRecord);
    LoadSavedReceiverIntoTable();
}

void SaveOptions() {
    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeSettings(optionsRecord, bytes);
    if (loadGaveUp && std::memcmp(bytes, bytesAtFailedLoad, OPTIONS_RECORD_SIZE) == 0) return;
    OptionsRecordFromSettings(&optionsRecord);

    // Opening the file itself first keeps the five tries against a file another program holds.
    DWORD error = ERROR_SUCCESS;
    HANDLE file = OpenOptionsFile(GENERIC_WRITE, OPEN_ALWAYS, false, &error);
    if (file == INVALID_HANDLE_VALUE) return;
    const bool existed = error == ERROR_ALREADY_EXISTS;

    // The record is written beside the file and replaces it only once complete, so a write that
    // fails (a full storage card) never leaves a short or half-new options file behind.
    wchar_t newPath[MAX_PATH];
    const int length = std::swprintf(newPath, MAX_PATH, L"%ls.new", optionsFilePath);
    if (length < 0 || length >= MAX_PATH) {
        DWORD written = 0;
        WriteFile(file, bytes, OPTIONS_RECORD_SIZE, &written, nullptr);
        CloseHandle(file);
        return;
    }
    bool complete = false;
    HANDLE next = CreateFileW(newPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (next != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        complete = WriteFile(next, bytes, OPTIONS_RECORD_SIZE, &written, nullptr) &&
                   written == OPTIONS_RECORD_SIZE && FlushFileBuffers(next);
        CloseHandle(next);
    }
    CloseHandle(file);
    if (complete && MoveFileExW(newPath, optionsFilePath, MOVEFILE_REPLACE_EXISTING)) return;
    if (next != INVALID_HANDLE_VALUE) DeleteFileW(newPath);
    if (!existed) DeleteFileW(optionsFilePath);
}
