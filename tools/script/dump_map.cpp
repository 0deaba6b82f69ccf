// dump section "map": the map model's state, by the names the program uses.
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

void WritePoint(JsonWriter &out, const char *key, const MapPoint &p) {
    out.Key(key);
    out.BeginObject();
    out.Member("valid", static_cast<int>(p.valid));
    out.Member("latitude", p.latitude);
    out.Member("longitude", p.longitude);
    out.Member("viewX", p.viewX);
    out.Member("viewY", p.viewY);
    out.Member("imageX", p.imageX);
    out.Member("imageY", p.imageY);
    out.EndObject();
}

void WriteSize(JsonWriter &out, const char *key, double cx, double cy) {
    out.Key(key);
    out.BeginObject();
    out.Member("cx", cx);
    out.Member("cy", cy);
    out.EndObject();
}

void WriteMap(JsonWriter &out) {
    out.BeginObject();
    out.Member("MapMode", MapMode);
    WritePoint(out, "WorldOrigin", WorldOrigin);
    WritePoint(out, "WorldCentre", WorldCentre);
    out.Member("WorldBaseScale", WorldBaseScale);
    out.Member("WorldScale", WorldScale);
    out.Member("WorldLocalScale", WorldLocalScale);
    WriteSize(out, "WorldExtent", WorldExtent.cx, WorldExtent.cy);
    WriteSize(out, "WorldExtentShown", WorldExtentShown.cx, WorldExtentShown.cy);
    out.Member("WorldZoomSteps", WorldZoomSteps);
    WritePoint(out, "FixOnWorld", FixOnWorld);
    WritePoint(out, "FixOnMap", FixOnMap);
    out.Member("FixOutOfMap", FixOutOfMap);
    out.Member("MapZoomSteps", MapZoomSteps);
    out.Member("MapLoaded", MapImageLoaded());
    WriteSize(out, "MapImageSize", MapImageSize.cx, MapImageSize.cy);
    WriteSize(out, "MapShownSize", MapShownSize.cx, MapShownSize.cy);
    out.Member("MapScale", MapScale);
    out.Member("Calibrated", Calibrated);
    out.Member("FollowPaused", FollowPaused);
    out.Member("RefPointPickMode", RefPointPickMode);
    out.Member("MapFitByHeight", MapFitByHeight);
    WritePoint(out, "MapCornerTopLeft", MapCornerTopLeft);
    WritePoint(out, "MapCornerBottomRight", MapCornerBottomRight);
    WritePoint(out, "MapViewCentrePoint", MapViewCentrePoint);
    out.Member("EnabledRefPointCount", EnabledRefPointCount);
    out.Key("ReferencePoints");
    out.BeginArray();
    for (const MapPoint &p : ReferencePoints) {
        out.BeginObject();
        out.Member("valid", static_cast<int>(p.valid));
        out.Member("latitude", p.latitude);
        out.Member("longitude", p.longitude);
        out.Member("imageX", p.imageX);
        out.Member("imageY", p.imageY);
        out.EndObject();
    }
    out.EndArray();
    out.Member("mapFileName", mapFileName);
    out.Member("mapName", mapName);
    out.Member("MapSource", MapIsTileset() ? "tileset" : "image");
    out.Member("TileZoom", MapIsTileset() ? mapSource.tileZoom : -1);
    out.Key("TileBounds");
    out.BeginArray();
    if (MapIsTileset()) {
        out.Number(mapSource.west);
        out.Number(mapSource.south);
        out.Number(mapSource.east);
        out.Number(mapSource.north);
    }
    out.EndArray();
    out.Key("MosaicTiles");
    out.BeginArray();
    if (MapIsTileset()) {
        out.Number(mapSource.columns);
        out.Number(mapSource.rows);
    }
    out.EndArray();
    out.Member("WorldFile", mapSource.worldFile);
    out.Key("MapViewRect");
    out.BeginArray();
    out.Number(static_cast<int>(MapViewRect.left));
    out.Number(static_cast<int>(MapViewRect.top));
    out.Number(static_cast<int>(MapViewRect.right));
    out.Number(static_cast<int>(MapViewRect.bottom));
    out.EndArray();
    out.Key("ViewCentre");
    out.BeginObject();
    out.Member("x", ViewCentre.x);
    out.Member("y", ViewCentre.y);
    out.EndObject();
    out.EndObject();
}

DumpSectionRegistration mapSection("map", WriteMap);

}  // namespace
