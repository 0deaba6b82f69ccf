// dump section "track": the track log's state, by the names the program uses. The four lists
// give their points as [x, y] pairs (the first 100 of a longer list) and their count.
//
//   "track":{"trackLogPath":"\\My Documents\\My GPS\\Track Log\\20070119153045.log",
//            "trackTimer":true,"viewedLogLoaded":0,"viewedLogPath":"","viewedLogTitle":"",
//            "recordedTrackWorld":{"count":1,"points":[[120,118]]},...}
#include "app/global_objects.h"
#include "app/start_stop.h"
#include "mapview/track_log.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

void WriteList(JsonWriter &out, const char *key, const PointList<TrackPoint> &list) {
    out.Key(key);
    out.BeginObject();
    out.Member("count", list.count);
    out.Key("points");
    out.BeginArray();
    int n = 0;
    for (const PointNode<TrackPoint> *node = list.head; node && n < 100; node = node->next, n++) {
        out.BeginArray();
        out.Number(static_cast<int>(node->payload.x));
        out.Number(static_cast<int>(node->payload.y));
        out.EndArray();
    }
    out.EndArray();
    out.EndObject();
}

void WriteTrack(JsonWriter &out) {
    EnterTrackLock();
    out.BeginObject();
    out.Member("trackLogPath", trackLogPath);
    out.MemberBool("trackTimer", trackTimer != 0);
    out.Member("viewedLogLoaded", viewedLogLoaded);
    out.Member("viewedLogPath", viewedLogPath);
    out.Member("viewedLogTitle", viewedLogTitle);
    WriteList(out, "recordedTrackWorld", recordedTrackWorld);
    WriteList(out, "recordedTrackMap", recordedTrackMap);
    WriteList(out, "viewedLogWorld", viewedLogWorld);
    WriteList(out, "viewedLogMap", viewedLogMap);
    out.EndObject();
    LeaveTrackLock();
}

DumpSectionRegistration trackSection("track", WriteTrack);

}  // namespace
