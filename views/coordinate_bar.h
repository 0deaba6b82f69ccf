// The black position bar, one LayoutUnit high, across the top of the Speed, Compass and Map
// views: latitude in the left half and longitude in the right, or the image x and y of the map
// cursor while a reference point is picked. White text, a white divider and a white base line.
#pragma once
#include "platform/types.h"

// Geographic form, degrees north and east positive.
void DrawCoordinateBar(HDC dc, int left, int top, int right, int height, double latitude,
                       double longitude);
// Image form: x and y clamped to the image's width and height.
void DrawImageCoordinateBar(HDC dc, int left, int top, int right, int height, double imageX,
                            double imageY, int imageWidth, int imageHeight);
