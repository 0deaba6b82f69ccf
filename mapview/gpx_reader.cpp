/*
 * Streams a GPX document through expat and hands each usable point of the wanted kinds to a sink.
 * A stack with one role per open element decides what a start tag means and where text goes; a
 * point is set up at its start tag, filled from its child elements and delivered at its end tag.
 * The order is StartGpxReader, any number of feeds, then FinishGpxReader, which must also follow a
 * failed start because it frees the state. A refusal, a sink's 0 or a parser error sets `ended`,
 * after which the handlers do nothing and the result stands.
 */
#include "mapview/gpx_reader.h"

#include <expat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

#include "mapmodel/number_text.h"
#include "mapview/poi_categories.h"
#include "mapview/point_caps.h"
#include "shell/text_copy.h"
#include "platform/timefmt.h"
#include "platform/win.h"

namespace {

// What an open element is to the reader. Children of IGNORED are ignored too.
enum Role : unsigned char {
    ROLE_IGNORED,
    ROLE_GPX,
    ROLE_RTE,
    ROLE_TRK,
    ROLE_TRKSEG,
    ROLE_POINT,
    ROLE_NAME,
    ROLE_CMT,
    ROLE_DESC,
    ROLE_SYM,
    ROLE_TYPE,
    ROLE_TIME,
};

// Expat's separator between a namespace and a local name.
const char kSeparator = '|';
const char kGpx10[] = "http://www.topografix.com/GPX/1/0";
const char kGpx11[] = "http://www.topografix.com/GPX/1/1";

// A name or comment collected as the POI reader collects a column.
struct TextField {
    char bytes[GPX_TEXT_BYTES];
    int length;
    int started;  // leading blanks are behind
};

// <time>, <sym>, <type>: short texts, kept whole or not at all.
struct ShortField {
    char bytes[GPX_SHORT_BYTES];
    int length;
    int overflow;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void ClearText(TextField *f) { f->length = f->started = 0; }
void ClearShort(ShortField *f) { f->length = f->overflow = 0; }

// Expat may deliver one text in several pieces, so the length and the leading-blank state are
// carried in the field from call to call.
void AddText(TextField *f, const char *s, int n) {
    for (int i = 0; i < n; i++) {
        if (!f->started && IsBlank(s[i])) continue;
        f->started = 1;
        f->bytes[f->length++] = s[i];
        // At the limit the field begins again from empty, so a longer text keeps only what follows
        // the last full run: with a limit of 10, 23 bytes leave the last 3.
        if (f->length >= GPX_TEXT_LIMIT) f->length = 0;
    }
}

void AddShort(ShortField *f, const char *s, int n) {
    // Once a piece did not fit, later ones are dropped too, or a short last piece would be joined
    // to a text with a hole in it.
    if (f->overflow) return;
    // One byte is held back for the NUL that ShortText writes.
    if (n > GPX_SHORT_BYTES - 1 - f->length) {
        f->overflow = 1;
        return;
    }
    std::memcpy(f->bytes + f->length, s, static_cast<size_t>(n));
    f->length += n;
}

// The field's text without surrounding blanks, NUL-terminated in place; null when overflowed.
const char *ShortText(ShortField *f) {
    if (f->overflow) return nullptr;
    int from = 0, to = f->length;
    while (from < to && IsBlank(f->bytes[from])) from++;
    while (to > from && IsBlank(f->bytes[to - 1])) to--;
    f->bytes[to] = 0;
    return f->bytes + from;
}

// Only trailing blanks are left to remove here; AddText has already dropped the leading ones.
void TextToWide(TextField *f, wchar_t (&out)[POI_TEXT_CHARS]) {
    int to = f->length;
    while (to > 0 && IsBlank(f->bytes[to - 1])) to--;
    GpxTextToWide(f->bytes, to, out);
}

// Gives 0 for a text that is empty, overflowed or cannot be converted, which lets EndPoint try its
// next source.
int CategoryOf(ShortField *f) {
    const char *text = ShortText(f);
    if (text == nullptr || text[0] == 0) return 0;
    wchar_t wide[GPX_SHORT_BYTES];
    // UTF-8 never becomes more UTF-16 units than it has bytes, so a buffer of the same count is
    // enough.
    const int made = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, GPX_SHORT_BYTES);
    if (made <= 0) return 0;
    wide[GPX_SHORT_BYTES - 1] = 0;
    return FindPoiCategoryName(wide);
}

}  // namespace

