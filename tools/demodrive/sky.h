// The satellites the demo receiver sees: slowly moving positions, signal strengths that follow
// elevation with some noise, low satellites lost now and then between buildings, and all of
// them lost in the tunnel, coming back one by one after it.
#pragma once
#include <vector>

#include "random.h"

struct SkySatellite {
    int prn;
    int elevation;  // degrees, 0..90
    int azimuth;    // degrees true, 0..359
    int snr;        // dB-Hz; 0 when not tracked
    bool used;      // part of the fix
};

class Sky {
public:
    explicit Sky(DemoRandom *random);
    // Advances the sky to `seconds` after the start. `blocked`: no signal reaches the antenna;
    // `urban`: low satellites are shadowed now and then.
    void Step(double seconds, bool blocked, bool urban);
    // The satellites above the horizon (at most 12), in channel order.
    const std::vector<SkySatellite> &InView() const { return inView_; }
    int UsedCount() const;

private:
    struct Orbit {
        int prn;
        double elevation0, azimuth0;  // degrees at the start
        double elevationRate, azimuthRate;  // degrees per minute
        double offset;       // this satellite's signal, dB above or below the mean
        double wander;       // slow signal drift, dB
        int acquireIn;       // seconds until tracked again; -1 while tracked
        bool shadowed;
    };
    DemoRandom *random_;
    std::vector<Orbit> orbits_;
    std::vector<SkySatellite> inView_;
};
