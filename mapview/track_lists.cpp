/*
 * Gives the four track lists, recorded and viewed, their one definition.
 */
#include "mapview/track_lists.h"

PointList<TrackPoint> recordedTrackMap;
PointList<TrackPoint> recordedTrackWorld;
PointList<TrackPoint> viewedLogMap;
PointList<TrackPoint> viewedLogWorld;
