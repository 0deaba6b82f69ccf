// PlaySoundW: resolves the sound to a host file, reads it as PCM and hands it to the output
// device, never waiting for either. Every call is recorded for tests and the script runner.
#include "platform/sound.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/internal/clock.h"
#include "platform/internal/sound.h"
#include "platform/kernel.h"
#include "platform/internal/paths.h"
#include "platform/internal/profile.h"
#include "platform/internal/sound_wave.h"

namespace {

// Calls kept for inspection; later ones are counted but not stored. The program stops the sound
// at every batch while the alarm is off, so a day's drive makes tens of thousands of calls: the
// record is kept small and bounded so the program's memory stays flat.
constexpr size_t kRecordLimit = 4096;

struct RecordedCall {
    bool stop;
    DWORD flags;
    bool accepted;
    std::string path;
};

bool SilentStart(const int16_t *, size_t, int, int, bool) { return true; }
void SilentStop() {}
const PlatformSoundOutput kSilent = {SilentStart, SilentStop};

struct SoundState {
    std::mutex mutex;
    const PlatformSoundOutput *output = &kSilent;
    std::vector<RecordedCall> calls;
    int callCount = 0;
    bool playing = false;
    bool loop = false;
    uint64_t startMs = 0;
    uint64_t lengthMs = 0;
    std::string path;
};

SoundState &State() {
    static SoundState *state = new SoundState;  // never destroyed: any thread may play or stop at exit
    return *state;
}

void Record(SoundState &s, bool stop, DWORD flags, const std::string &path, bool accepted) {
    ++s.callCount;
    if (s.calls.size() >= kRecordLimit) return;
    s.calls.push_back(RecordedCall{stop, flags, accepted, path});
}

bool StillPlaying(const SoundState &s) {
    if (!s.playing) return false;
    if (s.loop) return true;
    return PlatformNowMs() - s.startMs < s.lengthMs;
}

// The resource number of MAKEINTRESOURCE(id) or L"#id"; -1 if it is neither.
long ResourceId(LPCWSTR sound) {
    if (IS_INTRESOURCE(sound)) return static_cast<long>(reinterpret_cast<uintptr_t>(sound));
    if (sound[0] != L'#' || sound[1] == 0) return -1;
    long id = 0;
    for (const wchar_t *p = sound + 1; *p; ++p) {
        if (*p < L'0' || *p > L'9' || id > 0xFFFF) return -1;
        id = id * 10 + (*p - L'0');
    }
    return id;
}

// The host file of the sound, or "" when the request names none we can play.
std::string ResolvePath(LPCWSTR sound, DWORD flags) {
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        long id = ResourceId(sound);
        if (id < 0) return "";
        return PlatformProfile().program + "/sounds/" + std::to_string(id) + ".wav";
    }
    if (flags & (SND_ALIAS | SND_MEMORY)) return "";  // no system sounds, no sounds in memory
    if (IS_INTRESOURCE(sound)) return "";
    return PlatformDeviceToHostPath(sound, nullptr);
}

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    SoundState &s = State();
    if (sound == nullptr) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.output->stop();
        s.playing = false;
        s.path.clear();
        Record(s, true, flags, "", true);
        return TRUE;
    }
    const std::string path = ResolvePath(sound, flags);
    PlatformWave wave;
    const bool readable = !path.empty() && PlatformReadWaveFile(path.c_str(), &wave);
    std::lock_guard<std::mutex> lock(s.mutex);
    bool accepted = false;
    if (!readable) {
        SetLastError(ERROR_FILE_NOT_FOUND);
    } else if ((flags & SND_NOSTOP) && StillPlaying(s)) {
        SetLastError(ERROR_ACCESS_DENIED);
    } else {
        const bool loop = (flags & SND_LOOP) != 0;
        accepted = s.output->start(wave.samples.data(), wave.Frames(), wave.rate, wave.channels, loop);
        if (accepted) {
            s.playing = true;
            s.loop = loop;
            s.startMs = PlatformNowMs();
            s.lengthMs = static_cast<uint64_t>(wave.Frames()) * 1000u / static_cast<uint64_t>(wave.rate);
            s.path = path;
        } else {
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    Record(s, false, flags, path, accepted);
    return accepted ? TRUE : FALSE;
}

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags) {
    if (sound == nullptr) return PlaySoundW(nullptr, nullptr, flags);
    return PlaySoundW(sound, nullptr, (flags & ~static_cast<UINT>(SND_RESOURCE)) | SND_FILENAME);
}

int PlatformSoundCallCount() {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.callCount;
}

PlatformSoundCall PlatformSoundCallAt(int index) {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    PlatformSoundCall call{};
    if (index < 0 || static_cast<size_t>(index) >= s.calls.size()) return call;
    const RecordedCall &recorded = s.calls[static_cast<size_t>(index)];
    call.stop = recorded.stop;
    call.flags = recorded.flags;
    std::snprintf(call.hostPath, sizeof call.hostPath, "%s", recorded.path.c_str());
    call.accepted = recorded.accepted;
    return call;
}

bool PlatformSoundPlaying() {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return StillPlaying(s);
}

const char *PlatformSoundCurrentPath() {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    static thread_local std::string copy;
    copy = StillPlaying(s) ? s.path : std::string();
    return copy.c_str();
}

void PlatformSoundReset() {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.output->stop();
    s.calls.clear();
    s.callCount = 0;
    s.playing = false;
    s.path.clear();
}

void PlatformSetSoundOutput(const PlatformSoundOutput *output) {
    SoundState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.output->stop();
    s.output = output ? output : &kSilent;
    s.playing = false;
}
