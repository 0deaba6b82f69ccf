// View 3, Speed: a speedometer. The digital speed at the top, the speed alarm's setting under
// the coordinate bar, a dial with a needle in the lower right (red from the alarm speed on),
// the unit name to its left, and course and altitude along the bottom. PaintSpeedView
// (paint_view.h) draws it.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"
