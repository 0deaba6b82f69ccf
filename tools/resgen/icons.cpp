// Status icons, zoom icon, map icon and program icon: pictograms on magenta.
#include <cmath>

#include "glyphs.h"
#include "pictures.h"

namespace {

const Rgb kInk{40, 55, 80};
const Rgb kBlue{45, 110, 215};
const Rgb kLightBlue{150, 195, 245};
const Rgb kGreen{40, 165, 60};
const Rgb kGrey{150, 150, 150};
const Rgb kLightGrey{205, 205, 205};
const Rgb kRed{215, 35, 35};

// Offsets c by `along` and `across` in axes turned by the angle. As y grows downwards, a positive
// angle turns clockwise: along = 1 at 45 degrees moves about 0.71 right and 0.71 down.
Pt Rot(Pt c, double along, double across, double angleDeg) {
    const double a = angleDeg * M_PI / 180.0;
    return {c.x + along * std::cos(a) - across * std::sin(a), c.y + along * std::sin(a) + across * std::cos(a)};
}

Ring RotRect(Pt c, double halfAlong, double halfAcross, double angleDeg) {
    return {Rot(c, -halfAlong, -halfAcross, angleDeg), Rot(c, halfAlong, -halfAcross, angleDeg),
            Rot(c, halfAlong, halfAcross, angleDeg), Rot(c, -halfAlong, halfAcross, angleDeg)};
}

// A satellite with two panels; `on` adds its signal towards the lower left.
void Satellite(Picture *p, double ox, double s, bool on) {
    // ox is the left edge of the cell and s its size. Nothing clips to a cell, so the fractions
    // must keep the shape inside its own or it paints over the neighbour.
    const Pt body{ox + 0.58 * s, 0.40 * s};
    const Rgb panel = on ? kBlue : kGrey;
    const Rgb core = on ? kInk : Rgb{120, 120, 120};
    // The panels sit up-left and down-right of the body. Their inner edges are 0.31 - 0.15 = 0.16
    // of s from its centre, so the strut reaching 0.18 overlaps them and leaves no gap.
    p->Fill({RotRect(Rot(body, -0.31 * s, 0, 45), 0.15 * s, 0.14 * s, 45)}, panel);
    p->Fill({RotRect(Rot(body, 0.31 * s, 0, 45), 0.15 * s, 0.14 * s, 45)}, panel);
    p->Stroke({Rot(body, -0.18 * s, 0, 45), Rot(body, 0.18 * s, 0, 45)}, 0.08 * s, core);
    p->Fill({RotRect(body, 0.12 * s, 0.12 * s, 45)}, core);
    const double arc = s <= 20 ? 1.3 : 0.09 * s;
    if (on) {
        // Angles run clockwise from the right, so 108 to 162 is centred on 135, the lower left.
        for (double r : {0.32 * s, 0.50 * s}) p->Stroke(ArcPoints(body.x, body.y, r, r, 108, 162, 16), arc, kGreen);
    } else {
        p->Stroke(ArcPoints(body.x, body.y, 0.32 * s, 0.32 * s, 108, 162, 16), arc, kLightGrey);
    }
}

void Cross(Picture *p, double ox, double s) {
    const double a = 0.16 * s, b = 0.84 * s;
    p->Stroke({{ox + a, a}, {ox + b, b}}, 0.12 * s, kRed);
    p->Stroke({{ox + b, a}, {ox + a, b}}, 0.12 * s, kRed);
}

// A log sheet with a track drawn on it; `on` adds the red recording dot.
void LogSheet(Picture *p, double ox, double s, bool on) {
    const double x0 = ox + 0.18 * s, x1 = ox + 0.74 * s, y0 = 0.12 * s, y1 = 0.90 * s;
    const double line = s <= 20 ? 1.0 : 1.6;
    p->Fill({RectRing(x0, y0, x1, y1)}, on ? kInk : kGrey);
    p->Fill({RectRing(x0 + line, y0 + line, x1 - line, y1 - line)}, kWhite);
    p->Stroke({{x0 + 0.12 * s, y1 - 0.16 * s},
               {x0 + 0.22 * s, y0 + 0.42 * s},
               {x0 + 0.34 * s, y0 + 0.52 * s},
               {x0 + 0.42 * s, y0 + 0.20 * s}},
              0.08 * s, on ? kBlue : kGrey);
    if (on) {
        const Pt c{ox + 0.76 * s, 0.26 * s};
        // The larger white disc leaves a rim of 0.04 of s around the red dot. It counts as
        // painted, so it stays white even where it hangs over the sheet's edge instead of turning
        // into key colour.
        p->Fill({EllipseRing(c.x, c.y, 0.19 * s, 0.19 * s)}, kWhite);
        p->Fill({EllipseRing(c.x, c.y, 0.15 * s, 0.15 * s)}, kRed);
    }
}

// A flag whose pole ends in the cell's bottom-left corner, the point it marks.
void Flag(Picture *p, double ox, int s, int number) {
    const Rgb cloth{225, 80, 25};
    const std::string digit(1, static_cast<char>('0' + number));
    if (s <= 20) {
        p->Fill({RectRing(ox, 1, ox + 2, s)}, kInk);
        p->Fill({RectRing(ox + 2, 1, ox + s - 1, 12)}, cloth);
        Mask text = p->NewMask();
        DrawPixelText(&text, digit, static_cast<int>(ox) + 7, 3);
        p->Paint(text, kWhite);
    } else {
        p->Fill({RectRing(ox, 1, ox + 3, s)}, kInk);
        p->Fill({RoundRectRing(ox + 3, 1, ox + s - 1, 22, 2)}, cloth);
        Mask text = p->NewMask();
        // The cloth spans ox + 3 to ox + s - 1 and 1 to 22, so its middle lies (s - 4) / 2 right
        // of the pole and at 11.5.
        DrawStrokeTextCentred(&text, digit, ox + 3 + (s - 4) / 2.0, 11.5, 15, 2.6);
        p->Paint(text, kWhite);
    }
}

}  // namespace

