/*
 * Converts the bytes of a track log into a GPX document and hands the text piece by piece to the
 * caller's sink. StartGpxTrack must come first, since it resets the line reader and the counters
 * and writes the opening tags. FeedGpxTrack may then run many times, and EndGpxTrack closes the
 * tags. Everything that lasts between calls lives in the GpxTrack, so a log can arrive in pieces
 * cut anywhere. Each point has its time converted first and is then formatted, and a failed time
 * costs only the time element while failed coordinates cost the whole point.
 */
#include "mapview/track_gpx.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/timefmt.h"

namespace {

void Put(GpxTrack *track, const char *text) { track->sink(track->context, text, std::strlen(text)); }

int TwoDigits(const char *t) {
    if (t[0] < '0' || t[0] > '9' || t[1] < '0' || t[1] > '9') return -1;
    return (t[0] - '0') * 10 + t[1] - '0';
}

// Length of the valid UTF-8 character at s (0 when invalid), at most `left` bytes.
int Utf8Length(const unsigned char *s, size_t left) {
    // The high bits of the lead byte give the length. A stray continuation byte such as 0x80, or a
    // byte from 0xF8 up, matches no pattern and gives 0.
    int n = s[0] < 0x80 ? 1 : (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || static_cast<size_t>(n) > left) return 0;
    unsigned code = n == 1 ? s[0] : n == 2 ? s[0] & 0x1Fu : n == 3 ? s[0] & 0x0Fu : s[0] & 0x07u;
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (s[i] & 0x3Fu);
    }
    // The smallest code each length may carry, indexed by n. It turns away overlong forms: C0 80
    // has the two-byte shape but decodes to 0, below 0x80. Surrogates and codes above 0x10FFFF are
    // refused in the same test.
    static const unsigned kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool ParseZoneOffset(const char *text, int *minutes) {
    if (text == nullptr) return false;
    if (std::strcmp(text, "Z") == 0) {
        *minutes = 0;
        return true;
    }
    const size_t length = std::strlen(text);
    // The length is settled before any fixed position is read, so the indexing below stays inside
    // the text.
    if ((length != 6 && length != 5) || (text[0] != '+' && text[0] != '-')) return false;
    if (length == 6 && text[3] != ':') return false;
    const int hours = TwoDigits(text + 1);
    // The minutes start after the colon in the six-character form and directly after the hours in
    // the other. "-05:30" reads 5 and 30 and gives -(5 * 60 + 30) = -330.
    const int mins = TwoDigits(text + (length == 6 ? 4 : 3));
    if (hours < 0 || hours > 14 || mins < 0 || mins > 59) return false;
    *minutes = (text[0] == '-' ? -1 : 1) * (hours * 60 + mins);
    return true;
}

bool TrackTimeToUtc(const SYSTEMTIME &local, int fixedOffset, int offsetMinutes, SYSTEMTIME *utc) {
    FILETIME localTime, utcTime;
    if (!SystemTimeToFileTime(&local, &localTime)) return false;
    if (fixedOffset) {
        // A FILETIME counts 100 ns ticks, so one minute is 60 * 10000000 of them and +01:00 gives
        // a shift of 36000000000. UTC is local minus offset. A negative shift cast to unsigned
        // wraps, and subtracting it adds its magnitude. The guard is needed for positive shifts
        // only, where a time too close to the FILETIME epoch would wrap below zero.
        uint64_t ticks = (static_cast<uint64_t>(localTime.dwHighDateTime) << 32) | localTime.dwLowDateTime;
        const int64_t shift = static_cast<int64_t>(offsetMinutes) * 60 * 10000000LL;
        if (shift > 0 && ticks < static_cast<uint64_t>(shift)) return false;
        ticks -= static_cast<uint64_t>(shift);
        utcTime.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
        utcTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    } else if (!LocalFileTimeToFileTime(&localTime, &utcTime)) {
        return false;
    }
    // Years above 9999 count as failure because the GPX time is written with a four-digit year.
    return FileTimeToSystemTime(&utcTime, utc) != FALSE && utc->wYear <= 9999;
}

int GpxPointText(double latitude, double longitude, const SYSTEMTIME *utc, char out[GPX_POINT_BYTES]) {
    // The finite test is needed beside the ranges: NaN compares false with everything and would
    // pass all four range checks.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || latitude < -90.0 || latitude > 90.0 ||
        longitude < -180.0 || longitude > 180.0)
        return 0;
    int n;
    if (utc != nullptr)
        n = std::snprintf(out, GPX_POINT_BYTES,
                          "      <trkpt lat=\"%.6f\" lon=\"%.6f\"><time>%04d-%02d-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                          latitude, longitude, utc->wYear, utc->wMonth, utc->wDay, utc->wHour, utc->wMinute,
                          utc->wSecond);
    else
        n = std::snprintf(out, GPX_POINT_BYTES, "      <trkpt lat=\"%.6f\" lon=\"%.6f\"></trkpt>\n", latitude,
                          longitude);
    // snprintf returns the length it wanted, so a value of GPX_POINT_BYTES or more means a cut
    // line. That reports 0 too, and the caller never emits half an element.
    return n > 0 && n < GPX_POINT_BYTES ? n : 0;
}

