// The wave reader on any alarm.wav: a file it accepts is within the formats it promises.
#include <cstddef>
#include <cstdint>

#include "platform/internal/sound_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PlatformWave wave;
    if (PlatformParseWave(data, size, &wave) &&
        (wave.channels < 1 || wave.channels > 2 || wave.rate < 4000 || wave.rate > 192000))
        __builtin_trap();
    return 0;
}
