/*
 * Reads rings of coast points from a text file and prepares them for a flat map. LoadLand holds
 * the rings to the point counts their headers announce. FlatLandRings makes longitudes run on
 * across the 180 degree meridian, closes rings that circle a pole and adds shifted copies; it
 * needs at least one point in every ring.
 */
#include "land.h"

#include <algorithm>
#include <fstream>
#include <sstream>

bool LoadLand(const std::string &path, Land *land) {
    std::ifstream in(path);
    if (!in) return false;
    land->clear();
    std::string line;
    size_t expected = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        if (line.rfind("ring ", 0) == 0) {
            // A ring's count is checked when the next header arrives, the last one's at the end.
            // On failure `land` keeps what was read so far.
            if (!land->empty() && land->back().size() != expected) return false;
            std::string word;
            fields >> word >> expected;
            land->emplace_back();
            continue;
        }
        Pt p{};
        if (land->empty() || !(fields >> p.x >> p.y)) return false;
        land->back().push_back(p);
    }
    return !land->empty() && land->back().size() == expected;
}

std::vector<Ring> FlatLandRings(const Land &land) {
    std::vector<Ring> rings;
    for (const Ring &ring : land) {
        Ring flat;
        double offset = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (i > 0) {
                const double step = ring[i].x - ring[i - 1].x;
                // 179 to -179 is a step of -358, so offset grows by 360 and the second point
                // becomes 181.
                if (step > 180) offset -= 360;
                if (step < -180) offset += 360;
            }
            flat.push_back({ring[i].x + offset, ring[i].y});
        }
        // Closing the ring: does it come back to its start, or 360 degrees further (a pole inside)?
        const double closing = ring.front().x - ring.back().x;
        const double wrap = closing > 180 ? -360 : closing < -180 ? 360 : 0;
        // 175, -175, -170 gives offset 360 and wrap -360, so 0: a plain ring. A sum other than 0
        // means it went round a pole.
        const double around = offset + wrap;
        if (around != 0) {
            double mean = 0;
            for (const Pt &p : ring) mean += p.y;
            const double pole = mean < 0 ? -90 : 90;
            flat.push_back({flat.back().x, pole});
            flat.push_back({flat.front().x, pole});
        }
        double low = flat.front().x, high = flat.front().x;
        for (const Pt &p : flat) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        rings.push_back(flat);
        for (double shift : {-360.0, 360.0}) {
            // A ring from 170 to 190 keeps its copy at -190 to -170; the one starting at 530 lies
            // outside and is dropped.
            if (low + shift > 180 || high + shift < -180) continue;
            Ring copy = flat;
            for (Pt &p : copy) p.x += shift;
            rings.push_back(copy);
        }
    }
    return rings;
}
