/*
 * Supplies the program's two sounds as signed 16-bit samples, together with the sample rate that a
 * WAV writer needs for them.
 */
#pragma once
#include <cstdint>
#include <vector>

int SoundRate();
std::vector<int16_t> BeepSound();
std::vector<int16_t> AlarmSound();
