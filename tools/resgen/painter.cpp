/*
 * Turns a drawing into output pixels, using the coverage collected beside the canvas to tell drawn
 * pixels from background. Finish works on a copy and puts the key colour in or keeps it out;
 * FinishRgba turns the coverage into alpha. Both leave the picture unchanged.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

Canvas Picture::Finish() const {
    Canvas out = canvas_;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const double covered = touched_.Coverage(x, y);
            if (keyed_) {
                // Key colour is all or nothing, so a drawn pixel that happens to equal it shifts
                // by one step to stay visible.
                if (covered < 0.5) out.Set(x, y, kMagenta);
                else if (out.Get(x, y) == kMagenta) out.Set(x, y, Rgb{254, 0, 254});
            } else if (covered > 0 && out.Get(x, y) == kStripKey) {
                out.Set(x, y, Rgb{213, 232, 249});
            }
        }
    return out;
}

std::vector<uint8_t> Picture::FinishRgba() const {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width()) * height() * 4);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const double a = touched_.Coverage(x, y);
            const Rgb c = canvas_.Get(x, y);
            // drawn = colour * a + white * (1 - a)
            auto unblend = [a](uint8_t drawn) {
                if (a <= 0) return 0;
                // A drawn 155 at a = 0.5 gives (155 - 127.5) / 0.5 = 55; the clamp catches
                // rounding in the stored byte.
                return static_cast<int>(std::clamp(std::floor((drawn - 255.0 * (1 - a)) / a + 0.5), 0.0, 255.0));
            };
            out.push_back(static_cast<uint8_t>(unblend(c.r)));
            out.push_back(static_cast<uint8_t>(unblend(c.g)));
            out.push_back(static_cast<uint8_t>(unblend(c.b)));
            out.push_back(static_cast<uint8_t>(std::floor(a * 255 + 0.5)));
        }
    return out;
}
