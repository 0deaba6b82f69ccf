// The program shell in the runner: dump sections "ViewId", "settings", "layout", "shell" and
// "records".
//
//   "ViewId":0
//   "settings":{"showMap":1,...,"btDeviceName":"","btDeviceAddress":0,...,"storageCardPresent":0}
//   "layout":{"LayoutUnit":15,"OverviewLength":32,"ScaleBarLength":45,"menuBarHeight":26,
//             "viewRect":[0,0,240,221],"MapViewRect":[0,0,240,221],"ViewCentre":{"x":120,"y":118},
//             "rowPadding":2,"clientWidth":240,"clientHeightLessMenuBar":294}
//   "shell":{"arrowKeyMode":0,...,"backlightRequirement":true,"radioSwitchedOn":0}
//   "records":{"powerSetCalls":1,"powerReleaseCalls":0,"backlightHeld":true,"remoteRaises":0,
//              "sounds":[{"stop":false,"file":"114.wav"}],"bitmapsLoaded":true}
#include <string>
#include <vector>

#include "app/backlight.h"
#include "shell/key_state.h"
#include "app/layout.h"
#include "shell/settings.h"
#include "gps/radio_mode.h"
#include "shell/screen_metrics.h"
#include "mapview/stylus.h"
#include "platform/internal/backend.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "tools/script/script_context.h"
#include "tools/script/script_registry.h"
#include "views/view_bitmaps.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

