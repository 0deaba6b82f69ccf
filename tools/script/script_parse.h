// Runner-internal: a script file split into commands.
//
// One command a line: a name, then arguments separated by blanks. A word in double quotes may
// hold blanks and C escapes. Blank lines and lines whose first non-blank character is '#' are
// skipped (a '#' later in a line is part of the arguments: NMEA text and typed text may hold one).
#pragma once
#include <string>
#include <vector>

struct ScriptLine {
    int number = 0;                 // 1-based line in the file
    std::string command;            // "key", "tap", ...
    std::vector<std::string> args;  // words after the command (quoted words decoded)
    std::string raw;                // text after the command, trimmed
};

// False with `errorLine` and `error` set on an unfinished quoted word or a bad escape in one.
bool ParseScript(const std::string &text, std::vector<ScriptLine> &lines, int &errorLine,
                 std::string &error);
