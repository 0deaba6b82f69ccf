// The fix record: the latest values of GPRMC, GPGGA, GPGSA and GPGSV, kept as the text the
// receiver sent, in fixed-width NUL-terminated fields. One-character fields (status, hemisphere,
// units, quality, mode) are single chars, 0 when the sentence left them empty. Numbers are made
// from the text only where a value is shown or used.
//
// Written by the serial reader thread (the parser); read in place by the user-interface thread,
// which does so while the reader is blocked in a send, or at a paint.
#pragma once
#include <cstdint>

enum { GPS_SATELLITE_SLOTS = 12 };

// One satellite of the GSV table (21 bytes of text).
struct SatelliteEntry {
    char prn[3];        // PRN number
    char elevation[6];  // degrees
    char azimuth[7];    // degrees true
    char snr[5];        // dB; empty when not tracked
};

struct GpsFix {
    char header[7];  // scratch: the six characters after '$' of the sentence being recognised

    // GPRMC group: utcTime .. courseDegrees (56 bytes)
    char utcTime[11];       // hhmmss.sss
    char utcDate[7];        // ddmmyy
    char rmcStatus;         // 'A' valid, 'V' void
    char latitude[10];      // ddmm.mmmm
    char latHemisphere;     // 'N' / 'S'
    char longitude[11];     // dddmm.mmmm
    char lonHemisphere;     // 'E' / 'W'
    char speedKnots[7];
    char courseDegrees[7];  // degrees true

    // GPGGA group: ggaQuality .. geoidUnit (26 bytes)
    char ggaQuality;
    char satellitesUsed[3];
    char altitude[10];      // above mean sea level
    char altitudeUnit;      // 'M'
    char geoidSeparation[10];
    char geoidUnit;         // 'M'

    // GPGSA group: hdop .. fixMode (25 bytes)
    char hdop[8];
    char pdop[8];
    char vdop[8];
    char fixMode;           // '1' none, '2' 2D, '3' 3D

    // GPGSV group: satellitesInView and the table (255 bytes)
    char satellitesInView[3];
    SatelliteEntry satellites[GPS_SATELLITE_SLOTS];  // sorted by PRN once a cycle is complete

    // Local date-time in 100 ns units since 1601-01-01: set at each RMC time synchronisation,
    // advanced each second by the clock timer. Use the accessors below across threads.
    uint64_t localTime;
    // 1: the next checksum-valid RMC sets localTime and sends WM_APP_RMC_TIME.
    int32_t rmcSyncPending;
};

static_assert(sizeof(SatelliteEntry) == 21, "a satellite entry is 21 bytes of text");

// Every text field zeroed, localTime 0, rmcSyncPending 1.
void ResetFix(GpsFix *fix);

// The groups each sentence type clears before it is parsed.
void ClearRmcGroup(GpsFix *fix);
void ClearGgaGroup(GpsFix *fix);
void ClearGsaGroup(GpsFix *fix);
void ClearGsvGroup(GpsFix *fix);
// All four groups, as Stop GPS leaves the record; localTime, rmcSyncPending and the GSV assembly
// state keep their values.
void ClearFixGroups(GpsFix *fix);

// localTime and rmcSyncPending are shared between the reader thread and the user-interface
// thread's clock and watchdog timers; these make each access a single atomic word operation.
void ArmRmcSync(GpsFix *fix);                   // watchdog: re-synchronise at the next RMC
int32_t RmcSyncPending(const GpsFix *fix);
uint64_t LocalTime(const GpsFix *fix);
void SetLocalTime(GpsFix *fix, uint64_t value);
void AdvanceLocalTime(GpsFix *fix, uint64_t ticks);  // clock timer: 10 000 000 per second