Canvas StatusIcons(int s) {
    Picture p(9 * s, s, true);
    Satellite(&p, 0, s, true);
    Satellite(&p, s, s, false);
    // Same cell as the grey satellite and drawn after it, so the cross lies on top.
    Cross(&p, s, s);
    LogSheet(&p, 2 * s, s, true);
    LogSheet(&p, 3 * s, s, false);
    for (int n = 1; n <= 5; ++n) Flag(&p, (3 + n) * s, s, n);
    return p.Finish();
}

Canvas ZoomIcon(int s) {
    Picture p(s, s, true);
    const double cx = 0.42 * s, cy = 0.42 * s, r = 0.30 * s;
    // The handle starts under the lens frame, about 0.28 of s from the centre, and the discs drawn
    // later cover its round end.
    p.Stroke({{0.62 * s, 0.62 * s}, {0.88 * s, 0.88 * s}}, 0.17 * s, kInk);
    p.Fill({EllipseRing(cx, cy, r + 0.06 * s, r + 0.06 * s)}, kInk);
    p.Fill({EllipseRing(cx, cy, r - 0.03 * s, r - 0.03 * s)}, Rgb{225, 240, 255});
    p.Stroke({{cx - 0.15 * s, cy}, {cx + 0.15 * s, cy}}, 0.08 * s, kBlue);
    p.Stroke({{cx, cy - 0.15 * s}, {cx, cy + 0.15 * s}}, 0.08 * s, kBlue);
    return p.Finish();
}

void DrawFoldedMap(Picture *p, double x, double y, double w, double h, double line) {
    const double px[4] = {x, x + w / 3, x + 2 * w / 3, x + w};
    const double top[4] = {y + 0.10 * h, y, y + 0.10 * h, y};
    const double bottom[4] = {y + h, y + 0.90 * h, y + h, y + 0.90 * h};
    const Rgb shades[3] = {{246, 234, 196}, {228, 212, 166}, {246, 234, 196}};
    const Rgb edge{120, 90, 50};
    Ring outline;
    for (int i = 0; i < 4; ++i) outline.push_back({px[i], top[i]});
    // Back along the bottom from right to left, so the ring goes round the map once without
    // crossing itself.
    for (int i = 3; i >= 0; --i) outline.push_back({px[i], bottom[i]});
    p->Fill({outline}, edge);
    for (int i = 0; i < 3; ++i) {
        // Outer sides are inset by a full line, folds by half a line from each of the two panels,
        // so the edge colour shows through equally wide at both.
        const double in = line;
        p->Fill({{{px[i] + (i == 0 ? in : in / 2), top[i] + in},
                  {px[i + 1] - (i == 2 ? in : in / 2), top[i + 1] + in},
                  {px[i + 1] - (i == 2 ? in : in / 2), bottom[i + 1] - in},
                  {px[i] + (i == 0 ? in : in / 2), bottom[i] - in}}},
                shades[i]);
    }
    // A lake, a road and the spot.
    p->Fill({EllipseRing(x + 0.22 * w, y + 0.40 * h, 0.12 * w, 0.12 * h)}, Rgb{120, 180, 235});
    p->Stroke({{x + 0.08 * w, y + 0.78 * h}, {x + 0.45 * w, y + 0.62 * h}, {x + 0.62 * w, y + 0.35 * h},
               {x + 0.92 * w, y + 0.30 * h}},
              std::max(1.0, 0.07 * h), Rgb{80, 150, 60});
    const double r = std::max(1.6, 0.10 * h);
    p->Fill({EllipseRing(x + 0.72 * w, y + 0.62 * h, r, r)}, kRed);
}

