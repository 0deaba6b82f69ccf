// What the program reads of the one serial link: whether it runs, whether its last batch left a
// valid fix, whether it is reconnecting, and the fix record it shows. The link (gps/serial_link.h)
// owns them and points linkState at them when the program starts; until then, and in a program
// without the link, it is stopped with an empty fix.
#pragma once
#include <atomic>

#include "nmea/gps_fix.h"

struct LinkState {
    const std::atomic<int> *running;       // the link's running flag
    const std::atomic<int> *validFix;      // the link's valid-fix flag
    const std::atomic<int> *reconnecting;  // the link's reconnecting flag
    GpsFix *fix;                           // the record the user interface reads (UI thread writes it)
};
extern LinkState linkState;

// 1 between Start GPS and Stop GPS.
int LinkRunning();
// 1 when the last batch left rmcStatus 'A'.
int LinkValidFix();
// 1 while a dropped receiver is being opened again (running stays 1 meanwhile).
int LinkReconnecting();
// The one fix record.
GpsFix *LinkFix();
// The one fix record for views, OnFixUpdate and the statistics table.
const GpsFix &DisplayFix();
