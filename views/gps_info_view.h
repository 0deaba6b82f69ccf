// View 0, GPS Info: the receiver's state as text on one screen. From the top: position, altitude
// and speed, local date and time, then a small world map with the position dot, the fix type,
// course, satellites in view, a heading arrow and twelve signal bars, and the three dilutions
// of precision at the bottom.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// The world map picture's size on screen for the screen's dpi: 91 x 52 at 96 dpi.
SIZE WorldPictureExtent(int dpiX, int dpiY);
// Offset of the position dot inside the world picture of size tw x th: longitude -180..180 left
// to right, latitude 80..-80 top to bottom, held on the picture's edges beyond.
POINT WorldDotOffset(double latitude, double longitude, int tw, int th);

// Signal bars: bar k's height and colour for the satellite entry's SNR (running) or the short
// black bar of a stopped receiver, with unit u.
int SignalBarHeight(int running, const char *snr, int u);

// The paint routine of view 0 (PaintView calls it).
void PaintGpsInfoView(HWND window, HDC dc, RECT viewRect, int layoutUnit);
