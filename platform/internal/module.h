// Platform-internal: the library table's bookkeeping.
#pragma once
#include "platform/module.h"

// How many library loads are not freed yet (tests check the pairing).
int PlatformModuleLoadsOutstanding();
