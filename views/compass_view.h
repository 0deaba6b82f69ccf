// View 2, Compass: a compass rose with a heading arrow for the course over ground, north-up
// (the rose fixed, the arrow turning) or course-up (the rose turning, the arrow up) by
// CompassMode; the coordinate bar, the course, and speed and altitude along the bottom.
// PaintCompassView (paint_view.h) draws it.
#pragma once
