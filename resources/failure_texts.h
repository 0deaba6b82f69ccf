// The program's failure codes and the fixed messages that carry them. Each code is written here
// once; the Start GPS and search messages put the link's code in for their "%s".
#pragma once
#include "platform/types.h"

// The Bluetooth lookup (gps/bluetooth_search.h).
inline constexpr wchar_t kCodeLookupBegin[] = L"0x08200a01";      // the lookup could not begin
inline constexpr wchar_t kCodeLookupBuffer[] = L"0x08200a02";     // no result buffer
inline constexpr wchar_t kCodeLookupRead[] = L"0x08200a03";       // a result could not be read
inline constexpr wchar_t kCodeLookupAddress[] = L"0x08200a04";    // a result without an address
inline constexpr wchar_t kCodeLookupRelease[] = L"0x08200a05";    // the buffer could not be released

// The serial link (gps/serial_link.h, gps/virtual_port.h).
inline constexpr wchar_t kCodePortOpen[] = L"0x08200a06";
inline constexpr wchar_t kCodePortGetState[] = L"0x08200a07";
inline constexpr wchar_t kCodePortSetState[] = L"0x08200a08";
inline constexpr wchar_t kCodePortTimeouts[] = L"0x08200a09";
inline constexpr wchar_t kCodePortMask[] = L"0x08200a0a";
inline constexpr wchar_t kCodePortQueues[] = L"0x08200a0b";
inline constexpr wchar_t kCodePortPurge[] = L"0x08200a0c";
inline constexpr wchar_t kCodeReaderEvent[] = L"0x08200a0d";
inline constexpr wchar_t kCodeReaderThread[] = L"0x08200a0e";
inline constexpr wchar_t kCodeReaderClose[] = L"0x08200a0f";
inline constexpr wchar_t kCodeVirtualPort[] = L"0x08200a10";

// Timers that could not be made; the program goes on after the message.
inline constexpr wchar_t kTrackTimerIntervalFailure[] = L"Create Track Timer failed: 0x08200a13\n\nPress OK to continue...";
inline constexpr wchar_t kTrackTimerLoggerFailure[] = L"Create Track Timer failed: 0x08200a14\n\nPress OK to continue...";
inline constexpr wchar_t kTrackTimerStartFailure[] = L"Create Track Timer fail:0x08200a20\n\nPress OK to continue...";
inline constexpr wchar_t kClockTimerFailure[] = L"Create Time Timer fail: 0x08200a21\n\nPress OK to continue...";
inline constexpr wchar_t kStatisticsClockTimerFailure[] = L"Create Time Timer fail: 0x08200a22\n\nPress OK to continue...";

// The Map view's POI icon strip; the points are drawn without icons.
inline constexpr wchar_t kPoiIconsFailure[] = L"Load POI Icons failed: 0x08200a19\n\nPress OK to continue...";

// The Bluetooth search's own failures.
inline constexpr wchar_t kSearchStartFailure[] = L"Search Bluetooth GPS failed:0x08200a25\n\nPlease try again!";
inline constexpr wchar_t kRetryStartFailure[] = L"Search Bluetooth GPS failed:0x08200a26\n\nPlease try again!";
inline constexpr wchar_t kSearchWinsockFailure[] = L"Search Bluetooth GPS failed:0x08200a27\n\nPlease try again!";

// The view bitmaps that could not be loaded at start-up (views/view_bitmaps.h), each ending the
// program with its "Initialization failed" message.
enum : int {
    FAIL_STATUS_ICONS = 0x08200a15,
    FAIL_WORLD_THUMB = 0x08200a16,
    FAIL_WORLD_PICTURE = 0x08200a17,
    FAIL_ZOOM_ICON = 0x08200a18,
    FAIL_MAP_BUTTONS = 0x08200a28,  // the map buttons and the button strip alike
    FAIL_LAUNCHER = 0x08200a29,
    FAIL_ALARM_COLUMN = 0x08200a2a,
};
inline constexpr wchar_t kInitializationFailedFormat[] = L"Initialization failed: 0x%08x\n\nThe program will now exit.";

// The point lists' fatal errors (shell/point_list.h).
inline constexpr wchar_t kPointListNoMemory[] = L"Critical Error: 0x08200c01\nThe program will now exit.";
inline constexpr wchar_t kPointListNoCursor[] = L"Critical Error: 0x08200c02\nThe program will now exit.";