namespace {

// Writes the edges as left, top, right, bottom, not as a width and height: a view 240 wide and 221
// high at the origin gives [0,0,240,221]. It begins with a key, so the caller must have an object
// open.
void WriteRect(JsonWriter &out, const char *key, const RECT &r) {
    out.Key(key);
    out.BeginArray();
    out.Number(static_cast<int>(r.left));
    out.Number(static_cast<int>(r.top));
    out.Number(static_cast<int>(r.right));
    out.Number(static_cast<int>(r.bottom));
    out.EndArray();
}

// The section's value is this bare number, so no object is opened around it.
void WriteViewId(JsonWriter &out) { out.Number(ViewId); }

// Copies the settings global field by field as it stands at the moment of the dump. The keys
// repeat the field names as plain strings, so renaming a field does not change the dump, and
// changing a key breaks the scripts that look it up.
void WriteSettings(JsonWriter &out) {
    out.BeginObject();
    out.Member("showMap", settings.showMap);
    out.Member("showTrack", settings.showTrack);
    out.Member("showRefPoints", settings.showRefPoints);
    out.Member("showPoi", settings.showPoi);
    out.Member("useBluetooth", settings.useBluetooth);
    out.Member("baudIndex", settings.baudIndex);
    out.Member("comPort", settings.comPort);
    out.Member("trackLoggerEnabled", settings.trackLoggerEnabled);
    out.Member("trackIntervalMs", settings.trackIntervalMs);
    out.Member("speedAlarmLimit", settings.speedAlarmLimit);
    out.Member("speedAlarmOn", settings.speedAlarmOn);
    out.Member("unitSystem", settings.unitSystem);
    out.Member("btDeviceName", settings.btDeviceName);
    // A Bluetooth device address has 48 bits, so it fits the signed 64-bit number without turning
    // negative.
    out.Member("btDeviceAddress", static_cast<int64_t>(settings.btDeviceAddress));
    out.Member("autoBluetoothPower", settings.autoBluetoothPower);
    out.Member("keepBacklightOn", settings.keepBacklightOn);
    out.Member("logNmea", settings.logNmea);
    out.Member("storageLocation", settings.storageLocation);
    out.Member("storageCardPresent", settings.storageCardPresent);
    out.EndObject();
}

// Writes one figure as a centre and a radius in an object of its own; like WriteRect it needs an
// open object for its key.
void WriteFigure(JsonWriter &out, const char *key, const ViewFigure &figure) {
    out.Key(key);
    out.BeginObject();
    out.Member("x", figure.x);
    out.Member("y", figure.y);
    out.Member("radius", figure.radius);
    out.EndObject();
}

// Collects into one object values that live in several places: screenMetrics, the single layout
// globals and viewGeometry.
void WriteLayout(JsonWriter &out) {
    out.BeginObject();
    out.Member("LayoutUnit", screenMetrics.LayoutUnit);
    out.Member("OverviewLength", screenMetrics.OverviewLength);
    out.Member("ScaleBarLength", screenMetrics.ScaleBarLength);
    out.Member("menuBarHeight", menuBarHeight);
    WriteRect(out, "viewRect", viewRect);
    WriteRect(out, "MapViewRect", screenMetrics.MapViewRect);
    // Written as stored, not worked out from MapViewRect. The two need not agree: in the example
    // at the top the rectangle is 221 high, half of which is 110, while the centre's y is 118.
    out.Key("ViewCentre");
    out.BeginObject();
    out.Member("x", screenMetrics.ViewCentre.x);
    out.Member("y", screenMetrics.ViewCentre.y);
    out.EndObject();
    out.Member("rowPadding", rowPadding);
    out.Member("clientWidth", clientWidth);
    out.Member("clientHeightLessMenuBar", clientHeightLessMenuBar);
    out.Key("viewGeometry");
    out.BeginObject();
    WriteFigure(out, "skyPlot", viewGeometry.skyPlot);
    WriteFigure(out, "compassRose", viewGeometry.compassRose);
    WriteFigure(out, "speedDial", viewGeometry.speedDial);
    out.EndObject();
    out.EndObject();
}

// Puts the key state, the stylus state and two single globals side by side in one flat object, so
// a key added here must differ from those of the other sources.
void WriteShell(JsonWriter &out) {
    out.BeginObject();
    out.Member("arrowKeyMode", keyState.arrowKeyMode);
    out.Member("savedArrowKeyMode", keyState.savedArrowKeyMode);
    out.Member("repeatCount", keyState.repeatCount);
    out.Member("panStep", keyState.panStep);
    out.Member("panRequest", keyState.panRequest);
    out.Member("zoomRequest", keyState.zoomRequest);
    out.Member("CompassMode", keyState.CompassMode);
    out.Member("refPointPickIndex", keyState.refPointPickIndex);
    out.Member("stylusDown", stylusState.stylusDown);
    out.Member("heldButton", stylusState.heldButton);
    out.Member("buttonPressed", stylusState.buttonPressed);
    // Only whether the pointer is set goes out; its value could differ from run to run and would
    // spoil a comparison of two dumps.
    out.MemberBool("backlightRequirement", backlightRequirement != nullptr);
    out.Member("radioSwitchedOn", radioSwitchedOn);
    out.EndObject();
}

// The file name of a host path.
std::string BaseName(const char *path) {
    std::string p = path;
    // Only the forward slash counts as a separator. For "/data/114.wav" the last one is at 5, so
    // the name starts at 6 and is "114.wav"; a path without a slash is returned whole, and one
    // that ends in a slash gives an empty name.
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Reports what the platform layer has recorded, where WriteShell reports the program's own
// variables. A script can thus hold backlightHeld here against backlightRequirement there.
void WriteRecords(JsonWriter &out) {
    out.BeginObject();
    out.Member("powerSetCalls", PlatformPowerSetCalls());
    out.Member("powerReleaseCalls", PlatformPowerReleaseCalls());
    out.MemberBool("backlightHeld", PlatformBacklightHeld());
    out.Member("remoteRaises", PlatformRemoteRaiseCount());
    out.Key("sounds");
    out.BeginArray();
    // Writes the recorded calls by rising index, stops and plays in the same array; with no calls
    // the array is present but empty.
    for (int i = 0; i < PlatformSoundCallCount(); ++i) {
        PlatformSoundCall call = PlatformSoundCallAt(i);
        out.BeginObject();
        out.MemberBool("stop", call.stop);
        // The directory is dropped so that the dump reads the same wherever the sound files lie on
        // the host.
        out.Member("file", BaseName(call.hostPath));
        out.MemberBool("accepted", call.accepted);
        out.EndObject();
    }
    out.EndArray();
    // True only when both of these bitmaps have a handle; one alone gives false, and other entries
    // of viewBitmaps are not looked at.
    out.MemberBool("bitmapsLoaded", viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle != nullptr && viewBitmaps[VIEW_BITMAP_ALARM_COLUMN].handle != nullptr);
    out.EndObject();
}

// These objects are built during static initialization and tie each section name to its writer;
// the writers are reached through them alone. Their order within this file is fixed, but the
// language does not fix it against registrations in other files.
DumpSectionRegistration viewIdSection("ViewId", WriteViewId);
DumpSectionRegistration settingsSection("settings", WriteSettings);
DumpSectionRegistration layoutSection("layout", WriteLayout);
DumpSectionRegistration shellSection("shell", WriteShell);
DumpSectionRegistration recordsSection("records", WriteRecords);

}  // namespace