Canvas MapIcon(int width, int height) {
    Picture p(width, height, true);
    // The half-pixel inset leaves the outer columns covered exactly half along the map's sides,
    // which Finish still keeps.
    DrawFoldedMap(&p, 0.5, 0.5, width - 1.0, height - 1.0, height <= 20 ? 1.0 : 1.5);
    return p.Finish();
}

void DrawGlobe(Picture *p, const Land &land, double cx, double cy, double r, double lon0, double lat0,
               double outline) {
    p->Fill({EllipseRing(cx, cy, r, r)}, Rgb{30, 80, 160});
    Mask sea = p->NewMask();
    sea.FillRing(EllipseRing(cx, cy, r - outline, r - outline));
    p->Paint(sea, Rgb{70, 140, 225});
    const double l0 = lon0 * M_PI / 180, f0 = lat0 * M_PI / 180;
    std::vector<Ring> rings;
    for (const Ring &ring : land) {
        Ring projected;
        for (const Pt &g : ring) {
            const double lon = g.x * M_PI / 180, lat = g.y * M_PI / 180;
            // Orthographic projection: x and y are the point's place on a unit disc seen from
            // above (lon0, lat0), and c, the cosine of its angular distance from there, is
            // negative on the far side.
            double x = std::cos(lat) * std::sin(lon - l0);
            double y = std::cos(f0) * std::sin(lat) - std::sin(f0) * std::cos(lat) * std::cos(lon - l0);
            const double c = std::sin(f0) * std::sin(lat) + std::cos(f0) * std::cos(lat) * std::cos(lon - l0);
            if (c < 0) {
                // Behind the globe: pressed onto its rim, so the shape still closes there.
                const double n = std::hypot(x, y);
                // With lon0 = lat0 = 0, longitude 120 on the equator gives x = 0.87 and moves out
                // to 1. The point exactly opposite the centre has no direction, so the test avoids
                // dividing by zero.
                if (n > 0) {
                    x /= n;
                    y /= n;
                }
            }
            projected.push_back({cx + x * (r - outline), cy - y * (r - outline)});
        }
        rings.push_back(projected);
    }
    Mask landMask = p->NewMask();
    landMask.FillRings(rings);
    landMask.Intersect(sea);
    p->Paint(landMask, Rgb{95, 175, 75});
}

namespace {

void DrawProgramIcon(Picture &p, const Land &land, int s) {
    DrawGlobe(&p, land, 0.44 * s, 0.56 * s, 0.42 * s, 10, 30, std::max(1.0, s / 16.0));
    // A position pin over the globe.
    const double px = 0.70 * s, py = 0.36 * s, pr = 0.20 * s;
    // From lower left over the top to lower right (390 is 30 degrees); the tip added next closes
    // the head to a point below.
    Ring pin = ArcPoints(px, py, pr, pr, 150, 390, 32);
    pin.push_back({px, py + 2.2 * pr});
    p.Fill({pin}, kWhite);
    Ring inner = ArcPoints(px, py, pr * 0.78, pr * 0.78, 150, 390, 32);
    inner.push_back({px, py + 1.9 * pr});
    p.Fill({inner}, kRed);
    p.Fill({EllipseRing(px, py, 0.30 * pr, 0.30 * pr)}, kWhite);
}

}  // namespace

Canvas ProgramIcon(const Land &land, int s) {
    Picture p(s, s, true);
    DrawProgramIcon(p, land, s);
    return p.Finish();
}

std::vector<uint8_t> ProgramIconRgba(const Land &land, int s) {
    // keyed = true matters here though no magenta is written: FinishRgba takes the colours back
    // off white, the background this flag selects.
    Picture p(s, s, true);
    DrawProgramIcon(p, land, s);
    return p.FinishRgba();
}

Canvas WorldPicture(const Land &land, int width, int height) {
    Canvas c(width, height, Rgb{176, 212, 240});
    std::vector<Ring> rings;
    for (const Ring &ring : FlatLandRings(land)) {
        Ring placed;
        // Longitude -180 to 180 maps to 0 to width, latitude 80 to -80 to 0 to height: at 360 x
        // 160, (90, 40) lands on (270, 40). What falls outside, poles and shifted copies included,
        // is clipped by the mask.
        for (const Pt &g : ring) placed.push_back({width * (g.x / 360.0 + 0.5), height * 0.5 - height * g.y / 160.0});
        rings.push_back(placed);
    }
    // Each ring is filled on its own: the copies beside the picture must not cancel each other.
    Mask m(width, height);
    for (const Ring &ring : rings) m.FillRing(ring);
    c.Paint(m, Rgb{92, 160, 72});
    return c;
}
