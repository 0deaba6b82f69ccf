// The serial link in the runner's `dump`: sections "link" (the link's state) and "fix" (the fix
// record the program shows, every field by its name).
//
//   "link":{"running":1,"validFix":1,"stopReason":0,"errorCode":"","portName":"COM5:",
//           "baudRate":38400,"idleSeconds":0,"logPath":"\\My Documents\\...","blinkPhase":0,
//           "clockRunning":1,"reconnecting":0,"reconnectAttempts":0}
//   "fix":{"header":"","utcTime":"153045.00",...,"rmcStatus":"A",...,
//          "satellites":[{"prn":"07","elevation":"40","azimuth":"083","snr":"46"},...],
//          "localTime":128136978450000000,"rmcSyncPending":0}
//
// One-character fields are strings of that character, "" when empty.
#include <string>

#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "tools/script/script_registry.h"

namespace {

// A fixed-width field: up to its NUL, never past its width.
std::string FieldText(const char *field, size_t width) {
    // The width is tested before the character is read, so a field filled to its last byte without
    // a NUL is not overrun. Three bytes holding "07" and a NUL give "07"; three bytes holding
    // "083" give all three digits.
    size_t n = 0;
    while (n < width && field[n] != 0) n++;
    // Built from pointer and length, since the field may have no terminator.
    return std::string(field, n);
}

// Taking the array by reference lets the compiler deduce Width from the field's declaration. A
// plain pointer does not match, so a wrong width cannot be passed by mistake.
template <size_t Width>
void Field(JsonWriter &out, const char *key, const char (&field)[Width]) {
    out.Member(key, FieldText(field, Width));
}

// A NUL must become an empty string here; std::string(1, c) would otherwise make a string one
// character long that holds the NUL. 'A' gives "A".
void Char(JsonWriter &out, const char *key, char c) { out.Member(key, c == 0 ? std::string() : std::string(1, c)); }

// Copies what the lock guards first and writes the JSON afterwards from the copies.
void WriteLink(JsonWriter &out) {
    SerialLink &link = serialLink;
    // The lock is held just for the two copies, not for the writing. The path is copied as a whole
    // string, so a change made under the lock cannot show up half done.
    EnterCriticalSection(&link.lock);
    const int idle = link.idleSeconds;
    const std::wstring logPath = link.logPath;
    LeaveCriticalSection(&link.lock);
    out.BeginObject();
    // The values read with load() are atomics and are taken after the lock is released, so they
    // may be slightly newer than idleSeconds and logPath.
    out.Member("running", link.running.load());
    out.Member("validFix", link.validFix.load());
    out.Member("stopReason", link.stopReason);
    out.Member("errorCode", link.errorCode);
    out.Member("portName", link.portName);
    out.Member("baudRate", static_cast<int64_t>(link.baudRate));
    out.Member("idleSeconds", idle);
    out.Member("logPath", logPath.c_str());
    out.Member("blinkPhase", blinkPhase);
    out.Member("clockRunning", clockRunning);
    out.Member("reconnecting", link.reconnecting.load());
    out.Member("reconnectAttempts", link.reconnectAttempts);
    out.EndObject();
}

// Shows the record DisplayFix returns, with the fields as the text they are stored as: "083" keeps
// its leading zero, and an empty field stays "" instead of turning into 0.
void WriteFix(JsonWriter &out) {
    const GpsFix &fix = DisplayFix();
    out.BeginObject();
    Field(out, "header", fix.header);
    Field(out, "utcTime", fix.utcTime);
    Field(out, "utcDate", fix.utcDate);
    Char(out, "rmcStatus", fix.rmcStatus);
    Field(out, "latitude", fix.latitude);
    Char(out, "latHemisphere", fix.latHemisphere);
    Field(out, "longitude", fix.longitude);
    Char(out, "lonHemisphere", fix.lonHemisphere);
    Field(out, "speedKnots", fix.speedKnots);
    Field(out, "courseDegrees", fix.courseDegrees);
    Char(out, "ggaQuality", fix.ggaQuality);
    Field(out, "satellitesUsed", fix.satellitesUsed);
    Field(out, "altitude", fix.altitude);
    Char(out, "altitudeUnit", fix.altitudeUnit);
    Field(out, "geoidSeparation", fix.geoidSeparation);
    Char(out, "geoidUnit", fix.geoidUnit);
    Field(out, "hdop", fix.hdop);
    Field(out, "pdop", fix.pdop);
    Field(out, "vdop", fix.vdop);
    Char(out, "fixMode", fix.fixMode);
    Field(out, "satellitesInView", fix.satellitesInView);
    out.Key("satellites");
    out.BeginArray();
    // No entry is skipped, so positions in the array match those in the record; an entry whose
    // fields begin with a NUL appears with empty strings.
    for (const SatelliteEntry &s : fix.satellites) {
        out.BeginObject();
        Field(out, "prn", s.prn);
        Field(out, "elevation", s.elevation);
        Field(out, "azimuth", s.azimuth);
        Field(out, "snr", s.snr);
        out.EndObject();
    }
    out.EndArray();
    // Goes out as a whole number of up to 64 bits. A value like the 128136978450000000 in the
    // example is past 2^53, so a reader that parses numbers as doubles gets it only to the nearest
    // 16.
    out.Member("localTime", static_cast<int64_t>(LocalTime(&fix)));
    // What the parser will do at the next RMC: the reader's own record holds the request.
    out.Member("rmcSyncPending", static_cast<int>(RmcSyncPending(&serialLink.parseFix)));
    out.EndObject();
}

// Static initialization registers both writers under the names a dump shows; nothing else in this
// file calls them.
DumpSectionRegistration linkSection("link", WriteLink);
DumpSectionRegistration fixSection("fix", WriteFix);

}  // namespace