// All that one read needs, on the heap from StartGpxReader until FinishGpxReader deletes it. Its
// address is also expat's user data, so it must not move while the parser lives.
struct GpxReaderState {
    XML_Parser parser;
    int kinds;
    GpxPointSink sink;
    void *context;
    GpxReadResult result;
    int ended;  // refused or stopped: nothing more is read

    // roles[depth - 1] is the innermost open element; its role governs the text and child tags
    // that come next.
    Role roles[GPX_MAX_DEPTH + 1];
    int depth;  // open elements

    // The point being read (one at a time: points do not nest).
    GpxPoint point;
    int pointUsable;  // its lat and lon were read
    TextField name, cmt, desc;
    ShortField sym, type, time;
};

namespace {

// Called from inside expat's handlers. Stopping makes the running parse call return an error, and
// because `ended` is already set, TakeParserError leaves the reason and line written here alone.
void Refuse(GpxReaderState *s, const char *why) {
    s->result.status = GPX_READ_REFUSED;
    CopyText(s->result.error, GPX_ERROR_CHARS, why);
    const XML_Size line = XML_GetCurrentLineNumber(s->parser);
    s->result.errorLine = line > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(line);
    s->ended = 1;
    XML_StopParser(s->parser, XML_FALSE);
}

// The local name of a GPX element (1.0, 1.1 or no namespace), else null.
const char *GpxLocalName(const char *name) {
    const char *bar = std::strchr(name, kSeparator);
    if (bar == nullptr) return name;
    const size_t uri = static_cast<size_t>(bar - name);
    // Lengths are compared before bytes, so a namespace that merely begins with a GPX one does not
    // match.
    if ((uri == sizeof kGpx10 - 1 && std::memcmp(name, kGpx10, uri) == 0) ||
        (uri == sizeof kGpx11 - 1 && std::memcmp(name, kGpx11, uri) == 0))
        return bar + 1;
    return nullptr;
}

// The parent gives a tag its meaning: <name> is read within a point but ignored within a <trk>.
// `pointKind` is written only when the result is ROLE_POINT.
Role ChildRole(Role parent, const char *local, int *pointKind) {
    if (local == nullptr) return ROLE_IGNORED;
    switch (parent) {
    case ROLE_GPX:
        if (std::strcmp(local, "wpt") == 0) {
            *pointKind = GPX_WAYPOINT;
            return ROLE_POINT;
        }
        if (std::strcmp(local, "rte") == 0) return ROLE_RTE;
        if (std::strcmp(local, "trk") == 0) return ROLE_TRK;
        return ROLE_IGNORED;
    case ROLE_RTE:
        if (std::strcmp(local, "rtept") != 0) return ROLE_IGNORED;
        *pointKind = GPX_ROUTE_POINT;
        return ROLE_POINT;
    case ROLE_TRK: return std::strcmp(local, "trkseg") == 0 ? ROLE_TRKSEG : ROLE_IGNORED;
    case ROLE_TRKSEG:
        if (std::strcmp(local, "trkpt") != 0) return ROLE_IGNORED;
        *pointKind = GPX_TRACK_POINT;
        return ROLE_POINT;
    case ROLE_POINT:
        if (std::strcmp(local, "name") == 0) return ROLE_NAME;
        if (std::strcmp(local, "cmt") == 0) return ROLE_CMT;
        if (std::strcmp(local, "desc") == 0) return ROLE_DESC;
        if (std::strcmp(local, "sym") == 0) return ROLE_SYM;
        if (std::strcmp(local, "type") == 0) return ROLE_TYPE;
        if (std::strcmp(local, "time") == 0) return ROLE_TIME;
        return ROLE_IGNORED;
    // An ignored parent ends here, so its whole subtree is ignored: a <type> inside a waypoint's
    // <link> does not replace the waypoint's own.
    default: return ROLE_IGNORED;
    }
}

void StartPoint(GpxReaderState *s, int kind, const XML_Char **attributes) {
    s->point = GpxPoint{};
    s->point.kind = kind;
    const XML_Size line = XML_GetCurrentLineNumber(s->parser);
    s->point.line = line > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(line);
    ClearText(&s->name);
    ClearText(&s->cmt);
    ClearText(&s->desc);
    ClearShort(&s->sym);
    ClearShort(&s->type);
    ClearShort(&s->time);
    int haveLat = 0, haveLon = 0;
    // Expat passes attributes as name and value in turn, ended by a null name.
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], "lat") == 0) haveLat = ParseGpxDegrees(attributes[i + 1], 90.0, &s->point.latitude);
        else if (std::strcmp(attributes[i], "lon") == 0)
            haveLon = ParseGpxDegrees(attributes[i + 1], 180.0, &s->point.longitude);
    }
    // A missing or unreadable coordinate does not refuse the document; EndPoint counts the point
    // as skipped.
    s->pointUsable = haveLat && haveLon;
}

