// The off-screen frame every view draws in: the paint area (client rectangle less the menu bar)
// as one compatible bitmap, filled white, then the view's content, its status icons and the
// strip, and one copy to the window.
#pragma once
#include "platform/types.h"

struct ViewFrame {
    HWND window;
    HDC windowDc;
    RECT paintArea;   // client rectangle less the menu bar (top-left 0, 0)
    HDC dc;           // the memory DC the view draws in
    HBITMAP bitmap;
    HGDIOBJ previousBitmap;
};

// The client rectangle of `window` with menuBarHeight taken off its bottom.
RECT ViewPaintArea(HWND window);

// Creates the bitmap and memory DC and fills the paint area white. Returns 0 (and leaves
// nothing to release) when they cannot be made; the paint is then skipped.
int BeginViewFrame(HWND window, HDC windowDc, ViewFrame *frame);
// Draws the connection icon at (connectionX, y1) and the logger icon at (loggerX, y2) from the
// status-icon strip.
void DrawFrameStatusIcons(ViewFrame *frame, int connectionX, int connectionY, int loggerX, int loggerY);
// Draws the strip, copies the paint area to the window at (0, 0) and releases the frame.
void EndViewFrame(ViewFrame *frame, int layoutUnit);
