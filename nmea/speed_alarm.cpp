#include "nmea/speed_alarm.h"

#include "shell/settings.h"
#include "nmea/link_state.h"
#include "platform/sound.h"

int alarmPlaying = 0;

namespace {

BOOL Request(LPCWSTR sound, DWORD flags) {
    for (int i = 0; i < kSoundRequestTries; i++) {
        if (PlaySoundW(sound, nullptr, flags)) return TRUE;
    }
    return FALSE;
}

}  // namespace

void CheckSpeedAlarm(double speed) {
    if (!settings.speedAlarmOn || !LinkRunning()) {
        PlaySoundW(nullptr, nullptr, SND_SYNC);
        return;
    }
    if (speed >= static_cast<double>(settings.speedAlarmLimit)) {
        // Refused (no alarm.wav, no sound device): the flag stays 0 and the next batch asks again.
        if (!alarmPlaying && Request(alarmSoundPath, SND_ASYNC | SND_LOOP | SND_FILENAME)) alarmPlaying = 1;
    } else if (alarmPlaying) {
        // Refused: the flag stays 1 and the next batch asks again.
        if (Request(nullptr, SND_ASYNC)) alarmPlaying = 0;
    }
}

void SilenceSpeedAlarm() {
    PlaySoundW(nullptr, nullptr, SND_SYNC);
    alarmPlaying = 0;
}
