// Platform-internal: the SDL audio output (platform/sdl/sound_sdl.cpp), for the real backend.
#pragma once

// Makes PlaySoundW play through SDL audio. Call from the SDL backend's init.
void PlatformSdlSoundInstall();
// Back to the silent output; closes the audio device. Call from the SDL backend's shutdown.
void PlatformSdlSoundShutdown();
