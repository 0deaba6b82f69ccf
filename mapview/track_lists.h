// The four track lists: the track recorded since Start GPS and the viewed track log, each in image
// pixels of the loaded map and in base world pixels. trackLock guards them (mapview/track_log.h).
#pragma once
#include "mapview/track_point.h"
#include "shell/point_list.h"

extern PointList<TrackPoint> recordedTrackMap;    // image pixels of the loaded map
extern PointList<TrackPoint> recordedTrackWorld;  // base world pixels
extern PointList<TrackPoint> viewedLogMap;
extern PointList<TrackPoint> viewedLogWorld;
