#!/usr/bin/env python3
"""Writes a tileset of the demo map for the gallery's tileset drive: hamburg.png resampled into the
Web Mercator tiles of level 14 (rows counted from the south, as MBTiles keeps them). At that level
the demo drive is longer than one mosaic, so the map is rebuilt around the fix on the way. Only
the standard library; the same bytes every run.

    python3 docs/demo-map/draw_tiles.py OUT.mbtiles
"""
import math
import os
import sqlite3
import struct
import sys
import zlib

# hamburg.png's edges (draw_map.py), latitude and longitude linear in its rows and columns.
NORTH, SOUTH = 53.750, 53.450
WEST, EAST = 9.700, 10.150
LAND = bytes((244, 240, 226))
ZOOM = 14
LEVEL = 1 << ZOOM


def read_png(path):
    """The rows of an 8-bit RGB PNG whose rows all use filter 0, as draw_map.py writes them."""
    data = open(path, "rb").read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(rows):
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def column_of(lon):
    return (lon + 180.0) / 360.0 * LEVEL


def row_of(lat):
    return (1.0 - math.asinh(math.tan(math.radians(lat))) / math.pi) / 2.0 * LEVEL


def latitude_of(row):
    return math.degrees(math.atan(math.sinh(math.pi * (1.0 - 2.0 * row / LEVEL))))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    width, height, image = read_png(os.path.join(here, "hamburg.png"))
    out = sys.argv[1]
    if os.path.exists(out):
        os.remove(out)
    db = sqlite3.connect(out)
    db.execute("CREATE TABLE metadata (name TEXT, value TEXT)")
    db.execute("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB)")
    db.executemany("INSERT INTO metadata VALUES (?, ?)", [
        ("name", "hamburg"), ("format", "png"), ("minzoom", str(ZOOM)), ("maxzoom", str(ZOOM)),
        ("bounds", "%.3f,%.3f,%.3f,%.3f" % (WEST, SOUTH, EAST, NORTH)),
        ("center", "%.3f,%.3f,%d" % ((WEST + EAST) / 2, (NORTH + SOUTH) / 2, ZOOM))])
    # Nearest source pixel: a tile column's pixels take the same source columns on every row, and
    # rows of one source row are the same bytes.
    for tx in range(int(column_of(WEST)), int(column_of(EAST)) + 1):
        xs = []
        for i in range(256):
            lon = (tx + (i + 0.5) / 256) / LEVEL * 360.0 - 180.0
            xs.append(int(math.floor((lon - WEST) / (EAST - WEST) * width)))
        made = {}
        for ty in range(int(row_of(NORTH)), int(row_of(SOUTH)) + 1):
            rows = []
            for j in range(256):
                lat = latitude_of(ty + (j + 0.5) / 256)
                sy = int(math.floor((NORTH - lat) / (NORTH - SOUTH) * height))
                if sy not in made:
                    src = image[sy] if 0 <= sy < height else None
                    made[sy] = b"".join(src[3 * x:3 * x + 3] if src is not None and 0 <= x < width else LAND for x in xs)
                rows.append(made[sy])
            db.execute("INSERT INTO tiles VALUES (?, ?, ?, ?)", (ZOOM, tx, LEVEL - 1 - ty, png(rows)))
    db.execute("CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)")
    db.commit()
    db.close()


main()
