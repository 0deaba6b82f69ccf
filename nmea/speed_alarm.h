// The speed alarm: "alarm.wav" loops while the speed is at or above speedAlarmLimit.
//
// The playing flag, not the sound itself, decides what a batch does: switching the alarm off
// stops the sound but leaves the flag, so switching it on again while still too fast stays
// silent until the speed has dropped below the limit once.
#pragma once
#include "platform/types.h"
#include "shell/device_folders.h"

// alarmSoundPath, the file it plays, is kept with the program's folders (shell/device_folders.h).

// 1 from the accepted start of the alarm sound until its accepted stop.
extern int alarmPlaying;

// How often one batch asks the platform to start or stop the sound before giving up until the
// next batch. The sound calls fail at once, so this bounds the time taken on the UI thread
// when the file is missing or the device refuses.
constexpr int kSoundRequestTries = 3;

// Once per batch, with the speed in the current display unit.
void CheckSpeedAlarm(double speed);

// Stop GPS: stops the sound and clears the playing flag.
void SilenceSpeedAlarm();
