// Dump sections of the platform itself: "screen" and "clock".
#include <cstdio>
#include <string>

#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/profile.h"
#include "platform/timefmt.h"
#include "tools/script/script_registry.h"

namespace {

// {"width":240,"height":320,"dpi":96}: the screen now (a rotation swaps width and height).
void WriteScreen(JsonWriter &out) {
    out.BeginObject();
    out.Member("width", PlatformScreenWidth());
    out.Member("height", PlatformScreenHeight());
    out.Member("dpi", PlatformProfile().dpi);
    out.EndObject();
}

// Zero padding keeps the width fixed: 2007, 1, 19, 15, 30, 48, 0 gives "2007-01-19 15:30:48.000".
// Even seven five-digit fields with six separators need only 41 characters, so the buffer cannot
// overflow.
std::string TimeText(const SYSTEMTIME &t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

// {"tickCount":3000,"localTime":"2007-01-19 15:30:48.000","systemTime":"2007-01-19 14:30:48.000"}
void WriteClock(JsonWriter &out) {
    // The two times come from separate reads, so a clock that moves in between adds a little to
    // the zone difference.
    SYSTEMTIME local = {}, system = {};
    GetLocalTime(&local);
    GetSystemTime(&system);
    out.BeginObject();
    // The tick count is an unsigned 32-bit value; widening it to int64_t keeps counts above
    // 2147483647 positive.
    out.Member("tickCount", static_cast<int64_t>(GetTickCount()));
    out.Member("localTime", TimeText(local));
    out.Member("systemTime", TimeText(system));
    out.EndObject();
}

DumpSectionRegistration screenSection("screen", WriteScreen);
DumpSectionRegistration clockSection("clock", WriteClock);

}  // namespace
