// Platform-internal: a PCM wave file read into 16-bit samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PlatformWave {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, frames x channels
    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Wave files larger than this are not played.
inline constexpr size_t kWaveFileLimit = 32u * 1024u * 1024u;

// RIFF "WAVE" with a PCM "fmt " chunk (8 or 16 bits, 1 or 2 channels, 4 kHz to 192 kHz) and a
// "data" chunk. A data chunk that runs past the end of the file is cut to what is there. False for
// anything else.
bool PlatformParseWave(const uint8_t *bytes, size_t size, PlatformWave *out);
bool PlatformReadWaveFile(const char *hostPath, PlatformWave *out);
