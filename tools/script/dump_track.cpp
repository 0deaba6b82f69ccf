// dump section "track": the track log's state, by the names the program uses. The four lists
// give their count, their points as [x, y] pairs and their times as the log writes them (the
// first 100 of a longer list).
//
//   "track":{"trackLogPath":"\\My Documents\\My GPS\\Track Log\\20070119153045.log",
//            "trackTimer":true,"viewedLogLoaded":0,"viewedLogPath":"","viewedLogTitle":"",
//            "viewedLogSource":"","viewedLogSkipped":0,
//            "recordedTrackWorld":{"count":1,"points":[[120,118]],"times":["20070119 15:30:45"]},...}
#include "mapview/track_lists.h"
#include "app/start_stop.h"
#include "mapview/track_line.h"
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
    // Their times in the log's own form, local time.
    out.Key("times");
    out.BeginArray();
    n = 0;
    for (const PointNode<TrackPoint> *node = list.head; node && n < 100; node = node->next, n++) {
        char text[TRACK_TIME_CHARS];
        TrackTimeText(node->payload.time, text);
        out.String(text);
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
    // The form the viewed log was read from ("" while none is).
    out.Member("viewedLogSource", viewedLogPath[0] == 0 ? "" : viewedLogSource == TRACK_SOURCE_GPX ? "gpx" : "log");
    out.Member("viewedLogSkipped", static_cast<int64_t>(viewedLogSkipped));
    WriteList(out, "recordedTrackWorld", recordedTrackWorld);
    WriteList(out, "recordedTrackMap", recordedTrackMap);
    WriteList(out, "viewedLogWorld", viewedLogWorld);
    WriteList(out, "viewedLogMap", viewedLogMap);
    out.EndObject();
    LeaveTrackLock();
}

DumpSectionRegistration trackSection("track", WriteTrack);

}  // namespace
