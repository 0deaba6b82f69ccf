// The views' texts in the string table; start-up registers them with the program's others.
#pragma once

void RegisterViewStrings();