// Runs at the end tag, because only then have all child elements been read, in whatever order they
// came.
void EndPoint(GpxReaderState *s) {
    if (!s->pointUsable) {
        long &skipped = s->point.kind == GPX_WAYPOINT     ? s->result.skippedWaypoints
                        : s->point.kind == GPX_ROUTE_POINT ? s->result.skippedRoutePoints
                                                           : s->result.skippedTrackPoints;
        skipped++;
        return;
    }
    GpxPoint &p = s->point;
    const char *time = ShortText(&s->time);
    // A time that cannot be read costs the point only its time: it is still delivered, with
    // hasTime false.
    p.hasTime = time != nullptr && ParseGpxTime(time, &p.utc);
    if (p.kind == GPX_WAYPOINT) {
        TextToWide(&s->name, p.name);
        // The description is preferred as the comment, and <cmt> is used only when that comes out
        // empty. In the same way <type> goes before <sym> for the category.
        TextToWide(&s->desc, p.comment);
        if (p.comment[0] == 0) TextToWide(&s->cmt, p.comment);
        p.category = CategoryOf(&s->type);
        if (p.category == 0) p.category = CategoryOf(&s->sym);
    }
    // A sink's 0 is a stop, not a refusal, so the points already delivered remain good to the
    // caller.
    if (!s->sink(s->context, p)) {
        s->result.status = GPX_READ_STOPPED;
        s->ended = 1;
        XML_StopParser(s->parser, XML_FALSE);
    }
}

void XMLCALL OnStart(void *data, const XML_Char *name, const XML_Char **attributes) {
    GpxReaderState *s = static_cast<GpxReaderState *>(data);
    // Expat can still make a call after XML_StopParser, such as the end of an empty element, so
    // the handlers look at `ended` first.
    if (s->ended) return;
    // Checked before the push below, which keeps the depth within the roles array.
    if (s->depth >= GPX_MAX_DEPTH) {
        Refuse(s, "elements nested too deep");
        return;
    }
    const char *local = GpxLocalName(name);
    Role role;
    int kind = 0;
    if (s->depth == 0) {
        if (local == nullptr || std::strcmp(local, "gpx") != 0) {
            Refuse(s, "the document is not <gpx>");
            return;
        }
        role = ROLE_GPX;
    } else {
        role = ChildRole(s->roles[s->depth - 1], local, &kind);
    }
    // Set for the element itself, whatever kinds were asked for and even if it holds no points.
    if (role == ROLE_TRK) s->result.trackSeen = 1;
    if (role == ROLE_POINT) {
        // A point of a kind not asked for is treated as ignored: its children collect nothing, and
        // EndPoint neither delivers it nor counts it as skipped.
        if ((s->kinds & kind) == 0) role = ROLE_IGNORED;
        else StartPoint(s, kind, attributes);
    }
    switch (role) {
    // A repeated child element starts its field afresh, so the last one counts.
    case ROLE_NAME: ClearText(&s->name); break;
    case ROLE_CMT: ClearText(&s->cmt); break;
    case ROLE_DESC: ClearText(&s->desc); break;
    case ROLE_SYM: ClearShort(&s->sym); break;
    case ROLE_TYPE: ClearShort(&s->type); break;
    case ROLE_TIME: ClearShort(&s->time); break;
    default: break;
    }
    s->roles[s->depth++] = role;
}

