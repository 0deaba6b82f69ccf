// Runner-internal: key names of the `key` command.
#pragma once
#include <string>

#include "platform/types.h"

// ENTER (RETURN), ESCAPE (ESC), BACK (BACKSPACE), TAB, SPACE, LEFT, UP, RIGHT, DOWN, F1 .. F12,
// SOFT1 / SOFT2 (the soft keys, F1 / F2), MULTIPLY (the '*' key), a digit 0 .. 9 or a letter
// A .. Z (its own code), or a code in hex (0x0D) or decimal. Names ignore case.
bool ScriptParseKey(const std::string &name, UINT &vk);
