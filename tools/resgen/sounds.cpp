// The error beep (wave resource 114) and the speed alarm, made from sine tones.
#include <cmath>

#include "sounds.h"

namespace {

constexpr int kRate = 22050;

// A tone with 5 ms fade-in and fade-out so it starts and stops without a click.
void Tone(std::vector<int16_t> *out, double hz, double seconds, double level) {
    const int n = static_cast<int>(seconds * kRate);
    const int fade = kRate / 200;
    for (int i = 0; i < n; ++i) {
        double envelope = 1.0;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        if (n - i < fade) envelope = static_cast<double>(n - i) / fade;
        // A little of the third harmonic makes it sound like a buzzer rather than a flute.
        const double t = static_cast<double>(i) / kRate;
        const double v = std::sin(2 * M_PI * hz * t) + 0.25 * std::sin(2 * M_PI * 3 * hz * t);
        out->push_back(static_cast<int16_t>(std::lround(v / 1.25 * envelope * level * 32767)));
    }
}

void Silence(std::vector<int16_t> *out, double seconds) {
    out->insert(out->end(), static_cast<size_t>(seconds * kRate), 0);
}

}  // namespace

int SoundRate() { return kRate; }

std::vector<int16_t> BeepSound() {
    std::vector<int16_t> s;
    Tone(&s, 1046.5, 0.12, 0.6);
    return s;
}

// Two alternating tones, repeated; it loops seamlessly because it ends in silence.
std::vector<int16_t> AlarmSound() {
    std::vector<int16_t> s;
    for (int i = 0; i < 3; ++i) {
        Tone(&s, 1318.5, 0.15, 0.7);
        Tone(&s, 880.0, 0.15, 0.7);
    }
    Silence(&s, 0.2);
    return s;
}
