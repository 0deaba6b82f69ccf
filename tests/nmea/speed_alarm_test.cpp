// The speed alarm, batch by batch, as the sound device sees it: which play and stop requests
// reach it and whether the alarm sound is playing afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "nmea/fix_values.h"
#include "nmea/speed_alarm.h"
#include "platform/internal/sound.h"
#include "platform/internal/profile.h"
#include "platform/sound.h"
#include "tests/support/temp_folder.h"

namespace {

void PutLe(std::string &s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A short 16-bit mono PCM wave file.
std::string AlarmWave() {
    std::string data;
    for (int i = 0; i < 800; i++) PutLe(data, static_cast<uint32_t>(static_cast<int16_t>((i % 40) * 800 - 16000)) & 0xFFFF, 2);
    std::string w = "RIFF";
    PutLe(w, static_cast<uint32_t>(36 + data.size()), 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);      // PCM
    PutLe(w, 1, 2);      // mono
    PutLe(w, 8000, 4);   // rate
    PutLe(w, 16000, 4);  // bytes per second
    PutLe(w, 2, 2);      // block align
    PutLe(w, 16, 2);     // bits
    w += "data";
    PutLe(w, static_cast<uint32_t>(data.size()), 4);
    return w + data;
}

bool RefusingStart(const int16_t *, size_t, int, int, bool) { return false; }
void NoStop() {}
const PlatformSoundOutput kRefusingDevice = {RefusingStart, NoStop};

class SpeedAlarm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        std::filesystem::create_directories(top_ + "/program");
        DeviceProfile &profile = PlatformMutableProfile();
        profile.program = top_ + "/program";
        PlatformSetSoundOutput(nullptr);
        PlatformSoundReset();
        wcscpy(alarmSoundPath, L"\\Program Files\\Satrova\\alarm.wav");
        alarmPlaying = 0;
        settings.speedAlarmOn = 1;
        settings.speedAlarmLimit = 50;
        settings.unitSystem = UNIT_METRIC;
        SetStandInLink(1, 1);
    }
    void TearDown() override {
        PlatformSetSoundOutput(nullptr);
    }

    void InstallAlarmWav() {
        std::ofstream out(top_ + "/program/alarm.wav", std::ios::binary);
        out << AlarmWave();
    }
    std::string AlarmHostPath() const { return top_ + "/program/alarm.wav"; }

    // A batch at this many knots.
    void Batch(const char *knots) { CheckSpeedAlarm(SpeedFromKnotsText(knots, settings.unitSystem)); }

    // The requests since the last look: 'P' an accepted play, 'p' a refused one, 'S' a stop.
    std::string NewCalls() {
        std::string s;
        int count = PlatformSoundCallCount();
        for (; seen_ < count; seen_++) {
            PlatformSoundCall c = PlatformSoundCallAt(seen_);
            s += c.stop ? 'S' : (c.accepted ? 'P' : 'p');
        }
        return s;
    }

    TempFolder temp_{"satrova-alarm"};
    std::string top_;
    int seen_ = 0;
};

TEST_F(SpeedAlarm, MetricAlarmAt50SoundsFor27Knots) {
    InstallAlarmWav();
    Batch("27.03");  // 50.0055 km/h
    EXPECT_EQ(NewCalls(), "P");
    PlatformSoundCall play = PlatformSoundCallAt(0);
    EXPECT_EQ(play.flags, static_cast<DWORD>(SND_ASYNC | SND_LOOP | SND_FILENAME));
    EXPECT_EQ(std::string(play.hostPath), AlarmHostPath());
    EXPECT_EQ(alarmPlaying, 1);
    EXPECT_TRUE(PlatformSoundPlaying());
    Batch("30.0");  // still too fast: it keeps looping, no new request
    EXPECT_EQ(NewCalls(), "");
    EXPECT_TRUE(PlatformSoundPlaying());
    Batch("20.0");  // 37 km/h: stopped asynchronously
    EXPECT_EQ(NewCalls(), "S");
    EXPECT_EQ(PlatformSoundCallAt(1).flags, static_cast<DWORD>(SND_ASYNC));
    EXPECT_EQ(alarmPlaying, 0);
    EXPECT_FALSE(PlatformSoundPlaying());
}

