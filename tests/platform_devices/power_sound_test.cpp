// The backlight requirement through "coredll.dll", the library table, and sound.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/module.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/module.h"
#include "platform/win.h"
#include "tests/support/profile_sandbox.h"

namespace {

// ---- power ------------------------------------------------------------------------------------

std::vector<bool> gInhibits;
// The backend takes a plain function pointer, which cannot carry state, so the calls are collected
// in a global list that the test must clear before it starts.
void RecordInhibit(bool inhibit) { gInhibits.push_back(inhibit); }

// The program's four steps: load, look up, call, unload.
HANDLE SetBacklightRequirement() {
    // Null comes back if the library, the function or the request fails. The function pointer is
    // used before FreeLibrary, but the requirement outlives the unload: the tests find the
    // backlight still held after this returns.
    HMODULE core = LoadLibraryW(L"coredll.dll");
    if (!core) return nullptr;
    HANDLE h = nullptr;
    auto set = reinterpret_cast<PFN_SetPowerRequirement>(GetProcAddress(core, L"SetPowerRequirement"));
    if (set) h = set(L"BKL1:", D0, POWER_NAME, nullptr, 0);
    FreeLibrary(core);
    return h;
}

void ReleaseRequirement(HANDLE h) {
    HMODULE core = LoadLibraryW(L"coredll.dll");
    ASSERT_NE(core, nullptr);
    auto release = reinterpret_cast<PFN_ReleasePowerRequirement>(GetProcAddress(core, L"ReleasePowerRequirement"));
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release(h), static_cast<DWORD>(ERROR_SUCCESS));
    FreeLibrary(core);
}

TEST(Power, TheBacklightIsHeldWhileARequirementIsAndTheBackendIsTold) {
    ProfileSandbox sandbox;
    // The backend is handed over by address, so it is static and stays valid for as long as it is
    // installed.
    static const PlatformBackend backend = [] {
        PlatformBackend b{};
        b.name = "record";
        b.virtualClock = true;
        b.inhibitScreenSaver = RecordInhibit;
        return b;
    }();
    PlatformSetBackend(&backend);
    gInhibits.clear();

    EXPECT_FALSE(PlatformBacklightHeld());
    HANDLE first = SetBacklightRequirement();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PlatformBacklightHeld());
    // The options dialog sets a new one and replaces the kept handle; the old one stays held
    // until released, and blanking comes back only with the last.
    HANDLE second = SetBacklightRequirement();
    ASSERT_NE(second, nullptr);
    ReleaseRequirement(first);
    EXPECT_TRUE(PlatformBacklightHeld());
    ReleaseRequirement(second);
    EXPECT_FALSE(PlatformBacklightHeld());
    // The backend hears only of the change from none to one requirement and from one to none. The
    // second request and the first release add no entry.
    EXPECT_EQ(gInhibits, (std::vector<bool>{true, false}));
    EXPECT_EQ(PlatformPowerSetCalls(), 2);
    EXPECT_EQ(PlatformPowerReleaseCalls(), 2);
    // Each helper call loads and frees the library once, so the four calls leave nothing open.
    EXPECT_EQ(PlatformModuleLoadsOutstanding(), 0);
    // Null takes the recording backend out again, so later tests do not run on it.
    PlatformSetBackend(nullptr);
}

