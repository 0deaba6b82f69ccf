/*
 * Stores each file's points in growing heap blocks: the point records, their texts as UTF-8, and
 * one icon byte per point once icons differ. Appending goes through Reserve, which may move a
 * block, so a point refers to its texts by offset rather than by pointer. A PoiFile owns its
 * blocks; moving hands them over and ClearPoiFile frees them.
 */
#include "mapview/poi_records.h"

#include <cstring>
#include <new>
#include <utility>

#include "shell/fatal_exit.h"
#include "platform/win.h"

PointList<PoiFile> poiFiles;

void Append(PointList<PoiFile> *list, PoiFile &&file) { AppendNode(list)->payload = std::move(file); }

PoiFile::PoiFile()
    : points(nullptr), count(0), capacity(0), texts(nullptr), textBytes(0), textCapacity(0), iconIndex(0),
      icons(nullptr), source(POI_SOURCE_CSV), skipped(0) {}

PoiFile::~PoiFile() { ClearPoiFile(this); }

// Starting from the empty state matters: the assignment first frees this object's blocks, which
// would be wild pointers without it.
PoiFile::PoiFile(PoiFile &&other) noexcept : PoiFile() { *this = std::move(other); }

PoiFile &PoiFile::operator=(PoiFile &&other) noexcept {
    if (this == &other) return *this;
    ClearPoiFile(this);
    points = other.points;
    count = other.count;
    capacity = other.capacity;
    texts = other.texts;
    textBytes = other.textBytes;
    textCapacity = other.textCapacity;
    iconIndex = other.iconIndex;
    icons = other.icons;
    source = other.source;
    skipped = other.skipped;
    // Both objects would delete the same blocks if these stayed set.
    other.points = nullptr;
    other.texts = nullptr;
    other.icons = nullptr;
    other.count = other.capacity = other.textBytes = other.textCapacity = 0;
    return *this;
}

namespace {

enum { FIRST_POINTS = 64, FIRST_TEXT_BYTES = 1024 };

// Makes room in `*block` (holding `used` items of `capacity`) for `more` items beyond `used`,
// doubling from `first` items.
template <typename Item>
void Reserve(Item **block, int *capacity, int used, int more, int first) {
    // Compared by subtraction, so that a large sum of used and more cannot overflow an int.
    if (*block != nullptr && more <= *capacity - used) return;
    // Counted in 64 bits: 64 full slots and one more give 128, and 1000 of 1024 text bytes with 60
    // more give 2048. Doubling from 64 or 1024 reaches 2^30 at most; the next step exceeds an int
    // and ends the program.
    long long wanted = *block != nullptr ? 2LL * *capacity : first;
    while (wanted < static_cast<long long>(used) + more) wanted *= 2;
    if (wanted > 0x7FFFFFFF) EndProgramOutOfMemory();
    Item *grown = new (std::nothrow) Item[static_cast<size_t>(wanted)];
    if (grown == nullptr) EndProgramOutOfMemory();
    if (used > 0) std::memcpy(grown, *block, sizeof(Item) * static_cast<size_t>(used));
    delete[] *block;
    *block = grown;
    *capacity = static_cast<int>(wanted);
}

// The text's offset in the block after storing it there, -1 for an empty text.
int StoreText(PoiFile *file, const wchar_t *text) {
    if (text[0] == 0) return -1;
    // 19 characters of at most 4 bytes each.
    char bytes[4 * POI_TEXT_CHARS];
    // The length of -1 makes the count include the NUL, so Inn takes 4 bytes and the next text
    // starts 4 further on. A count of 1 is a bare NUL, 0 a failed conversion.
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, static_cast<int>(sizeof bytes), nullptr, nullptr);
    if (length <= 1) return -1;
    Reserve(&file->texts, &file->textCapacity, file->textBytes, length, FIRST_TEXT_BYTES);
    const int at = file->textBytes;
    std::memcpy(file->texts + at, bytes, static_cast<size_t>(length));
    file->textBytes += length;
    return at;
}

}  // namespace

void AppendPoiEntry(PoiFile *file, const PoiEntry &entry) { AppendPoiEntryWithIcon(file, entry, file->iconIndex); }

void AppendPoiEntryWithIcon(PoiFile *file, const PoiEntry &entry, int icon) {
    // Kept from before Reserve, to tell below whether the points grew and the icon array has to
    // grow with them.
    const int capacity = file->capacity;
    Reserve(&file->points, &file->capacity, file->count, 1, FIRST_POINTS);
    const unsigned char cell = static_cast<unsigned char>(icon >= 0 && icon <= 255 ? icon : 0);
    if (file->icons == nullptr && cell != file->iconIndex) {
        // The first point of its own: every point before it took the file's icon.
        file->icons = new (std::nothrow) unsigned char[static_cast<size_t>(file->capacity)];
        if (file->icons == nullptr) EndProgramOutOfMemory();
        // With file icon 3 and five points stored, a sixth with icon 7 makes the array, sets the
        // first five bytes to 3 and then icons[5] to 7.
        std::memset(file->icons, file->iconIndex, static_cast<size_t>(file->count));
    } else if (file->icons != nullptr && file->capacity != capacity) {
        unsigned char *grown = new (std::nothrow) unsigned char[static_cast<size_t>(file->capacity)];
        if (grown == nullptr) EndProgramOutOfMemory();
        std::memcpy(grown, file->icons, static_cast<size_t>(file->count));
        delete[] file->icons;
        file->icons = grown;
    }
    if (file->icons != nullptr) file->icons[file->count] = cell;
    PoiPoint point;
    point.latitude = entry.latitude;
    point.longitude = entry.longitude;
    point.name = StoreText(file, entry.name);
    point.comment = StoreText(file, entry.comment);
    file->points[file->count++] = point;
}

void PoiTextAt(const PoiFile *file, int at, wchar_t (&text)[POI_TEXT_CHARS]) {
    text[0] = 0;
    if (at < 0 || at >= file->textBytes) return;
    const int made = MultiByteToWideChar(CP_UTF8, 0, file->texts + at, -1, text, POI_TEXT_CHARS);
    if (made <= 0) text[0] = 0;
    text[POI_TEXT_CHARS - 1] = 0;
}

// While there is no array, changing iconIndex changes the icon of every stored point; once it
// exists, stored points keep theirs.
int PoiIconAt(const PoiFile *file, int n) { return file->icons != nullptr ? file->icons[n] : file->iconIndex; }

PoiEntry PoiEntryAt(const PoiFile *file, int n) {
    PoiEntry entry = {};
    const PoiPoint &point = file->points[n];
    entry.latitude = point.latitude;
    entry.longitude = point.longitude;
    PoiTextAt(file, point.name, entry.name);
    PoiTextAt(file, point.comment, entry.comment);
    return entry;
}

void ClearPoiFile(PoiFile *file) {
    delete[] file->points;
    delete[] file->texts;
    delete[] file->icons;
    // Null pointers and zero counts let the file be filled again, and make a second clear
    // harmless.
    file->points = nullptr;
    file->texts = nullptr;
    file->icons = nullptr;
    file->count = file->capacity = file->textBytes = file->textCapacity = 0;
}
