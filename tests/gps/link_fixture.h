// Shared set-up for the serial link's tests: a throw-away device (My Documents, a storage card,
// COM5 as a script port), the settings the link reads, a test window standing in for the main
// window (notification window, menu bar with the "Menu" pop-up, Start/Stop GPS commands), and
// recorded message boxes. Time is the platform's virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/gps_fix.h"
#include "platform/internal/backend.h"
#include "platform/win.h"
#include "tests/support/temp_folder.h"

// What the test window saw.
struct WindowLog {
    int fixUpdates = 0;              // WM_APP_FIX_UPDATE
    int rmcTimes = 0;                // WM_APP_RMC_TIME
    std::vector<uint64_t> rmcShownTimes;  // localTime of DisplayFix() as each WM_APP_RMC_TIME found it
    int paints = 0;
    std::vector<GpsFix> fixes;       // DisplayFix() as each WM_APP_FIX_UPDATE found it
    std::vector<int> updateTicks;    // GetTickCount() at each WM_APP_FIX_UPDATE
};
extern WindowLog gWindowLog;

class LinkTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Bytes for the script port COM5; the reader has taken them when this returns.
    void Push(const std::string &bytes);
    // Moves the virtual clock (timers, the reader and the message boxes run on the way).
    void Advance(int ms);
    // Start GPS and Stop GPS as the commands do.
    void Start();
    void Stop();

    // The texts of the "Menu" pop-up, in order.
    std::vector<std::wstring> MenuItems() const;
    // The message boxes shown so far, as "icon|text".
    std::vector<std::string> Boxes() const;
    int IdleSeconds() const;

    std::string Host(const std::string &relative) const { return top_ + "/" + relative; }
    // The whole content of a host file; "<missing>" when it cannot be read.
    static std::string ReadHostFile(const std::string &path);
    // Every file below a host folder (relative paths, sorted).
    std::vector<std::string> FilesBelow(const std::string &relative) const;

    HWND window_ = nullptr;
    TempFolder temp_{"satrova-link"};
    std::string top_;
};

// "$BODY*HH\r\n" with the checksum of BODY.
std::string Sentence(const std::string &body);
// One second's burst: RMC and GGA whose time, latitude decimals and altitude all carry `second`,
// so a record mixing two bursts shows. status 'A' (valid) or 'V'.
std::string Burst(int second, char status = 'A');
// True when the record's fields all come from one Burst.
bool FromOneBurst(const GpsFix &fix);
// The burst second a record came from (-1 if none).
int BurstSecond(const GpsFix &fix);
