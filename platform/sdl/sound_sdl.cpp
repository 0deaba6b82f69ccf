// The real backend's sound output: one SDL audio device, opened for the format of the sound to
// play, mixing nothing but that one sound (looping from its start when asked).
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/internal/sound.h"
#include "platform/sound.h"
#include "platform/internal/sound_sdl.h"

namespace {

struct SdlSound {
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // touched by the callback only under SDL_LockAudioDevice
    size_t position = 0;
    bool loop = false;
    bool initialised = false;
};

// Never destroyed: SDL's audio thread may still call back while the process exits.
SdlSound &gSound = *new SdlSound;

void Callback(void *, Uint8 *stream, int length) {
    auto *out = reinterpret_cast<int16_t *>(stream);
    size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    size_t written = 0;
    while (written < wanted && !gSound.samples.empty()) {
        if (gSound.position >= gSound.samples.size()) {
            if (!gSound.loop) break;
            gSound.position = 0;
        }
        size_t n = gSound.samples.size() - gSound.position;
        if (n > wanted - written) n = wanted - written;
        std::memcpy(out + written, gSound.samples.data() + gSound.position, n * sizeof(int16_t));
        gSound.position += n;
        written += n;
    }
    std::memset(out + written, 0, (wanted - written) * sizeof(int16_t));
}

void Stop() {
    if (gSound.device == 0) return;
    SDL_LockAudioDevice(gSound.device);
    gSound.samples.clear();
    gSound.position = 0;
    SDL_UnlockAudioDevice(gSound.device);
    SDL_PauseAudioDevice(gSound.device, 1);
}

bool Start(const int16_t *pcm, size_t frames, int rate, int channels, bool loop) {
    if (!gSound.initialised) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        gSound.initialised = true;
    }
    if (gSound.device != 0 && (gSound.rate != rate || gSound.channels != channels)) {
        SDL_CloseAudioDevice(gSound.device);
        gSound.device = 0;
    }
    if (gSound.device == 0) {
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = Callback;
        SDL_AudioSpec have{};
        gSound.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (gSound.device == 0) return false;  // no device, or it refuses: fail at once
        gSound.rate = rate;
        gSound.channels = channels;
    }
    SDL_LockAudioDevice(gSound.device);
    gSound.samples.assign(pcm, pcm + frames * static_cast<size_t>(channels));
    gSound.position = 0;
    gSound.loop = loop;
    SDL_UnlockAudioDevice(gSound.device);
    SDL_PauseAudioDevice(gSound.device, 0);
    return true;
}

const PlatformSoundOutput kSdlOutput = {Start, Stop};

}  // namespace

void PlatformSdlSoundInstall() { PlatformSetSoundOutput(&kSdlOutput); }

void PlatformSdlSoundShutdown() {
    PlatformSetSoundOutput(nullptr);
    if (gSound.device != 0) SDL_CloseAudioDevice(gSound.device);
    gSound.device = 0;
    if (gSound.initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gSound.initialised = false;
}
