// Points of interest as the program keeps them: one PoiFile per added file, holding its points
// and the category icon its name selected. poiFiles lists the files in the order they were added.
//
// A file keeps its points in one array of small fixed records and their texts in one block
// beside it, so a file of a million points is two heap blocks, not a million. PoiEntry is the
// point as the reader makes it and as callers see it again.
#pragma once
#include <utility>

#include "shell/point_list.h"

enum { POI_TEXT_CHARS = 20 };  // name and comment: at most 19 characters and the NUL

struct PoiEntry {
    double latitude;                  // degrees, north positive (second column of the file)
    double longitude;                 // degrees, east positive (first column)
    wchar_t name[POI_TEXT_CHARS];     // third column, drawn beside the icon
    wchar_t comment[POI_TEXT_CHARS];  // fourth column, kept but not shown
};

// One kept point: its position and where its texts start in the file's text block (-1: empty).
struct PoiPoint {
    double latitude;
    double longitude;
    int name;
    int comment;
};

static_assert(sizeof(PoiPoint) == 24, "a kept point is two doubles and two text offsets");

// Where a file's points came from.
enum : int { POI_SOURCE_CSV = 0, POI_SOURCE_GPX = 1 };

struct PoiFile {
    PoiPoint *points;  // in file order
    int count;
    int capacity;
    char *texts;       // the non-empty names and comments as UTF-8, each ended by a NUL
    int textBytes;
    int textCapacity;
    int iconIndex;     // 0..30, the category found for the file's name; 0 none
    // The icon of each point, beside `points`, only once a point's differs from iconIndex (a
    // GPX waypoint's own category); null while every point takes iconIndex.
    unsigned char *icons;
    int source;        // POI_SOURCE_CSV or POI_SOURCE_GPX
    long skipped;      // GPX waypoints left out for their coordinates

    PoiFile();
    ~PoiFile();
    // A PoiFile owns its blocks: it is moved into poiFiles, never copied.
    PoiFile(PoiFile &&other) noexcept;
    PoiFile &operator=(PoiFile &&other) noexcept;
    PoiFile(const PoiFile &) = delete;
    PoiFile &operator=(const PoiFile &) = delete;
};

// The added POI files, in the order they were added.
extern PointList<PoiFile> poiFiles;

// Moves `file` into a new last node of `list` and puts the cursor on it; `file` is left empty
// for its owner (a PoiFile owns its blocks, so the list's copying Append does not take it).
void Append(PointList<PoiFile> *list, PoiFile &&file);

// Adds a point after the last one. No memory ends the program (shell/fatal_exit.h).
void AppendPoiEntry(PoiFile *file, const PoiEntry &entry);
// The same with the point's own icon index (0..30).
void AppendPoiEntryWithIcon(PoiFile *file, const PoiEntry &entry, int icon);
// The icon index point n (0 <= n < count) is drawn with.
int PoiIconAt(const PoiFile *file, int n);
// Point n (0 <= n < count) with both texts, as it was read.
PoiEntry PoiEntryAt(const PoiFile *file, int n);
// The text that starts at `at` in the file's text block ("" for -1).
void PoiTextAt(const PoiFile *file, int at, wchar_t (&text)[POI_TEXT_CHARS]);
// Frees the points and texts; iconIndex stays.
void ClearPoiFile(PoiFile *file);
