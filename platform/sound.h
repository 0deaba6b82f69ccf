// Sound: wave files played asynchronously, looping or once, and stopped.
//
// One sound plays at a time: a new PlaySoundW replaces the one playing. No call ever waits for a
// sound to finish or for a device: SND_SYNC is played like SND_ASYNC. A missing or unreadable
// file, or a sound device that refuses, returns FALSE at once (a caller that retries cannot hang).
#pragma once
#include "platform/types.h"

enum : DWORD {
    SND_SYNC = 0x00000000,
    SND_ASYNC = 0x00000001,
    SND_NODEFAULT = 0x00000002,
    SND_MEMORY = 0x00000004,
    SND_LOOP = 0x00000008,
    SND_NOSTOP = 0x00000010,
    SND_NOWAIT = 0x00002000,
    SND_ALIAS = 0x00010000,
    SND_FILENAME = 0x00020000,
    SND_RESOURCE = 0x00040004,
};

// sound == null: stops all sound, returns TRUE.
// SND_FILENAME: `sound` is a wave file's device path (L"\\Program Files\\Satrova\\alarm.wav").
// SND_RESOURCE: `sound` is MAKEINTRESOURCE(id) (or L"#114"), the program's wave resource, the file
//   "<program>/sounds/<id>.wav" of the device profile's program folder; `module` is not used.
// Only PCM wave files (8 or 16 bits, mono or stereo) play. SND_LOOP repeats until stopped.
// SND_NOSTOP fails while another sound plays.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
// The same as PlaySoundW(sound, null, flags | SND_FILENAME) (null stops).
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);

// ---- Platform-internal (tests, script runner, backends) -----------------------------------------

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
