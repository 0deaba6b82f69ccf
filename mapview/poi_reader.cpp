/*
 * Turns the bytes of a POI file into points appended to a PoiFile. ReadPoiFile reads the file in
 * chunks and feeds it byte by byte to a state machine; the PoiReader holds the open column and the
 * half-built point, so a line may straddle two chunks. EndColumn files a column under its index
 * and TakePoint hands the point over. FinishPoiReader comes after the last byte, for text with no
 * LF behind it.
 */
#include "mapview/poi_reader.h"

#include <cstring>

#include "mapmodel/number_text.h"
#include "mapview/point_caps.h"
#include "platform/win.h"
#include "resources/program_resources.h"

void StartPoiReader(PoiReader *reader) { std::memset(reader, 0, sizeof *reader); }

namespace {

// The column's first 19 bytes (up to a NUL) as wide text.
void StoreText(const PoiReader *reader, wchar_t (&text)[POI_TEXT_CHARS]) {
    // Stopping at 19 bytes bounds the result to 19 wide characters, which leaves text[19] for the
    // NUL. An empty or unconvertible column gives an empty text.
    int n = 0;
    while (n < reader->length && n < POI_TEXT_BYTES && reader->column[n] != 0) n++;
    int made = n > 0 ? MultiByteToWideChar(CP_ACP, 0, reader->column, n, text, POI_TEXT_CHARS - 1) : 0;
    if (made < 0) made = 0;
    text[made] = 0;
}

double ColumnNumber(PoiReader *reader) {
    // FeedPoiByte empties a column at 99 bytes, so length is at most 98 here and the NUL stays
    // inside the 100-byte buffer.
    reader->column[reader->length] = 0;
    return TextToNumber(reader->column);
}

void ClearColumn(PoiReader *reader) {
    reader->length = 0;
    reader->column[0] = 0;
}

void EndColumn(PoiReader *reader) {
    switch (reader->columnIndex) {
    case 0: reader->point.longitude = ColumnNumber(reader); break;
    case 1: reader->point.latitude = ColumnNumber(reader); break;
    case 2: StoreText(reader, reader->point.name); break;
    case 3:
        StoreText(reader, reader->point.comment);
        reader->fourthCompleted = 1;
        break;
    default: break;
    }
    // Later columns are only counted, and the count stays small on a line of commas.
    if (reader->columnIndex < 4) reader->columnIndex++;
    ClearColumn(reader);
}

void TakePoint(PoiReader *reader, PoiEntry *point) {
    *point = reader->point;
    // A fresh point keeps a short line from inheriting values of the line before. fourthCompleted
    // is left alone because it speaks for the whole file.
    reader->point = PoiEntry{};
    reader->columnIndex = 0;
}

}  // namespace

int FeedPoiByte(PoiReader *reader, unsigned char byte, PoiEntry *point) {
    if (reader->inComment) {
        if (byte == '\n' || byte == 0) reader->inComment = 0;
        return 0;
    }
    switch (byte) {
    case ',':
    case '\r':
    case '@': EndColumn(reader); return 0;
    case '\n':
        // With CR LF the CR has already ended the last column, so length is 0 and the LF only
        // completes the point: 10,50,A,B with CR LF ends four columns, not five.
        if (reader->length > 0) EndColumn(reader);
        TakePoint(reader, point);
        return 1;
    case '"': return 0;
    case ';': reader->inComment = 1; return 0;
    default: break;
    }
    reader->column[reader->length++] = static_cast<char>(byte);
    if (reader->length >= POI_COLUMN_LIMIT) ClearColumn(reader);
    return 0;
}

int FinishPoiReader(PoiReader *reader, PoiEntry *point) {
    if (reader->length <= 0) return 0;
    if (reader->fourthCompleted) StoreText(reader, reader->point.comment);
    else StoreText(reader, reader->point.name);
    ClearColumn(reader);
    TakePoint(reader, point);
    return 1;
}

namespace {

enum { READ_CHUNK = 4096 };

void SetCursorShape(LPCWSTR shape) { SetCursor(LoadCursorW(nullptr, shape)); }

}  // namespace

int ReadPoiFile(HWND window, const wchar_t *path, PoiFile *poiFile, int room) {
    SetCursorShape(IDC_WAIT);
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetCursorShape(IDC_ARROW);
        MessageBoxW(window, L"Open POI File failed!", kProgramCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    PoiReader reader;
    StartPoiReader(&reader);
    unsigned char chunk[READ_CHUNK];
    DWORD got = 0;
    PoiEntry point;
    int line = 1;     // the line of the byte being read
    int cutAt = 0;    // the line of the first point beyond `room`, 0 while none
    // Read in chunks; the rules still go byte by byte.
    while (cutAt == 0 && ReadFile(file, chunk, READ_CHUNK, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; i++) {
            if (FeedPoiByte(&reader, chunk[i], &point)) {
                if (poiFile->count >= room) {
                    cutAt = line;
                    break;
                }
                AppendPoiEntry(poiFile, point);
            }
            if (chunk[i] == '\n' && line < 0x7FFFFFFF) line++;
        }
    }
    if (cutAt == 0 && FinishPoiReader(&reader, &point)) {
        if (poiFile->count >= room) cutAt = line;
        else AppendPoiEntry(poiFile, point);
    }
    CloseHandle(file);
    SetCursorShape(IDC_ARROW);
    if (cutAt != 0) NoteFileCut(path, cutAt, poiFile->count);
    return 1;
}