int GpxNameText(const char *name, char out[GPX_NAME_BYTES]) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(name);
    size_t left = std::strlen(name);
    int used = 0;
    while (left > 0) {
        const char *piece;
        int pieceLength;
        int take = Utf8Length(s, left);
        // Every byte below 0x20 is treated like invalid UTF-8, tab and line feed included.
        if (take == 1 && s[0] < 0x20) take = 0;
        switch (take == 1 ? s[0] : 0) {
        case '&': piece = "&amp;"; break;
        case '<': piece = "&lt;"; break;
        case '>': piece = "&gt;"; break;
        case '"': piece = "&quot;"; break;
        default: piece = nullptr; break;
        }
        if (piece != nullptr) {
            pieceLength = static_cast<int>(std::strlen(piece));
        } else if (take == 0) {
            // The three bytes are U+FFFD in UTF-8. Only one input byte is consumed, so decoding
            // picks up again at the very next byte and a valid character after a broken one
            // survives.
            piece = "\xEF\xBF\xBD";
            pieceLength = 3;
            take = 1;
        } else {
            piece = reinterpret_cast<const char *>(s);
            pieceLength = take;
        }
        // Stopping at equality keeps one byte for the terminator, so the text holds at most
        // GPX_NAME_BYTES - 1 bytes. Because the whole piece is tested before copying, neither an
        // entity such as &amp; nor a multi-byte character is ever split.
        if (used + pieceLength >= GPX_NAME_BYTES) break;
        std::memcpy(out + used, piece, static_cast<size_t>(pieceLength));
        used += pieceLength;
        s += take;
        left -= static_cast<size_t>(take);
    }
    out[used] = 0;
    return used;
}

void StartGpxTrack(GpxTrack *track, const char *name, int fixedOffset, int offsetMinutes, GpxSink sink,
                   void *context) {
    StartTrackLineReader(&track->reader);
    track->fixedOffset = fixedOffset;
    track->offsetMinutes = offsetMinutes;
    track->sink = sink;
    track->context = context;
    track->points = 0;
    track->dropped = 0;
    char escaped[GPX_NAME_BYTES];
    GpxNameText(name, escaped);
    Put(track, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx version=\"1.1\" creator=\"Satrova\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
               "  <trk>\n    <name>");
    Put(track, escaped);
    Put(track, "</name>\n    <trkseg>\n");
}

void FeedGpxTrack(GpxTrack *track, const unsigned char *bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        TrackReadPoint point;
        // Most bytes only advance the reader; the rest of the loop runs when a byte completes a
        // point.
        if (!FeedTrackByte(&track->reader, bytes[i], &point)) continue;
        SYSTEMTIME utc;
        const bool timed = TrackTimeToUtc(point.time, track->fixedOffset, track->offsetMinutes, &utc);
        char line[GPX_POINT_BYTES];
        const int n = GpxPointText(point.latitude, point.longitude, timed ? &utc : nullptr, line);
        if (n == 0) {
            ++track->dropped;
            continue;
        }
        track->sink(track->context, line, static_cast<size_t>(n));
        ++track->points;
    }
}

void EndGpxTrack(GpxTrack *track) { Put(track, "    </trkseg>\n  </trk>\n</gpx>\n"); }
