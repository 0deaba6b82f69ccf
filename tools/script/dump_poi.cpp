// dump section "poi": the points of interest, by the names the program uses. Each file gives its
// iconIndex, its entry count, its first 100 entries (a GPX file's with the icon of each), the form
// it was read from and the waypoints it left out for their coordinates.
//
//   "poi":{"poiIconsLoaded":true,"poiFiles":{"count":1,"files":[{"iconIndex":17,"count":3,
//          "entries":[{"latitude":53.55,"longitude":9.99,"name":"Fischhaus","comment":""},...],
//          "source":"csv","skipped":0}]}}
#include "mapview/poi_records.h"
#include "mapview/poi_layer.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

// A GPX file's entries also give the icon each is drawn with.
void WriteEntry(JsonWriter &out, const PoiEntry &e, const PoiFile &file, int n) {
    out.BeginObject();
    out.Member("latitude", e.latitude);
    out.Member("longitude", e.longitude);
    out.Member("name", e.name);
    out.Member("comment", e.comment);
    if (file.source == POI_SOURCE_GPX) out.Member("iconIndex", PoiIconAt(&file, n));
    out.EndObject();
}

void WritePoi(JsonWriter &out) {
    out.BeginObject();
    out.MemberBool("poiIconsLoaded", poiIcons != nullptr);
    out.Key("poiFiles");
    out.BeginObject();
    out.Member("count", poiFiles.count);
    out.Key("files");
    out.BeginArray();
    for (const PointNode<PoiFile> *file = poiFiles.head; file; file = file->next) {
        out.BeginObject();
        out.Member("iconIndex", file->payload.iconIndex);
        out.Member("count", file->payload.count);
        out.Key("entries");
        out.BeginArray();
        for (int n = 0; n < file->payload.count && n < 100; n++)
            WriteEntry(out, PoiEntryAt(&file->payload, n), file->payload, n);
        out.EndArray();
        out.Member("source", file->payload.source == POI_SOURCE_GPX ? "gpx" : "csv");
        out.Member("skipped", static_cast<int64_t>(file->payload.skipped));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.EndObject();
}

DumpSectionRegistration poiSection("poi", WritePoi);

}  // namespace
