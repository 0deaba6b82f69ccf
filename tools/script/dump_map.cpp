// dump section "map": the map model's state, by the names the program uses.
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

// Gives one point in its three forms: geographic, view and image coordinates. All are written
// whatever valid holds, so a script should look at valid before it relies on the numbers.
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

// The parameters are doubles, so the model's sizes are converted on the way in whatever number
// type they are stored as.
void WriteSize(JsonWriter &out, const char *key, double cx, double cy) {
    out.Key(key);
    out.BeginObject();
    out.Member("cx", cx);
    out.Member("cy", cy);
    out.EndObject();
}

// Reads the map model, the calibration, the map source and the screen metrics in one pass and
// changes none of them. Every key is written for every kind of map; what does not apply gets a
// filler value or an empty array, so scripts need not test whether a key exists.
void WriteMap(JsonWriter &out) {
    out.BeginObject();
    out.Member("MapMode", mapModel.MapMode);
    WritePoint(out, "WorldOrigin", mapModel.WorldOrigin);
    WritePoint(out, "WorldCentre", mapModel.WorldCentre);
    out.Member("WorldBaseScale", mapModel.WorldBaseScale);
    out.Member("WorldScale", mapModel.WorldScale);
    out.Member("WorldLocalScale", mapModel.WorldLocalScale);
    WriteSize(out, "WorldExtent", mapModel.WorldExtent.cx, mapModel.WorldExtent.cy);
    WriteSize(out, "WorldExtentShown", mapModel.WorldExtentShown.cx, mapModel.WorldExtentShown.cy);
    out.Member("WorldZoomSteps", mapModel.WorldZoomSteps);
    WritePoint(out, "FixOnWorld", mapModel.FixOnWorld);
    WritePoint(out, "FixOnMap", mapModel.FixOnMap);
    out.Member("FixOutOfMap", mapModel.FixOutOfMap);
    out.Member("MapZoomSteps", mapModel.MapZoomSteps);
    // Asked of a function, unlike the plain model fields around it.
    out.Member("MapLoaded", MapImageLoaded());
    WriteSize(out, "MapImageSize", mapModel.MapImageSize.cx, mapModel.MapImageSize.cy);
    WriteSize(out, "MapShownSize", mapModel.MapShownSize.cx, mapModel.MapShownSize.cy);
    out.Member("MapScale", mapModel.MapScale);
    out.Member("Calibrated", calibration.Calibrated);
    out.Member("FollowPaused", mapModel.FollowPaused);
    out.Member("RefPointPickMode", mapModel.RefPointPickMode);
    out.Member("MapFitByHeight", mapModel.MapFitByHeight);
    WritePoint(out, "MapCornerTopLeft", mapModel.MapCornerTopLeft);
    WritePoint(out, "MapCornerBottomRight", mapModel.MapCornerBottomRight);
    WritePoint(out, "MapViewCentrePoint", mapModel.MapViewCentrePoint);
    out.Member("EnabledRefPointCount", mapModel.EnabledRefPointCount);
    out.Key("ReferencePoints");
    out.BeginArray();
    // Written out here instead of through WritePoint because these objects have no key and leave
    // out the view coordinates. Points that are not valid are written too, so an index in the
    // array is the same index in ReferencePoints.
    for (const MapPoint &p : calibration.ReferencePoints) {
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
    // Zero is a real zoom level in tile schemes, so -1 marks a map that is not a tileset.
    out.Member("TileZoom", MapIsTileset() ? mapSource.tileZoom : -1);
    // The order is west, south, east, north, that is, the lower left corner before the upper
    // right. For an image map the array stays empty.
    out.Key("TileBounds");
    out.BeginArray();
    if (MapIsTileset()) {
        out.Number(mapSource.west);
        out.Number(mapSource.south);
        out.Number(mapSource.east);
        out.Number(mapSource.north);
    }
    out.EndArray();
    // Columns come before rows, so a mosaic 4 tiles wide and 3 high is [4,3]; an image map gives
    // [].
    out.Key("MosaicTiles");
    out.BeginArray();
    if (MapIsTileset()) {
        out.Number(mapSource.columns);
        out.Number(mapSource.rows);
    }
    out.EndArray();
    // Written without asking MapIsTileset, unlike the tile values above.
    out.Member("WorldFile", mapSource.worldFile);
    // The same rectangle and centre also appear in the "layout" section, in the same form; a
    // change to one should be made in both.
    out.Key("MapViewRect");
    out.BeginArray();
    out.Number(static_cast<int>(screenMetrics.MapViewRect.left));
    out.Number(static_cast<int>(screenMetrics.MapViewRect.top));
    out.Number(static_cast<int>(screenMetrics.MapViewRect.right));
    out.Number(static_cast<int>(screenMetrics.MapViewRect.bottom));
    out.EndArray();
    out.Key("ViewCentre");
    out.BeginObject();
    out.Member("x", screenMetrics.ViewCentre.x);
    out.Member("y", screenMetrics.ViewCentre.y);
    out.EndObject();
    out.EndObject();
}

// Ties the section name "map" to its writer during static initialization.
DumpSectionRegistration mapSection("map", WriteMap);

}  // namespace
