// Platform-internal: the calls PlaySoundW has seen and the output device under it (tests, script
// runner, backends).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sound.h"

struct PlatformSoundCall {
    bool stop;             // PlaySoundW(null, ...)
    DWORD flags;
    char hostPath[1024];   // the file the call resolved to ("" for a stop)
    bool accepted;         // the call's result
};

// Every PlaySoundW / sndPlaySoundW call so far, oldest first; only the first 4096 are kept (later
// ones are counted, and read back empty).
int PlatformSoundCallCount();
PlatformSoundCall PlatformSoundCallAt(int index);
// True while a sound is playing (a looping one until stopped; a single one until its length has
// passed on the platform clock).
bool PlatformSoundPlaying();
// The host path of the sound playing ("" if none).
const char *PlatformSoundCurrentPath();
void PlatformSoundReset();

// The output device. The default (and the test backend) plays nothing and accepts every
// well-formed file; the real backend installs SDL audio (platform/sdl/sound_sdl.cpp).
struct PlatformSoundOutput {
    // Starts `pcm` (interleaved signed 16-bit at `rate` Hz with `channels` channels), replacing
    // what plays. Returns false if the device refuses.
    bool (*start)(const int16_t *pcm, size_t frames, int rate, int channels, bool loop);
    void (*stop)();
};
void PlatformSetSoundOutput(const PlatformSoundOutput *output);
