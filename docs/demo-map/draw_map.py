#!/usr/bin/env python3
"""Draws hamburg.png, a plain map of the demo drive's area, and its reference point file.

A sketch, not a survey: the A7 on the demo drive's own waypoints (so the recorded track lies on
it), the Elbe and its southern arm, the city, a few woods and a 0.05 degree grid. North up,
latitude and longitude linear in the image rows and columns, as a two-point calibration reads it.
Only the standard library; the same bytes every run.

    python3 docs/demo-map/draw_map.py     # writes docs/demo-map/hamburg.png and Ref Pt_hamburg.rpt
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 630, 660
NORTH, SOUTH = 53.750, 53.450
WEST, EAST = 9.700, 10.150

# The demo drive's waypoints (tools/demodrive/route.cpp), smoothed the same way.
A7 = [
    (53.7345, 9.9400), (53.7250, 9.9385), (53.7080, 9.9390), (53.6900, 9.9405), (53.6700, 9.9380),
    (53.6560, 9.9330), (53.6400, 9.9270), (53.6250, 9.9180), (53.6150, 9.9110), (53.6020, 9.9120),
    (53.5920, 9.9170), (53.5800, 9.9150), (53.5690, 9.9060), (53.5610, 9.9030), (53.5555, 9.9040),
    (53.5430, 9.9080), (53.5300, 9.9130), (53.5220, 9.9180), (53.5050, 9.9300), (53.4920, 9.9390),
    (53.4800, 9.9440), (53.4690, 9.9480),
]
# Roughly where the rest lies.
A7_ENDS = [[(53.7500, 9.9420), (53.7345, 9.9400)], [(53.4690, 9.9480), (53.4500, 9.9560)]]
A23 = [(53.6150, 9.9110), (53.6350, 9.8700), (53.6550, 9.8200), (53.6800, 9.7600), (53.6950, 9.7000)]
A1 = [(53.4600, 10.1500), (53.4900, 10.0900), (53.5200, 10.0500), (53.5600, 10.0700), (53.6000, 10.1100),
      (53.6300, 10.1500)]
ELBE = [(53.5250, 10.1500), (53.5300, 10.0700), (53.5380, 10.0100), (53.5440, 9.9700), (53.5450, 9.9400),
        (53.5430, 9.9080), (53.5480, 9.8700), (53.5580, 9.8200), (53.5680, 9.7700), (53.5750, 9.7000)]
SOUTH_ARM = [(53.4950, 10.1500), (53.4920, 10.0700), (53.4900, 10.0000), (53.4960, 9.9600),
             (53.5100, 9.9200), (53.5300, 9.8900), (53.5480, 9.8700)]
CITY = [(53.5600, 9.9900, 0.030, 0.070), (53.5800, 10.0300, 0.030, 0.060), (53.5700, 9.9400, 0.018, 0.035),
        (53.5950, 9.9700, 0.022, 0.045), (53.4600, 9.9800, 0.014, 0.040), (53.6650, 9.9400, 0.012, 0.030)]
WOODS = [(53.5870, 9.8950, 0.008, 0.018), (53.6000, 9.7700, 0.012, 0.030), (53.4650, 9.8900, 0.012, 0.035),
         (53.7050, 9.8900, 0.010, 0.025), (53.6400, 10.0500, 0.008, 0.020)]

LAND, GRID, CITY_GREY, WOOD_GREEN = (244, 240, 226), (214, 210, 196), (222, 216, 212), (196, 222, 176)
WATER, ROAD, ROAD_EDGE, ROAD_SMALL = (156, 196, 232), (246, 160, 64), (176, 96, 32), (255, 232, 150)


def smooth(points, passes):
    for _ in range(passes):
        q = [points[0]]
        for i in range(len(points) - 1):
            a, b = points[i], points[i + 1]
            mix = lambda t: (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if i > 0:
                q.append(mix(0.25))
            if i + 2 < len(points):
                q.append(mix(0.75))
        q.append(points[-1])
        points = q
    return points


def pixel(lat, lon):
    return ((lon - WEST) / (EAST - WEST) * WIDTH, (NORTH - lat) / (NORTH - SOUTH) * HEIGHT)


image = [bytearray(bytes(LAND) * WIDTH) for _ in range(HEIGHT)]


def put(x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        image[y][3 * x:3 * x + 3] = bytes(colour)


def ellipse(lat, lon, dlat, dlon, colour):
    cx, cy = pixel(lat, lon)
    rx, ry = dlon / (EAST - WEST) * WIDTH, dlat / (NORTH - SOUTH) * HEIGHT
    for y in range(int(cy - ry), int(cy + ry) + 1):
        for x in range(int(cx - rx), int(cx + rx) + 1):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
                put(x, y, colour)


def line(points, width, colour):
    r = width / 2
    for (lat1, lon1), (lat2, lon2) in zip(points, points[1:]):
        x1, y1 = pixel(lat1, lon1)
        x2, y2 = pixel(lat2, lon2)
        steps = max(1, int(math.hypot(x2 - x1, y2 - y1) * 2))
        for s in range(steps + 1):
            x, y = x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps
            for py in range(int(y - r), int(y + r) + 2):
                for px in range(int(x - r), int(x + r) + 2):
                    if (px + 0.5 - x) ** 2 + (py + 0.5 - y) ** 2 <= r * r:
                        put(px, py, colour)


for i in range(1, 10):
    x = round(pixel(NORTH, WEST + i * 0.05)[0])
    for y in range(HEIGHT):
        put(x, y, GRID)
for i in range(1, 6):
    y = round(pixel(SOUTH + i * 0.05, WEST)[1])
    for x in range(WIDTH):
        put(x, y, GRID)
for patch in CITY:
    ellipse(*patch, CITY_GREY)
for patch in WOODS:
    ellipse(*patch, WOOD_GREEN)
line(smooth(ELBE, 2), 14, WATER)
line(smooth(SOUTH_ARM, 2), 8, WATER)
for road in [A23, A1]:
    line(road, 6, ROAD_EDGE)
    line(road, 4, ROAD_SMALL)
a7 = smooth(A7, 3)
for road in A7_ENDS + [a7]:
    line(road, 8, ROAD_EDGE)
for road in A7_ENDS + [a7]:
    line(road, 5, ROAD)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


here = os.path.dirname(os.path.abspath(__file__))
raw = b"".join(b"\0" + bytes(row) for row in image)
with open(os.path.join(here, "hamburg.png"), "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
    out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
    out.write(chunk(b"IEND", b""))

# Two enabled points on grid crossings, where the map shows them; the other three slots unused.
CALIBRATION = [(53.70, 9.80), (53.50, 10.05)]
rows = ["1,%.6f,%.6f,%.6f,%.6f," % ((lat, lon) + pixel(lat, lon)) for lat, lon in CALIBRATION]
rows += ["0,0.000000,0.000000,0.000000,0.000000,"] * 3
with open(os.path.join(here, "Ref Pt_hamburg.rpt"), "wb") as out:
    out.write("".join(r + "\r\n" for r in rows).encode("ascii"))
