// Splitting a checked sentence into its fields, and the checksum's text form.
//
//   $GPRMC,153045.000,A,4807.0380,N,01131.0000,E,0.0,0.0,190107,,*hh
//          ^ field 1  ^2 ^3        ^4 ...                        ^ the fields end at '*'
//
// Fields are separated by ','; empty fields (",,") count. The last field ends at the '*'.
#pragma once
#include <cstddef>
#include <cstring>


struct NmeaFieldCursor {
    const char *next;  // start of the next field
    const char *end;   // the '*' that ends the sentence
    bool done;         // the field that ended at '*' has been handed out
};

// The first ',' or '*' from `from` on. The sentence's first '*' ends its fields, so within them
// this is the field's end, found with one test per byte and no bound.
inline const char *FindFieldEnd(const char *from) {
    while (*from != ',' && *from != '*') ++from;
    return from;
}
// `body` is the text after the header's comma, `star` the '*' after it (star >= body).
inline void StartFields(NmeaFieldCursor *cursor, const char *body, const char *star) {
    cursor->next = body;
    cursor->end = star;
    cursor->done = false;
}
// Moves the cursor past a field that ends at `stop` (a ',' or the '*').
inline void PassFieldEndingAt(NmeaFieldCursor *cursor, const char *stop) {
    if (stop == cursor->end)
        cursor->done = true;
    else
        cursor->next = stop + 1;
}
// Moves past the next field, which ends at the returned ',' or '*'; null when there is none.
inline const char *PassField(NmeaFieldCursor *cursor) {
    if (cursor->done) return nullptr;
    const char *stop = FindFieldEnd(cursor->next);
    PassFieldEndingAt(cursor, stop);
    return stop;
}
// Hands out the next field (its start and length); false when the sentence has no more fields.
inline bool NextField(NmeaFieldCursor *cursor, const char **start, size_t *length) {
    const char *from = cursor->next;
    const char *stop = PassField(cursor);
    if (stop == nullptr) return false;
    *start = from;
    *length = static_cast<size_t>(stop - from);
    return true;
}
// The next field copied into dest: at most width - 1 characters (width >= 1), NUL-terminated,
// in the same pass that looks for its end. False when the sentence has no more fields, and dest
// is left as it was.
inline bool CutNextField(NmeaFieldCursor *cursor, char *dest, size_t width) {
    if (cursor->done) return false;
    const char *from = cursor->next;
    // Every character is stored and the count stops at width - 1, so an over-long field's
    // surplus lands on the place of the terminator written last: no branch per character.
    const size_t last = width - 1;
    size_t n = 0;
    for (char c; (c = *from) != ',' && c != '*'; ++from) {
        dest[n] = c;
        n += n < last;
    }
    dest[n] = 0;
    PassFieldEndingAt(cursor, from);
    return true;
}
template <size_t Width>
inline bool CutNextField(NmeaFieldCursor *cursor, char (&dest)[Width]) {
    return CutNextField(cursor, dest, Width);
}
// The next field's first character into *first (0 when the field is empty); false when the
// sentence has no more fields.
inline bool FirstCharOfNextField(NmeaFieldCursor *cursor, char *first) {
    const char *from = cursor->next;
    const char *stop = PassField(cursor);
    if (stop == nullptr) return false;
    *first = stop > from ? *from : 0;
    return true;
}

// The checksum as it must be transmitted: two upper-case hex digits, leading '0' below 0x10.
// out receives the two characters and a NUL.
inline void ChecksumText(unsigned char checksum, char out[3]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out[0] = digits[checksum >> 4];
    out[1] = digits[checksum & 0x0F];
    out[2] = 0;
}

// The value of a short text field read as an integer, like atoi in the C locale: leading blanks,
// an optional sign, then decimal digits; anything else ends the number, an empty field gives 0.
// Inline and without atoi's trip through strtol: fields are a few digits long.
inline int FieldToInt(const char *text) {
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    return negative ? -value : value;
}
