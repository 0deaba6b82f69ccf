// Calibration of a loaded map image from up to five reference points.
//
// The model is north-up and axis-aligned: each pair of enabled reference points gives a scale
// in degrees of latitude per image row and degrees of longitude per image column, and every
// estimate is a running average over the pairs in their fixed order, so later pairs weigh more
// (with three pairs: first/4 + second/4 + third/2). No least-squares solve.
#pragma once
#include "shell/map_point.h"

constexpr int kReferencePointCount = 5;
constexpr int kPairCount = 10;

// Pair k = 1..10 is entry k - 1: (0,1) (0,2) (0,3) (0,4) (1,2) (1,3) (1,4) (2,3) (2,4) (3,4).
// The first point of a pair is its base point.
extern const int PairFirst[kPairCount];
extern const int PairSecond[kPairCount];

struct Calibration {
    // The five reference points (shown to the user as 1..5). `valid` = enabled; the view fields
    // are unused.
    MapPoint ReferencePoints[kReferencePointCount];
    // Degrees of latitude per image row and of longitude per image column measured on each
    // pair; 0 where not measured (both points on one rounded row, or column).
    double PairLatScale[kPairCount];
    double PairLonScale[kPairCount];
    // 1 when the reference points define a usable calibration.
    int Calibrated;
};
extern Calibration calibration;

// Back to the values of process start: no points, nothing measured.
void ResetCalibration();

// Clears both pair tables (a new map is loaded).
void ClearPairScales();

// Measures the pair scales from ReferencePoints; sets and returns Calibrated: 1 when at least
// one enabled pair lies on distinct rows and one on distinct columns.
int ComputePairScales();

// Latitude and longitude of the image's corners and centre, into MapCornerTopLeft,
// MapCornerBottomRight, MapCentrePoint and their world copies MapOnWorldTopLeft,
// MapOnWorldBottomRight, MapOnWorldCentre (only those two fields). After ComputePairScales
// has returned 1.
void ComputeMapCorners();

// Writes p's latitude and longitude from its imageX, imageY. Both 0 without a contributing pair.
void ImageToGeo(MapPoint *p);

// Image position of a latitude and longitude, into the target (latitude, longitude, imageX,
// imageY, valid = 1); also returned. (0, 0) without a contributing pair.
PointD GeoToImage(double latitude, double longitude, MapPoint *target);

// Brings a longitude into (-180, 180] by one correction of 360.
double NormaliseLongitude(double longitude);
