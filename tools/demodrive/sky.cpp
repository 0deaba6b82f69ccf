/*
 * Simulates the satellites in view step by step. Elevation and azimuth are computed afresh from
 * the time passed in, but shadowing, signal drift and the countdown to tracking carry over from
 * one call to the next. Step therefore has to be called in order, once per simulated second. The
 * same seed and sequence of calls give the same sky.
 */
#include "sky.h"

#include <cmath>

namespace {

// A plausible sky over northern Germany: elevation and azimuth at the start and their drift.
struct OrbitSeed {
    int prn;
    double elevation, azimuth, elevationRate, azimuthRate;
};
const OrbitSeed kOrbits[] = {
    {2, 62, 295, -0.20, 0.45},  {4, 38, 65, 0.25, -0.15},  {5, 7, 210, -0.45, 0.10},
    {7, 71, 140, 0.05, 0.60},   {9, 25, 320, 0.30, -0.20}, {10, -0.5, 25, 0.50, 0.05},
    {13, 45, 175, -0.15, 0.25}, {17, 18, 100, -0.30, -0.10}, {23, 30, 260, 0.10, 0.30},
    {24, -1, 130, 0.375, -0.08}, {28, -3, 345, 0.40, 0.05}, {8, -6, 55, 0.50, 0.12},
};

}  // namespace

Sky::Sky(DemoRandom *random) : random_(random) {
    for (const OrbitSeed &s : kOrbits) {
        Orbit o;
        o.prn = s.prn;
        o.elevation0 = s.elevation;
        o.azimuth0 = s.azimuth;
        o.elevationRate = s.elevationRate;
        o.azimuthRate = s.azimuthRate;
        o.offset = random_->Signed() * 3.0;
        o.wander = 0.0;
        o.acquireIn = 2 + static_cast<int>(random_->Uniform() * 6);  // a cold start
        o.shadowed = false;
        orbits_.push_back(o);
    }
}

void Sky::Step(double seconds, bool blocked, bool urban) {
    inView_.clear();
    double minutes = seconds / 60.0;
    for (Orbit &o : orbits_) {
        double elevation = o.elevation0 + o.elevationRate * minutes;
        // fmod keeps the sign of its argument, so 360 is added first for azimuths that drift below
        // zero.
        double azimuth = std::fmod(o.azimuth0 + o.azimuthRate * minutes + 360.0, 360.0);
        if (elevation < 0.5 || inView_.size() >= 12) {
            o.acquireIn = 3;
            continue;
        }
        // Shadowing by buildings and noise walls for satellites low over the horizon.
        if (urban && elevation < 20) {
            if (!o.shadowed && random_->Uniform() < 0.02) o.shadowed = true;
            else if (o.shadowed && random_->Uniform() < 0.15) o.shadowed = false;
        } else {
            o.shadowed = false;
        }
        bool reachable = !blocked && !o.shadowed;
        if (!reachable) {
            // Redrawn on every step without signal, 2 to 8, so the satellites return at different
            // times.
            o.acquireIn = 2 + static_cast<int>(random_->Uniform() * 7);
        } else if (o.acquireIn > 0) {
            o.acquireIn--;
        } else {
            // A countdown of 2 goes to 1, 0 and then -1, so tracking starts on the third reachable
            // step.
            o.acquireIn = -1;
        }
        // The factor pulls the drift back towards zero and keeps it bounded.
        o.wander = o.wander * 0.97 + random_->Signed() * 0.4;
        SkySatellite s;
        s.prn = o.prn;
        s.elevation = static_cast<int>(std::lround(elevation));
        // 359.7 rounds to 360, which the remainder turns into 0.
        s.azimuth = static_cast<int>(std::lround(azimuth)) % 360;
        s.snr = 0;
        s.used = false;
        if (reachable && o.acquireIn < 0) {
            double snr = 22.0 + 0.45 * elevation + o.offset + o.wander + random_->Signed();
            if (snr > 49) snr = 49;
            // The floor keeps a tracked satellite distinct from 0, which means not tracked.
            if (snr < 16) snr = 16;
            s.snr = static_cast<int>(std::lround(snr));
            s.used = s.snr >= 24 && elevation >= 5;
        }
        inView_.push_back(s);
    }
}

int Sky::UsedCount() const {
    int n = 0;
    for (const SkySatellite &s : inView_) n += s.used ? 1 : 0;
    return n;
}
