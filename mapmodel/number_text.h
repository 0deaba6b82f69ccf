// Numbers typed by the user or kept as text in the program's files (reference points, POIs,
// track logs), read as the C library's strtod reads them in the "C" locale, with one rule more:
// only a finite decimal number is a number.
//
//   "  -12.5e1xyz" -> -125     "47."  -> 47      ".5" -> 0.5     "1e" -> 1
//   "east"  -> 0               "nan"  -> 0       "inf" -> 0      "infinity" -> 0
//   "0x1p4" -> 0 (its leading decimal number is the 0)           "1e999" -> 0 (past the range)
//
// Leading blanks (space, tab, CR, LF, VT, FF) are skipped; then an optional sign, digits with at
// most one point (at least one digit), and an optional exponent; anything after ends the number.
#pragma once

double TextToNumber(const char *text);
double WideTextToNumber(const wchar_t *text);
