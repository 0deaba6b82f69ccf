#include "mapmodel/calibration.h"

#include <cmath>

#include "mapmodel/map_state.h"

const int PairFirst[kPairCount] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
const int PairSecond[kPairCount] = {1, 2, 3, 4, 2, 3, 4, 3, 4, 4};

Calibration calibration = {};

void ResetCalibration() { calibration = Calibration{}; }

namespace {

// The estimate over the pairs so far: the first pair stores its value, each later pair
// replaces it by (estimate + value) * 0.5.
struct RunningAverage {
    int count;
    double value;
};

void AddEstimate(RunningAverage *avg, double v) {
    if (avg->count == 0) {
        avg->value = v;
    } else {
        avg->value = (avg->value + v) * 0.5;
    }
    avg->count++;
}

// Longitude estimates of one place from pairs whose base points lie on either side of the
// 180 meridian differ by 360; averaged as they come they would land half the world away.
// Each later estimate is brought next to the first one before it joins the average.
struct LongitudeAverage {
    RunningAverage avg;
    double first;
};

void AddLongitude(LongitudeAverage *lon, double v) {
    if (lon->avg.count == 0) {
        lon->first = v;
    } else if (v - lon->first > 180.0) {
        v -= 360.0;
    } else if (v - lon->first < -180.0) {
        v += 360.0;
    }
    AddEstimate(&lon->avg, v);
}

int PairTakesPart(int k) {
    return calibration.ReferencePoints[PairFirst[k]].valid && calibration.ReferencePoints[PairSecond[k]].valid;
}

// trunc(v + 0.5): the image row or column a coordinate rounds to.
double RoundedPixel(double v) { return std::trunc(v + 0.5); }

}  // namespace

double NormaliseLongitude(double longitude) {
    if (longitude > 180.0) longitude -= 360.0;
    if (longitude < -180.0) longitude += 360.0;
    return longitude;
}

void ClearPairScales() {
    for (int k = 0; k < kPairCount; k++) {
        calibration.PairLatScale[k] = 0.0;
        calibration.PairLonScale[k] = 0.0;
    }
}

int ComputePairScales() {
    ClearPairScales();
    int nLat = 0;
    int nLon = 0;
    for (int k = 0; k < kPairCount; k++) {
        if (!PairTakesPart(k)) continue;
        const MapPoint &pi = calibration.ReferencePoints[PairFirst[k]];
        const MapPoint &pj = calibration.ReferencePoints[PairSecond[k]];
        if (RoundedPixel(pi.imageY) != RoundedPixel(pj.imageY)) {
            calibration.PairLatScale[k] = std::fabs((pi.latitude - pj.latitude) / (pi.imageY - pj.imageY));
            nLat++;
        }
        if (RoundedPixel(pi.imageX) != RoundedPixel(pj.imageX)) {
            double r;
            if ((pi.imageX > pj.imageX && pi.longitude > pj.longitude) ||
                (pi.imageX < pj.imageX && pi.longitude < pj.longitude)) {
                r = (pi.longitude - pj.longitude) / (pi.imageX - pj.imageX);
            } else {
                // East is to the right, so the pair must straddle the 180 meridian.
                r = (360.0 - std::fabs(pi.longitude - pj.longitude)) / (pi.imageX - pj.imageX);
            }
            calibration.PairLonScale[k] = std::fabs(r);
            nLon++;
        }
    }
    calibration.Calibrated = (nLat > 0 && nLon > 0) ? 1 : 0;
    return calibration.Calibrated;
}

