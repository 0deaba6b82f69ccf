// dump section "poi": the points of interest, by the names the program uses. Each file gives its
// iconIndex, its entry count and its first 100 entries.
//
//   "poi":{"poiIconsLoaded":true,"poiFiles":{"count":1,"files":[{"iconIndex":17,"count":3,
//          "entries":[{"latitude":53.55,"longitude":9.99,"name":"Fischhaus","comment":""},...]}]}}
#include "app/global_objects.h"
#include "mapview/poi_layer.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

void WriteEntry(JsonWriter &out, const PoiEntry &e) {
    out.BeginObject();
    out.Member("latitude", e.latitude);
    out.Member("longitude", e.longitude);
    out.Member("name", e.name);
    out.Member("comment", e.comment);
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
        for (int n = 0; n < file->payload.count && n < 100; n++) WriteEntry(out, PoiEntryAt(&file->payload, n));
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.EndObject();
}

DumpSectionRegistration poiSection("poi", WritePoi);

}  // namespace
