// Dump section "timers": every timer set on the program's thread, in the order they were set,
// as [{"window":"SatrovaMainWindow","id":3,"periodMs":1000},...] ("window" null for a thread
// timer), so a script can show that none is left behind.
#include "platform/internal/timer_list.h"
#include "platform/window.h"
#include "tools/script/script_registry.h"

namespace {

void WriteTimers(JsonWriter &out) {
    out.BeginArray();
    for (const PlatformTimerInfo &t : PlatformThreadTimers()) {
        out.BeginObject();
        out.Key("window");
        wchar_t name[64] = {};
        if (t.window != nullptr && GetClassNameW(t.window, name, 64) > 0) out.String(name);
        else out.Null();
        out.Member("id", static_cast<int64_t>(t.id));
        out.Member("periodMs", static_cast<int64_t>(t.periodMs));
        out.EndObject();
    }
    out.EndArray();
}

DumpSectionRegistration timersSection("timers", WriteTimers);

}  // namespace