void ComputeMapCorners() {
    double w = mapModel.MapImageSize.cx;
    double h = mapModel.MapImageSize.cy;
    double halfW = w / 2;
    double halfH = h / 2;
    RunningAverage latTop = {}, latBottom = {}, latCentre = {};
    LongitudeAverage lonLeft = {}, lonRight = {}, lonCentre = {};
    for (int k = 0; k < kPairCount; k++) {
        if (!PairTakesPart(k)) continue;
        const MapPoint &p = calibration.ReferencePoints[PairFirst[k]];
        double a = calibration.PairLatScale[k];
        double b = calibration.PairLonScale[k];
        AddEstimate(&latTop, a * p.imageY + p.latitude);
        AddLongitude(&lonLeft, p.longitude - b * p.imageX);
        AddEstimate(&latBottom, p.latitude - (h - p.imageY) * a);
        AddLongitude(&lonRight, (w - p.imageX) * b + p.longitude);
        AddEstimate(&latCentre, p.latitude - (halfH - p.imageY) * a);
        AddLongitude(&lonCentre, (halfW - p.imageX) * b + p.longitude);
    }
    double left = NormaliseLongitude(lonLeft.avg.value);
    double right = NormaliseLongitude(lonRight.avg.value);
    double centre = NormaliseLongitude(lonCentre.avg.value);

    mapModel.MapCornerTopLeft.latitude = latTop.value;
    mapModel.MapCornerTopLeft.longitude = left;
    mapModel.MapOnWorldTopLeft.latitude = latTop.value;
    mapModel.MapOnWorldTopLeft.longitude = left;
    mapModel.MapCornerBottomRight.latitude = latBottom.value;
    mapModel.MapCornerBottomRight.longitude = right;
    mapModel.MapOnWorldBottomRight.latitude = latBottom.value;
    mapModel.MapOnWorldBottomRight.longitude = right;
    mapModel.MapCentrePoint.latitude = latCentre.value;
    mapModel.MapCentrePoint.longitude = centre;
    mapModel.MapOnWorldCentre.latitude = latCentre.value;
    mapModel.MapOnWorldCentre.longitude = centre;
}

void ImageToGeo(MapPoint *p) {
    RunningAverage lat = {};
    LongitudeAverage lon = {};
    for (int k = 0; k < kPairCount; k++) {
        if (!PairTakesPart(k)) continue;
        const MapPoint &base = calibration.ReferencePoints[PairFirst[k]];
        AddEstimate(&lat, base.latitude - (p->imageY - base.imageY) * calibration.PairLatScale[k]);
        AddLongitude(&lon, (p->imageX - base.imageX) * calibration.PairLonScale[k] + base.longitude);
    }
    p->latitude = lat.value;
    p->longitude = NormaliseLongitude(lon.avg.value);
}

PointD GeoToImage(double latitude, double longitude, MapPoint *target) {
    // A pair without a scale for a coordinate (its points share a rounded row or column) has
    // no estimate for it and stays out of that coordinate's average.
    RunningAverage x = {}, y = {};
    double halfW = mapModel.MapImageSize.cx * 0.5;
    double firstX = 0.0;
    for (int k = 0; k < kPairCount; k++) {
        if (!PairTakesPart(k)) continue;
        const MapPoint &base = calibration.ReferencePoints[PairFirst[k]];
        double a = calibration.PairLatScale[k];
        double b = calibration.PairLonScale[k];
        if (b != 0.0) {
            // The longitude may be that of the place one turn east or west (a map across the
            // 180 meridian). The first estimate takes the turn that lands nearest the image's
            // middle, the later ones the turn nearest the first estimate.
            double d = longitude - base.longitude;
            double near = x.count == 0 ? halfW : firstX;
            double best = d / b + base.imageX;
            double east = (d + 360.0) / b + base.imageX;
            double west = (d - 360.0) / b + base.imageX;
            if (std::fabs(east - near) < std::fabs(best - near)) best = east;
            if (std::fabs(west - near) < std::fabs(best - near)) best = west;
            if (x.count == 0) firstX = best;
            AddEstimate(&x, best);
        }
        if (a != 0.0) AddEstimate(&y, base.imageY - (latitude - base.latitude) / a);
    }
    target->latitude = latitude;
    target->longitude = longitude;
    target->imageX = x.value;
    target->imageY = y.value;
    target->valid = 1;
    return PointD{x.value, y.value};
}