void XMLCALL OnEnd(void *data, const XML_Char *) {
    GpxReaderState *s = static_cast<GpxReaderState *>(data);
    if (s->ended || s->depth == 0) return;
    // Takes off the role that OnStart pushed for the same element, which leaves the parent on top
    // again.
    const Role role = s->roles[--s->depth];
    if (role == ROLE_POINT) EndPoint(s);
}

void XMLCALL OnText(void *data, const XML_Char *text, int length) {
    GpxReaderState *s = static_cast<GpxReaderState *>(data);
    if (s->ended || s->depth == 0) return;
    // Only the innermost element receives text, so the content of a tag nested within <name> is
    // left out of the name.
    switch (s->roles[s->depth - 1]) {
    case ROLE_NAME: AddText(&s->name, text, length); break;
    case ROLE_CMT: AddText(&s->cmt, text, length); break;
    case ROLE_DESC: AddText(&s->desc, text, length); break;
    case ROLE_SYM: AddShort(&s->sym, text, length); break;
    case ROLE_TYPE: AddShort(&s->type, text, length); break;
    case ROLE_TIME: AddShort(&s->time, text, length); break;
    default: break;
    }
}

// A DTD is where entities are declared: without one none can be expanded or fetched.
void XMLCALL OnDoctype(void *data, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    GpxReaderState *s = static_cast<GpxReaderState *>(data);
    if (!s->ended) Refuse(s, "a document type declaration is not read");
}

void XMLCALL OnEntityDeclaration(void *data, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                 const XML_Char *, const XML_Char *, const XML_Char *) {
    GpxReaderState *s = static_cast<GpxReaderState *>(data);
    if (!s->ended) Refuse(s, "a document type declaration is not read");
}

// An XML error of expat's (not our own refusal or a stop).
void TakeParserError(GpxReaderState *s) {
    if (s->ended) return;
    s->ended = 1;
    s->result.status = GPX_READ_REFUSED;
    const XML_Error code = XML_GetErrorCode(s->parser);
    const XML_LChar *text = XML_ErrorString(code);
    CopyText(s->result.error, GPX_ERROR_CHARS, text != nullptr ? text : "not well-formed");
    const XML_Size line = XML_GetCurrentLineNumber(s->parser);
    s->result.errorLine = line > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(line);
}

// The value of exactly n digits, or -1 at the first character that is not one; signs and blanks
// fail too.
int Digits(const char *t, int n) {
    int v = 0;
    for (int i = 0; i < n; i++) {
        if (t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + t[i] - '0';
    }
    return v;
}

}  // namespace

