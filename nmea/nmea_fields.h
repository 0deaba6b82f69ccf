// Splitting a checked sentence into its fields, and the checksum's text form.
//
//   $GPRMC,153045.000,A,4807.0380,N,01131.0000,E,0.0,0.0,190107,,*hh
//          ^ field 1  ^2 ^3        ^4 ...                        ^ the fields end at '*'
//
// Fields are separated by ','; empty fields (",,") count. The last field ends at the '*'.
#pragma once
#include <cstddef>

struct NmeaFieldCursor {
    const char *next;  // start of the next field
    const char *end;   // the '*' that ends the sentence
    bool done;         // the field that ended at '*' has been handed out
};

// `body` is the text after the header's comma, `star` the '*' after it (star >= body).
void StartFields(NmeaFieldCursor *cursor, const char *body, const char *star);
// Hands out the next field (its start and length); false when the sentence has no more fields.
bool NextField(NmeaFieldCursor *cursor, const char **start, size_t *length);
// A one-character field: its first character, 0 when empty.
inline char FirstChar(const char *start, size_t length) { return length > 0 ? start[0] : 0; }

// The checksum as it must be transmitted: two upper-case hex digits, leading '0' below 0x10.
// out receives the two characters and a NUL.
void ChecksumText(unsigned char checksum, char out[3]);

// The value of a short text field read as an integer, like atoi: leading blanks, an optional
// sign, then decimal digits; anything else ends the number, an empty field gives 0.
int FieldToInt(const char *text);
