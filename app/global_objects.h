// The program's global objects. They exist before the main window is created and live until the
// process ends; they are constructed in the order below and destroyed in reverse.
#pragma once
#include "shell/point_list.h"
#include "gps/serial_link.h"
#include "mapview/poi_records.h"
#include "mapview/track_point.h"

extern SerialLink serialLink;
extern PointList<TrackPoint> recordedTrackMap;    // image pixels of the loaded map
extern PointList<TrackPoint> recordedTrackWorld;  // base world pixels
extern PointList<TrackPoint> viewedLogMap;
extern PointList<TrackPoint> viewedLogWorld;
extern PointList<PoiFile> poiFiles;
