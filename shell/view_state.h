// Which view the main window shows, and the drawing area of views 0 to 3.
#pragma once
#include "platform/types.h"

// 0 GPS Info, 1 Satellite graph, 2 Compass, 3 Speed, 4 Map; -1 while the Satellite Statistics
// dialog is shown and once Exit has begun.
enum {
    VIEW_GPS_INFO = 0,
    VIEW_SATELLITE = 1,
    VIEW_COMPASS = 2,
    VIEW_SPEED = 3,
    VIEW_MAP = 4,
};
extern int ViewId;

// Drawing rectangle of views 0 to 3 in client pixels: the client area less the button strip
// (left launcher and right alarm column in landscape, bottom strip in portrait) and the menu
// bar. Set by start-up and again on every relayout, together with MapViewRect.
extern RECT viewRect;

// Height of the menu bar, kept by start-up and the relayout. The paint area of every view is
// the client rectangle with this taken off its bottom.
extern int menuBarHeight;