bool ParseGpxTime(const char *t, SYSTEMTIME *utc) {
    // YYYY-MM-DDThh:mm:ss
    if (std::strlen(t) < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
    const int year = Digits(t, 4), month = Digits(t + 5, 2), day = Digits(t + 8, 2);
    const int hour = Digits(t + 11, 2), minute = Digits(t + 14, 2), second = Digits(t + 17, 2);
    // FILETIME begins in 1601. Only the digits are checked here; a month 13 or a 30 February is
    // caught by SystemTimeToFileTime below.
    if (year < 1601 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return false;
    const char *p = t + 19;
    // A fraction must have at least one digit and is then dropped, so 12:00:00.9 becomes 12:00:00.
    if (*p == '.') {
        ++p;
        if (*p < '0' || *p > '9') return false;
        while (*p >= '0' && *p <= '9') ++p;
    }
    // A time with neither Z nor an offset is taken as UTC.
    int offsetMinutes = 0;
    if (*p == 'Z') {
        ++p;
    } else if (*p == '+' || *p == '-') {
        const int h = Digits(p + 1, 2), m = p[3] == ':' ? Digits(p + 4, 2) : -1;
        if (h < 0 || h > 14 || m < 0 || m > 59) return false;
        // "+05:30" gives 330 and "-03:00" gives -180.
        offsetMinutes = (*p == '-' ? -1 : 1) * (h * 60 + m);
        p += 6;
    }
    if (*p != 0) return false;
    SYSTEMTIME given = {};
    given.wYear = static_cast<WORD>(year);
    given.wMonth = static_cast<WORD>(month);
    given.wDay = static_cast<WORD>(day);
    given.wHour = static_cast<WORD>(hour);
    given.wMinute = static_cast<WORD>(minute);
    given.wSecond = static_cast<WORD>(second);
    FILETIME file;
    if (!SystemTimeToFileTime(&given, &file)) return false;
    uint64_t ticks = (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    // FILETIME counts 100-nanosecond ticks, ten million a second. An offset is ahead of UTC, so it
    // is taken off: 12:00 at +05:30 becomes 06:30.
    const int64_t shift = static_cast<int64_t>(offsetMinutes) * 60 * 10000000LL;
    // A positive offset could lead back past the start of 1601, where the unsigned count would
    // wrap.
    if (shift > 0 && ticks < static_cast<uint64_t>(shift)) return false;
    // A negative shift wraps in the cast, and subtracting it then adds its size, as unsigned
    // arithmetic is modulo 2^64.
    ticks -= static_cast<uint64_t>(shift);
    file.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    // A negative offset late on 31 December 9999 would lead into a year of five digits.
    if (!FileTimeToSystemTime(&file, utc) || utc->wYear > 9999) return false;
    utc->wDayOfWeek = 0;
    utc->wMilliseconds = 0;
    return true;
}

// The form is checked before the value is read, so TextToNumber is given only a sign, digits and a
// point; exponents and decimal commas are refused. `degrees` is written only on success.
bool ParseGpxDegrees(const char *text, double limit, double *degrees) {
    const char *p = text;
    while (IsBlank(*p)) ++p;
    const char *number = p;
    if (*p == '+' || *p == '-') ++p;
    int whole = 0, fraction = 0, significant = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        whole++;
        // Leading zeros do not count: "007.5" has three whole digits but one significant.
        if (significant > 0 || *p != '0') significant++;
    }
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p) fraction++;
    // Refuses a lone sign or point, while ".5" and "5." both pass.
    if (whole + fraction == 0) return false;
    while (IsBlank(*p)) ++p;
    if (*p != 0) return false;
    // More than three whole digits is out of range however long: no need to read it.
    if (significant > 3) return false;
    const double value = TextToNumber(number);
    if (!std::isfinite(value) || value < -limit || value > limit) return false;
    *degrees = value;
    return true;
}

void GpxTextToWide(const char *text, int length, wchar_t (&out)[POI_TEXT_CHARS]) {
    // A cut must not split a character. If the limit is 5 and a two-byte letter lies at bytes 4
    // and 5, text[5] is a continuation byte, so n drops to 4 and the letter is left out whole.
    int n = length < POI_TEXT_CHARS - 1 ? length : POI_TEXT_CHARS - 1;
    // Not through the middle of a character.
    if (n < length)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
    int made = n > 0 ? MultiByteToWideChar(CP_UTF8, 0, text, n, out, POI_TEXT_CHARS - 1) : 0;
    if (made < 0) made = 0;
    // With an explicit length MultiByteToWideChar adds no NUL, so it is put here; one place was
    // held back for it.
    out[made] = 0;
}

int StartGpxReader(GpxReader *reader, int kinds, GpxPointSink sink, void *context) {
    // The parentheses zero the whole state, so depth, `ended` and the counters start at 0.
    reader->state = new (std::nothrow) GpxReaderState();
    if (reader->state == nullptr) return 0;
    GpxReaderState *s = reader->state;
    s->kinds = kinds;
    s->sink = sink;
    s->context = context;
    s->result.status = GPX_READ_DONE;
    s->parser = XML_ParserCreateNS(nullptr, kSeparator);
    if (s->parser == nullptr) {
        // The state stays allocated with its refusal recorded: feeding it does nothing, and
        // FinishGpxReader returns the refusal and frees it.
        s->ended = 1;
        s->result.status = GPX_READ_REFUSED;
        CopyText(s->result.error, GPX_ERROR_CHARS, "out of memory");
        s->result.errorLine = 1;
        return 0;
    }
    XML_SetUserData(s->parser, s);
    XML_SetElementHandler(s->parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(s->parser, OnText);
    XML_SetStartDoctypeDeclHandler(s->parser, OnDoctype);
    XML_SetEntityDeclHandler(s->parser, OnEntityDeclaration);
    XML_SetParamEntityParsing(s->parser, XML_PARAM_ENTITY_PARSING_NEVER);
    return 1;
}

void FeedGpxReader(GpxReader *reader, const unsigned char *bytes, size_t length) {
    GpxReaderState *s = reader->state;
    if (s == nullptr || s->ended) return;
    while (length > 0 && !s->ended) {
        // XML_Parse takes its length as an int, so larger input goes in pieces of at most 2^30
        // bytes. A piece may end in the middle of a tag.
        const int piece = length > (1u << 30) ? (1 << 30) : static_cast<int>(length);
        if (XML_Parse(s->parser, reinterpret_cast<const char *>(bytes), piece, XML_FALSE) != XML_STATUS_OK)
            TakeParserError(s);
        bytes += piece;
        length -= static_cast<size_t>(piece);
    }
}

namespace {

// Reads the open file through the parser's own buffer, and closes it.
void FeedGpxFile(GpxReaderState *s, HANDLE file) {
    enum { CHUNK = 1 << 16 };
    while (!s->ended) {
        void *buffer = XML_GetBuffer(s->parser, CHUNK);
        if (buffer == nullptr) {
            TakeParserError(s);
            break;
        }
        DWORD got = 0;
        // A read error ends the loop just as the end of the file does; whether the document was
        // complete is judged in FinishGpxReader.
        if (!ReadFile(file, buffer, CHUNK, &got, nullptr) || got == 0) break;
        if (XML_ParseBuffer(s->parser, static_cast<int>(got), XML_FALSE) != XML_STATUS_OK) TakeParserError(s);
    }
    CloseHandle(file);
}

}  // namespace

GpxReadResult FinishGpxReader(GpxReader *reader) {
    GpxReaderState *s = reader->state;
    GpxReadResult result = {};
    if (s == nullptr) {
        result.status = GPX_READ_REFUSED;
        CopyText(result.error, GPX_ERROR_CHARS, "out of memory");
        result.errorLine = 1;
        return result;
    }
    // The empty last call tells expat that the input is over. Only now do an empty file or an
    // element left open turn into errors.
    if (!s->ended && s->parser != nullptr && XML_Parse(s->parser, "", 0, XML_TRUE) != XML_STATUS_OK)
        TakeParserError(s);
    // Copied out before the state that holds it is deleted.
    result = s->result;
    if (s->parser != nullptr) XML_ParserFree(s->parser);
    delete s;
    reader->state = nullptr;
    return result;
}

// Returns 0 only when the file cannot be opened, and `result` is then not written. A refused
// document returns 1 with the refusal in `result`, so callers have to look at both.
int ReadGpxFile(const wchar_t *path, int kinds, GpxPointSink sink, void *context, GpxReadResult *result) {
    // Share mode 0: the open fails while another handle to the file is in use.
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    GpxReader reader;
    // FeedGpxFile closes the file itself; after a failed start it has to be closed here.
    if (StartGpxReader(&reader, kinds, sink, context)) FeedGpxFile(reader.state, file);
    else CloseHandle(file);
    *result = FinishGpxReader(&reader);
    return 1;
}

void FormatGpxRefusal(wchar_t *text, int size, const wchar_t *path, const GpxReadResult &result) {
    if (size <= 0) return;
    if (std::swprintf(text, static_cast<size_t>(size), L"%ls cannot be read as GPX: %s at line %d.\n\nPress OK to continue...",
                      FileNameOfPath(path), result.error, result.errorLine) < 0)
        text[0] = 0;
}

int IsGpxName(const wchar_t *name) {
    if (name == nullptr) return 0;
    const size_t length = std::wcslen(name);
    if (length < 4) return 0;
    const wchar_t *end = name + length - 4;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so ".GPX" and ".Gpx" match as
    // well.
    return end[0] == L'.' && (end[1] | 0x20) == L'g' && (end[2] | 0x20) == L'p' && (end[3] | 0x20) == L'x';
}