TEST_F(SpeedAlarm, NauticalAlarmAt50StaysSilentFor27Knots) {
    InstallAlarmWav();
    settings.unitSystem = UNIT_NAUTICAL;
    Batch("27.03");
    EXPECT_EQ(NewCalls(), "");
    EXPECT_EQ(alarmPlaying, 0);
    Batch("50.0");
    EXPECT_EQ(NewCalls(), "P");
}

TEST_F(SpeedAlarm, TurningItOffWhileItSoundsStopsItAtTheNextBatch) {
    InstallAlarmWav();
    Batch("30.0");
    EXPECT_TRUE(PlatformSoundPlaying());
    settings.speedAlarmOn = 0;
    EXPECT_TRUE(PlatformSoundPlaying());  // nothing happens until the next batch
    Batch("30.0");
    EXPECT_EQ(NewCalls(), "PS");
    EXPECT_EQ(PlatformSoundCallAt(1).flags, static_cast<DWORD>(SND_SYNC));
    EXPECT_FALSE(PlatformSoundPlaying());
    EXPECT_EQ(alarmPlaying, 1);  // left as it was
}

TEST_F(SpeedAlarm, OffAndOnAgainAboveTheLimitStaysSilentUntilTheSpeedDropsOnce) {
    InstallAlarmWav();
    Batch("30.0");
    settings.speedAlarmOn = 0;
    Batch("30.0");
    settings.speedAlarmOn = 1;
    Batch("30.0");
    Batch("31.0");
    EXPECT_EQ(NewCalls(), "PS");
    EXPECT_FALSE(PlatformSoundPlaying());
    Batch("10.0");  // below the limit once: the flag clears
    EXPECT_EQ(alarmPlaying, 0);
    Batch("30.0");
    EXPECT_EQ(NewCalls(), "SP");
    EXPECT_TRUE(PlatformSoundPlaying());
}

TEST_F(SpeedAlarm, GpsNotRunningStopsTheSound) {
    InstallAlarmWav();
    Batch("30.0");
    SetStandInLink(0, 0);
    Batch("30.0");
    EXPECT_EQ(NewCalls(), "PS");
    EXPECT_FALSE(PlatformSoundPlaying());
}

TEST_F(SpeedAlarm, MissingAlarmFileIsAskedForABoundedNumberOfTimesPerBatch) {
    Batch("30.0");
    EXPECT_EQ(NewCalls(), std::string(kSoundRequestTries, 'p'));
    EXPECT_EQ(alarmPlaying, 0);
    // The next batch asks again, as boundedly; once the file is there the alarm sounds.
    Batch("30.0");
    EXPECT_EQ(NewCalls(), std::string(kSoundRequestTries, 'p'));
    InstallAlarmWav();
    Batch("30.0");
    EXPECT_EQ(NewCalls(), "P");
    EXPECT_EQ(alarmPlaying, 1);
}

TEST_F(SpeedAlarm, RefusingSoundDeviceDoesNotHoldTheBatch) {
    InstallAlarmWav();
    PlatformSetSoundOutput(&kRefusingDevice);
    Batch("30.0");
    EXPECT_EQ(NewCalls(), std::string(kSoundRequestTries, 'p'));
    EXPECT_EQ(alarmPlaying, 0);
    PlatformSetSoundOutput(nullptr);
    Batch("30.0");
    EXPECT_EQ(NewCalls(), "P");
}

TEST_F(SpeedAlarm, StopGpsSilencesAndClearsTheFlag) {
    InstallAlarmWav();
    Batch("30.0");
    SilenceSpeedAlarm();
    EXPECT_EQ(alarmPlaying, 0);
    EXPECT_FALSE(PlatformSoundPlaying());
    Batch("30.0");  // a new start plays again
    EXPECT_EQ(NewCalls(), "PSP");
}

}  // namespace
