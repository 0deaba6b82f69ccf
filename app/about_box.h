// The About box (dialog 110): the program's icon, its name and version, and a disclaimer.
#pragma once
#include "platform/types.h"

// Registers the dialog template (start-up).
void RegisterAboutBox();
// Runs it modally over `owner` until Done or Back.
void RunAboutBox(HWND owner);

// The texts it shows.
extern const wchar_t kAboutNameAndVersion[];
extern const wchar_t kAboutDisclaimer[];
