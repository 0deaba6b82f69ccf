#include "nmea/nmea_fields.h"

int FieldToInt(const char *text) {
    // atoi in the C locale, without its trip through strtol: fields are a few digits long.
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    return negative ? -value : value;
}