TEST(Power, BadRequestsAndUnknownHandles) {
    ProfileSandbox sandbox;
    // The same library must be found with a directory in front and in capitals.
    HMODULE core = LoadLibraryW(L"\\Windows\\COREDLL.DLL");
    ASSERT_NE(core, nullptr);
    auto set = reinterpret_cast<PFN_SetPowerRequirement>(GetProcAddress(core, L"SetPowerRequirement"));
    auto release = reinterpret_cast<PFN_ReleasePowerRequirement>(GetProcAddress(core, L"ReleasePowerRequirement"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(set(nullptr, D0, POWER_NAME, nullptr, 0), nullptr);
    // Device power states run from D0 to D4, so 9 is outside the range and must be refused.
    EXPECT_EQ(set(L"BKL1:", static_cast<CEDEVICE_POWER_STATE>(9), POWER_NAME, nullptr, 0), nullptr);
    EXPECT_EQ(release(nullptr), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A requirement for another device, or the backlight at D4 (off), does not keep it on.
    HANDLE audio = set(L"WAV1:", D0, POWER_NAME, nullptr, 0);
    HANDLE dim = set(L"BKL1:", D4, POWER_NAME, nullptr, 0);
    EXPECT_FALSE(PlatformBacklightHeld());
    // Both requirements are counted as held although neither keeps the backlight on, so the count
    // and the backlight state are separate answers.
    EXPECT_EQ(PlatformPowerRequirementsHeld(), 2);
    EXPECT_EQ(release(audio), static_cast<DWORD>(ERROR_SUCCESS));
    // A handle is good for one release; the second try must report it as invalid.
    EXPECT_EQ(release(audio), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(release(dim), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(PlatformPowerRequirementsHeld(), 0);
    FreeLibrary(core);
}

TEST(Modules, OnlyTheTablesLibrariesAndFunctionsAreFound) {
    EXPECT_EQ(LoadLibraryW(L"aygshell.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // A host library path must be refused even on a machine where that file exists.
    EXPECT_EQ(LoadLibraryW(L"/usr/lib/x86_64-linux-gnu/libc.so.6"), nullptr);
    HMODULE core = LoadLibraryW(L"coredll.dll");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(GetProcAddress(core, L"SetSystemPowerState"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A small number in place of the name pointer means an ordinal. It must be recognised before
    // anything reads it as text, since address 1 is not a string.
    EXPECT_EQ(GetProcAddress(core, reinterpret_cast<LPCWSTR>(1)), nullptr);  // coredll has no ordinals here
    EXPECT_TRUE(FreeLibrary(core));
    // The single load was already matched by the free above, so a further free has nothing to
    // undo.
    EXPECT_FALSE(FreeLibrary(core));
    EXPECT_EQ(GetProcAddress(core, L"SetPowerRequirement"), nullptr);  // unloaded
}

// ---- sound ------------------------------------------------------------------------------------

std::string Wave(int rate, int channels, int bits, size_t frames) {
    // A frame holds one sample for each channel. 800 frames of 16-bit mono make 1600 data bytes,
    // which at 8000 frames a second last 100 ms.
    const size_t dataBytes = frames * static_cast<size_t>(channels * bits / 8);
    std::string w = "RIFF";
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint32_t v) { w += static_cast<char>(v & 0xFF); w += static_cast<char>((v >> 8) & 0xFF); };
    // The RIFF size leaves out its own first eight bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    put32(static_cast<uint32_t>(36 + dataBytes));
    w += "WAVEfmt ";
    put32(16);
    // Format tag 1 means PCM. It lands at byte 20 of the file, which the test for bad waves relies
    // on.
    put16(1);
    put16(static_cast<uint32_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint32_t>(channels * bits / 8));
    put16(static_cast<uint32_t>(bits));
    w += "data";
    put32(static_cast<uint32_t>(dataBytes));
    for (size_t i = 0; i < dataBytes; ++i) w += static_cast<char>(i * 37);
    return w;
}

class Sound : public testing::Test {
protected:
    // A new sandbox for each test is the fixture's only set-up. The call counts and indexes below
    // assume a record that starts empty.
    ProfileSandbox sandbox_;
};

TEST_F(Sound, AMissingFileFailsAtOnceEveryTime) {
    // The speed alarm retries until the platform accepts: each try must come back.
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_FILENAME | SND_LOOP));
    EXPECT_FALSE(PlatformSoundPlaying());
    // Refused calls are recorded too, with their flags and the host path the device path was
    // turned into.
    EXPECT_EQ(PlatformSoundCallCount(), 500);
    PlatformSoundCall call = PlatformSoundCallAt(0);
    EXPECT_FALSE(call.stop);
    EXPECT_FALSE(call.accepted);
    EXPECT_EQ(call.flags, static_cast<DWORD>(SND_ASYNC | SND_FILENAME | SND_LOOP));
    EXPECT_EQ(std::string(call.hostPath), sandbox_.File("program/alarm.wav"));
    EXPECT_FALSE(PlaySoundW(MAKEINTRESOURCE(114), nullptr, SND_RESOURCE | SND_ASYNC));
}

TEST_F(Sound, ALoopingAlarmPlaysUntilStopped) {
    sandbox_.Write("program/alarm.wav", Wave(8000, 1, 16, 800));  // 100 ms
    ASSERT_TRUE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_FILENAME | SND_LOOP));
    EXPECT_TRUE(PlatformSoundPlaying());
    EXPECT_EQ(std::string(PlatformSoundCurrentPath()), sandbox_.File("program/alarm.wav"));
    // The clock moves on by 5000 ms, fifty times the length of the sound, so only looping can keep
    // it playing.
    ASSERT_TRUE(PlatformAdvanceClock(5000));
    EXPECT_TRUE(PlatformSoundPlaying());
    // A null sound stops what is playing. It is recorded as a call of its own, hence the count of
    // 2 and the stop flag at index 1.
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_FALSE(PlatformSoundPlaying());
    ASSERT_EQ(PlatformSoundCallCount(), 2);
    EXPECT_TRUE(PlatformSoundCallAt(1).stop);
}

TEST_F(Sound, TheBeepResourceIsPlayedOnceFromTheProgramsSounds) {
    sandbox_.Write("program/sounds/114.wav", Wave(22050, 2, 8, 2205));  // 100 ms
    ASSERT_TRUE(PlaySoundW(MAKEINTRESOURCE(114), nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_EQ(std::string(PlatformSoundCallAt(0).hostPath), sandbox_.File("program/sounds/114.wav"));
    EXPECT_TRUE(PlatformSoundPlaying());
    // 2205 frames at 22050 a second last exactly 100 ms, so the sound must count as finished at
    // its very end, not a tick later.
    ASSERT_TRUE(PlatformAdvanceClock(100));
    EXPECT_FALSE(PlatformSoundPlaying());
    EXPECT_TRUE(PlaySoundW(L"#114", nullptr, SND_RESOURCE | SND_ASYNC));
}

TEST_F(Sound, NoStopRefusesWhileAnotherSoundPlays) {
    sandbox_.Write("program/alarm.wav", Wave(8000, 1, 16, 80));
    ASSERT_TRUE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_LOOP));
    // SND_NOSTOP asks not to interrupt. The looping sound cannot run out by itself, so this must
    // fail until the stop below; the same file is then accepted.
    EXPECT_FALSE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
    EXPECT_TRUE(sndPlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", SND_ASYNC | SND_NOSTOP));
}

TEST_F(Sound, WhatIsNoPcmWaveDoesNotPlay) {
    std::string compressed = Wave(8000, 1, 16, 80);
    // Byte 20 is the low byte of the format tag, so the rest of the file stays well formed.
    compressed[20] = 2;  // ADPCM
    // The last case ends after 40 bytes, just behind the word "data" and before its size.
    const std::string cases[] = {"", "RIFF", "not a wave at all", compressed, Wave(8000, 1, 16, 80).substr(0, 40)};
    for (const std::string &bytes : cases) {
        sandbox_.Write("program/bad.wav", bytes);
        EXPECT_FALSE(PlaySoundW(L"\\Program Files\\Satrova\\bad.wav", nullptr, SND_ASYNC)) << bytes.size();
    }
    EXPECT_FALSE(PlaySoundW(L"SystemExclamation", nullptr, SND_ALIAS | SND_ASYNC));
}

// These two stand in for the sound device: returning false means it did not take the samples, and
// stopping does nothing.
bool Refuse(const int16_t *, size_t, int, int, bool) { return false; }
void Nothing() {}

TEST_F(Sound, ARefusingDeviceFailsAtOnce) {
    static const PlatformSoundOutput refusing = {Refuse, Nothing};
    PlatformSetSoundOutput(&refusing);
    sandbox_.Write("program/alarm.wav", Wave(8000, 1, 16, 80));
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_LOOP));
    EXPECT_FALSE(PlatformSoundPlaying());
    PlatformSetSoundOutput(nullptr);
    // The same file plays once the refusing output is removed, so the failures above came from the
    // device and not from the wave.
    EXPECT_TRUE(PlaySoundW(L"\\Program Files\\Satrova\\alarm.wav", nullptr, SND_ASYNC | SND_LOOP));
}

}  // namespace
