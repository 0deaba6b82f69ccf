// One translation unit, so the order of construction (and the reverse order of destruction) is
// the order of these definitions.
#include "app/global_objects.h"

SerialLink serialLink;
PointList<TrackPoint> recordedTrackMap;
PointList<TrackPoint> recordedTrackWorld;
PointList<TrackPoint> viewedLogMap;
PointList<TrackPoint> viewedLogWorld;
PointList<PoiFile> poiFiles;
