#include "painter.h"

Canvas Picture::Finish() const {
    Canvas out = canvas_;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const double covered = touched_.Coverage(x, y);
            if (keyed_) {
                if (covered < 0.5) out.Set(x, y, kMagenta);
                else if (out.Get(x, y) == kMagenta) out.Set(x, y, Rgb{254, 0, 254});
            } else if (covered > 0 && out.Get(x, y) == kStripKey) {
                out.Set(x, y, Rgb{213, 232, 249});
            }
        }
    return out;
}
